#pragma once

// What the physics sources share about the Bullet objects behind the components. Not for use
// outside src/platform/physics (packs use BulletAccess.h).

#include <cstdint>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "platform/core/LifeToken.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/physics/PhysicsWorld.h"

namespace busline {
class Collider;
class Rigidbody;
class Transform;
}  // namespace busline

namespace busline::physics_internal {

// Broadphase groups. Bodies meet everything; static solids meet bodies and triggers (never each
// other); triggers meet everything. The ray group meets what bodies meet.
enum Group : int { kGroupBody = 1, kGroupStatic = 2, kGroupTrigger = 16, kGroupAll = -1 };

// btCollisionObject::getUserIndex() tells which record its user pointer is.
enum ObjectKind : int { kKindBody = 1, kKindCollider = 2 };

struct Pose {
  Vector3 position;
  Quaternion rotation;
  bool operator==(const Pose&) const = default;
};

struct ColliderRecord;

// One level of a transform chain as it was: when every level up to the root is unchanged (the
// same transforms, bit for bit the same local values) the world pose is too, without the maths.
struct LocalSnapshot {
  const void* transform = nullptr;
  Vector3 position, scale;
  Quaternion rotation;
  bool operator==(const LocalSnapshot&) const = default;
};

struct BodyRecord {
  Rigidbody* owner = nullptr;
  uint64_t id = 0;  // unique for the world's life: a rebuilt body gets a new one
  std::unique_ptr<btCompoundShape> shape;
  std::unique_ptr<btRigidBody> body;
  std::vector<ColliderRecord*> children;  // solid colliders by compound child index; null once gone
  btVector3 localInertia{1, 1, 1};        // kg m^2, principal, along the object's axes
  Pose synced;                            // the object's pose as last written or read
  btVector3 velocityBeforeStep{0, 0, 0};  // m/s, for collision reports
  bool shapeDirty = true;                 // children changed: rebuild before the next step
};

struct ColliderRecord {
  Collider* owner = nullptr;
  uint64_t serial = 0;  // order of joining; events go in this order
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btCollisionObject> object;  // own object (static or trigger); null in a compound
  BodyRecord* attached = nullptr;             // the body it moves with
  Pose synced;                                // own object's pose as last applied
  std::vector<LocalSnapshot> chain;           // own object's transforms up to the root, then
  bool placed = false;                        // has its place (compound or own object)
  bool needsPlace = true;                     // joined, or its body came or went
  bool shapeDirty = true;                     // size or centre changed: rebuild the shape
};

// The closest solid hit on a segment (triggers and `ignore` are passed through); exact for
// boxes of any size, which Bullet's own ray test is not.
struct RayHit {
  const btCollisionObject* object = nullptr;
  int childIndex = -1;  // the compound child hit, -1 for a plain shape
  btVector3 point{0, 0, 0};
  btVector3 normal{0, 1, 0};
  btScalar fraction = 1;  // along the segment, 0 .. 1
};
bool CastRay(btCollisionWorld& world, const btVector3& from, const btVector3& to,
             const btCollisionObject* ignore, RayHit& hit);

inline btVector3 ToBt(Vector3 v) {
  return {v.x, v.y, v.z};
}
inline Vector3 FromBt(const btVector3& v) {
  return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(Quaternion q) {
  return {q.x, q.y, q.z, q.w};
}
inline Quaternion FromBt(const btQuaternion& q) {
  return {q.x(), q.y(), q.z(), q.w()};
}
inline btTransform ToBt(const Pose& p) {
  return btTransform(ToBt(p.rotation), ToBt(p.position));
}

inline BodyRecord* BodyOfObject(const btCollisionObject* o) {
  return o->getUserIndex() == kKindBody ? static_cast<BodyRecord*>(o->getUserPointer()) : nullptr;
}
inline ColliderRecord* ColliderOfObject(const btCollisionObject* o) {
  return o->getUserIndex() == kKindCollider ? static_cast<ColliderRecord*>(o->getUserPointer())
                                            : nullptr;
}

// The collider of a contact or hit on a Bullet object: a body's compound child, or the object.
inline ColliderRecord* ColliderAt(const btCollisionObject* o, int childIndex) {
  if (ColliderRecord* c = ColliderOfObject(o)) return c;
  if (BodyRecord* b = BodyOfObject(o)) {
    if (childIndex >= 0 && static_cast<size_t>(childIndex) < b->children.size())
      return b->children[static_cast<size_t>(childIndex)];
  }
  return nullptr;
}

// The body an object stands for (a trigger stands for the body it follows).
inline BodyRecord* OwnerBody(const btCollisionObject* o) {
  if (BodyRecord* b = BodyOfObject(o)) return b;
  if (ColliderRecord* c = ColliderOfObject(o)) return c->attached;
  return nullptr;
}

inline bool IsDynamic(const btCollisionObject* o) {
  const BodyRecord* b = BodyOfObject(o);
  return b && !b->body->isKinematicObject();
}

// Poses of the scene as the world reads them (PhysicsWorld.cpp).
Pose PoseOf(const Transform& t);
// Where a collider's shape sits in the world: the object's pose, moved to the scaled centre.
Pose ColliderPose(const Collider& c);
// True when the chain of local transforms from `t` up to its root is as remembered; otherwise
// remembers it as it is now.
bool ChainUnchanged(const Transform& t, std::vector<LocalSnapshot>& chain);
btTransform BodyTransform(const Pose& objectPose, Vector3 centerOfMass);

// Drops pairs that are not wanted before Bullet builds them: a body with its own triggers, and
// solid pairs that nothing can move.
struct PairFilter : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

// A pair of colliders, lower join serial first.
struct Pair {
  uint64_t lo = 0, hi = 0;
  ColliderRecord* a = nullptr;  // serial lo
  ColliderRecord* b = nullptr;  // serial hi
  // For collisions: the first contact, normal from b towards a, velocities before the step.
  Vector3 point, normalTowardA, velocityA, velocityB;
  bool operator<(const Pair& o) const { return lo != o.lo ? lo < o.lo : hi < o.hi; }
  bool SameAs(const Pair& o) const { return lo == o.lo && hi == o.hi; }
};

}  // namespace busline::physics_internal

namespace busline {

// What is behind a PhysicsWorld. Its operations live by concern: the world and the step in
// PhysicsWorld.cpp, bodies, shapes and mass in Shapes.cpp, contacts and their delivery in
// Contacts.cpp.
struct PhysicsWorld::Impl {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  physics_internal::PairFilter filter;

