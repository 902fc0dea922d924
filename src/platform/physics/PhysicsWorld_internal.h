#pragma once

// What the physics sources share about the Bullet objects behind the components. Not for use
// outside src/platform/physics (packs use BulletAccess.h).

#include <cstdint>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace busline {
class Collider;
class Rigidbody;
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

}  // namespace busline::physics_internal