  std::vector<std::unique_ptr<physics_internal::BodyRecord>> bodies;         // in join order
  std::vector<std::unique_ptr<physics_internal::ColliderRecord>> colliders;  // in join order
  std::vector<std::unique_ptr<btCollisionShape>> retired;  // still in a compound until rebuilt
  std::vector<PhysicsStepListener*> listeners;             // null: left during a step
  std::vector<physics_internal::Pair> triggerPairs;        // last step's, sorted
  std::vector<physics_internal::Pair> collisionPairs;      // last step's, sorted
  uint64_t nextSerial = 1;
  uint64_t nextBodyId = 1;
  int64_t steps = 0;
  bool topologyDirty = false;

  Impl();

  // ---- the world and the step (PhysicsWorld.cpp) ----------------------------------------
  void ReadTransforms();   // before the step: the scene moves Bullet objects
  void WriteTransforms();  // after it: dynamic bodies move their objects
  template <class F>
  void ForEachListener(F&& f) {
    for (size_t i = 0; i < listeners.size(); ++i) {
      if (PhysicsStepListener* l = listeners[i]) f(*l);
    }
  }
  void CompactListeners();  // drops those that left during the last step
  void DetachAll();         // the world goes: every component is let go

  // ---- bodies, shapes and mass (Shapes.cpp) ----------------------------------------------
  // The body a collider moves with: the nearest Rigidbody in the world on it or above it.
  physics_internal::BodyRecord* FindBody(const Collider& c) const;
  void AddBodyObject(physics_internal::BodyRecord& b);  // into Bullet's world, always awake
  // Mass, kinematic flags and gravity from the component; the body must be out of the world.
  void ApplyMass(physics_internal::BodyRecord& b);
  // Mass shared out by volume; each part's inertia moved to the centre of mass (the cross terms
  // are left out: the body's principal axes are taken to be the object's).
  btVector3 Inertia(const physics_internal::BodyRecord& b, const std::vector<float>& volumes,
                    const std::vector<Vector3>& perKg) const;
  // The compound from the body's placed solid colliders, its inertia and mass, at its transform.
  void RebuildShape(physics_internal::BodyRecord& b);
  // A static collider's or trigger's own Bullet object.
  void RemoveOwnObject(physics_internal::ColliderRecord& c);
  void MakeOwnObject(physics_internal::ColliderRecord& c);
  // Out of its compound (which is rebuilt before the next step) or its own object.
  void Unplace(physics_internal::ColliderRecord& c);
  // Colliders and bodies that joined or left take their places; bodies' shapes are rebuilt.
  void ResolveTopology();

  // ---- contacts and their delivery (Contacts.cpp) ----------------------------------------
  // This step's pairs are found and compared with the last step's, and the hooks delivered.
  void DeliverContacts();
  void ForgetPairsOf(const physics_internal::ColliderRecord* c);  // it left: no exit follows
  // The collider is still the one that was paired: not gone, not rejoined, active and enabled.
  static bool Alive(const Collider* c, const WeakLife& life, uint64_t serial);
};

}  // namespace busline
