// Bodies, shapes and mass: the Bullet bodies and collision objects built from the components, the
// mass and inertia shared out over a body's colliders, and the kinematic and gravity switches.
#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PhysicsWorld_internal.h"
#include "platform/physics/Rigidbody.h"

namespace busline {

using namespace physics_internal;

// Keeps Bullet's objects in step with the scene's bodies and colliders. Changes to colliders
// mostly just mark records; ResolveTopology later looks up each marked collider's body with this
// walk up the parents, where the nearest registered one wins. A solid collider then becomes a
// child of that body's compound, while a trigger or a collider without a body gets a collision
// object of its own. The records own shapes and objects and Bullet holds plain pointers to them,
// so an object leaves the world before it is freed.
BodyRecord* PhysicsWorld::Impl::FindBody(const Collider& c) const {
  for (const GameObject* o = &c.gameObject(); o; o = o->parent()) {
    if (const Rigidbody* rb = o->GetComponent<Rigidbody>(); rb && rb->record_) return rb->record_;
  }
  return nullptr;
}

// Comes last, once mass, flags and transform are set, because Bullet reads them as the body enters
// the world.
void PhysicsWorld::Impl::AddBodyObject(BodyRecord& b) {
  btRigidBody& body = *b.body;
  world.addRigidBody(&body, kGroupBody, kGroupAll);
  body.forceActivationState(DISABLE_DEACTIVATION);
}

void PhysicsWorld::Impl::ApplyMass(BodyRecord& b) {
  const Rigidbody& rb = *b.owner;
  btRigidBody& body = *b.body;
  if (rb.isKinematic) {
    // Zero mass makes Bullet set the static flag, so the flags are corrected after this call, not
    // before.
    body.setMassProps(0, btVector3(0, 0, 0));
    // A kinematic body is not static: Bullet moves it and reads its velocity from the motion.
    body.setCollisionFlags((body.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                           btCollisionObject::CF_KINEMATIC_OBJECT);
  } else {
    body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
    body.setMassProps(rb.mass, b.localInertia);
  }
  // setMassProps stores the inertia in the body's own axes only; this derives the world-space
  // inverse from it.
  body.updateInertiaTensor();
  if (rb.useGravity && !rb.isKinematic) {
    body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(world.getGravity());
  } else {
    // Without this flag addRigidBody would give a dynamic body the world's gravity again.
    body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(btVector3(0, 0, 0));
  }
}

// Shares the mass out by volume and sums the children's inertia about the body's origin, keeping
// the diagonal only. Both vectors must follow the order of the compound's children. With a mass of
// 1000 and volumes 1 and 3, the children weigh 250 and 750.
btVector3 PhysicsWorld::Impl::Inertia(const BodyRecord& b, const std::vector<float>& volumes,
                                      const std::vector<Vector3>& perKg) const {
  const float total = [&] {
    float v = 0;
    for (float x : volumes)
      v += x;
    return v;
  }();
  const float mass = b.owner->mass;
  // Also covers a body with no solid colliders, and keeps the division below from dividing by
  // zero.
  if (total <= 0) return btVector3(0.1f, 0.1f, 0.1f) * mass;  // a 0.5 m ball
  btVector3 inertia(0, 0, 0);
  for (int i = 0; i < b.shape->getNumChildShapes(); ++i) {
    const btTransform& t = b.shape->getChildTransform(i);
    const float m = mass * volumes[static_cast<size_t>(i)] / total;
    const Vector3 own = perKg[static_cast<size_t>(i)] * m;
    const btMatrix3x3& r = t.getBasis();
    const btVector3& d = t.getOrigin();
    // Diagonal of the rotated inertia: after a quarter turn about z, the x axis takes the child's
    // own y value.
    for (int axis = 0; axis < 3; ++axis) {
      const btVector3 row = r.getRow(axis);
      inertia[axis] +=
          row.x() * row.x() * own.x + row.y() * row.y() * own.y + row.z() * row.z() * own.z;
    }
    // Parallel axis term for the child's offset: 2 kg at (0, 3, 4) adds (50, 32, 18).
    inertia += btVector3(d.y() * d.y() + d.z() * d.z(), d.x() * d.x() + d.z() * d.z(),
                         d.x() * d.x() + d.y() * d.y()) *
               m;
  }
  return inertia;
}

// Builds a new compound from the placed solid colliders attached to the body, then puts the body
// back at its object's pose. The body stays out of the world while its shape, mass and transform
// change.
void PhysicsWorld::Impl::RebuildShape(BodyRecord& b) {
  world.removeRigidBody(b.body.get());
  const Rigidbody& rb = *b.owner;
  const Pose pose = PoseOf(rb.transform());
  const Vector3 com = pose.position + pose.rotation * rb.centerOfMass;
  const Quaternion inverse = pose.rotation.inverse();
  auto shape = std::make_unique<btCompoundShape>(false);
  std::vector<float> volumes;
  std::vector<Vector3> perKg;
  b.children.clear();
  for (const auto& c : colliders) {
    if (c->attached != &b || c->owner->isTrigger || !c->placed) continue;
    const Transform& t = c->owner->transform();
    const Vector3 scale = t.lossyScale();
    const Pose at = ColliderPose(*c->owner);
    // The body's origin is its centre of mass, so children are placed relative to that. A collider
    // 1 m above the object, with the centre of mass 0.5 m below it, sits at y = 1.5.
    const btTransform local(ToBt((inverse * at.rotation).normalized()),
                            ToBt(inverse * (at.position - com)));
    shape->addChildShape(local, c->shape.get());
    volumes.push_back(c->owner->Volume(scale));
    perKg.push_back(c->owner->InertiaPerKg(scale));
    // Pushed in step with addChildShape, so an index here is also the compound's child index.
    b.children.push_back(c.get());
  }
  // The body must point to the new compound before the next line frees the old one.
  b.body->setCollisionShape(shape.get());
  b.shape = std::move(shape);
  b.localInertia = Inertia(b, volumes, perKg);
  ApplyMass(b);
  const btTransform at = BodyTransform(pose, rb.centerOfMass);
  b.body->setWorldTransform(at);
  // Bullet derives a kinematic body's velocity from this transform, so a stale one would turn the
  // placement into a burst of speed.
  b.body->setInterpolationWorldTransform(at);
  b.synced = pose;
  AddBodyObject(b);
  b.shapeDirty = false;
}

// Does nothing for a solid collider on a body, which has no object of its own.
void PhysicsWorld::Impl::RemoveOwnObject(ColliderRecord& c) {
  if (!c.object) return;
  world.removeCollisionObject(c.object.get());
  c.object.reset();
}

void PhysicsWorld::Impl::MakeOwnObject(ColliderRecord& c) {
  auto object = std::make_unique<btCollisionObject>();
  object->setCollisionShape(c.shape.get());
  object->setUserPointer(&c);
  object->setUserIndex(kKindCollider);
  const bool trigger = c.owner->isTrigger;
  if (trigger) {
    object->setCollisionFlags(object->getCollisionFlags() |
                              btCollisionObject::CF_NO_CONTACT_RESPONSE);
  }
  c.synced = ColliderPose(*c.owner);
  c.chain.clear();
  ChainUnchanged(c.owner->transform(), c.chain);
  object->setWorldTransform(ToBt(c.synced));
  // A trigger riding on a body is always awake; the rest sleep until they first move.
  object->forceActivationState(trigger && c.attached ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
  // Bullet pairs two objects only if each mask accepts the other's group, so static colliders
  // never pair with each other.
  world.addCollisionObject(object.get(), trigger ? kGroupTrigger : kGroupStatic,
                           trigger ? kGroupAll : (kGroupBody | kGroupTrigger));
  c.object = std::move(object);
}

// Needs c.attached to still name the old body, whose compound is marked for rebuilding.
void PhysicsWorld::Impl::Unplace(ColliderRecord& c) {
  RemoveOwnObject(c);
  if (c.attached && !c.owner->isTrigger) {
    c.attached->shapeDirty = true;
    // The slot is emptied, not erased, so the other indices still match the old compound's
    // children.
    std::replace(c.attached->children.begin(), c.attached->children.end(), &c,
                 static_cast<ColliderRecord*>(nullptr));
  }
  c.placed = false;
}

// Works in two passes: first each marked collider is placed, then each dirty body is rebuilt once,
// so three colliders joining one body cost one rebuild.
void PhysicsWorld::Impl::ResolveTopology() {
  if (!topologyDirty) return;
  topologyDirty = false;
  for (const auto& owned : colliders) {
    ColliderRecord& c = *owned;
    if (!c.needsPlace) continue;
    c.needsPlace = false;
    BodyRecord* body = FindBody(*c.owner);
    if (c.placed && body == c.attached && !c.shapeDirty) continue;
    if (c.placed) Unplace(c);
    if (c.shapeDirty || !c.shape) {
      // The old compound still points to this shape, so it is kept until the rebuilds below are
      // done.
      if (c.shape) retired.push_back(std::move(c.shape));
      c.shape = c.owner->CreateShape(c.owner->transform().lossyScale());
      c.shapeDirty = false;
    }
    c.attached = body;
    if (body && !c.owner->isTrigger) {
      body->shapeDirty = true;
    } else {
      MakeOwnObject(c);
    }
    // Must be set before the second pass, since RebuildShape skips colliders that are not placed.
    c.placed = true;
  }
  for (const auto& b : bodies) {
    if (b->shapeDirty) RebuildShape(*b);
  }
  retired.clear();
}

void PhysicsWorld::AddBody(Rigidbody& rb) {
  if (rb.record_) return;
  Impl& m = *impl_;
  auto b = std::make_unique<BodyRecord>();
  b->owner = &rb;
  b->id = m.nextBodyId++;
  b->shape = std::make_unique<btCompoundShape>(false);
  btRigidBody::btRigidBodyConstructionInfo info(rb.isKinematic ? 0 : rb.mass, nullptr,
                                                b->shape.get(), b->localInertia);
  b->body = std::make_unique<btRigidBody>(info);
  b->body->setUserPointer(b.get());
  b->body->setUserIndex(kKindBody);
  // Drag as a per-step divisor: Bullet's damping d gives v (1 - d)^dt.
  auto damping = [](float drag) {
    const double dt = Time::kFixedDeltaTime;
    // With drag 1 and a dt of 0.02, d is about 0.63 and each step multiplies the velocity by 1 /
    // 1.02.
    return static_cast<float>(1.0 - std::pow(1.0 + drag * dt, -1.0 / dt));
  };
  b->body->setDamping(damping(rb.drag), damping(rb.angularDrag));
  rb.world_ = this;
  rb.record_ = b.get();
  m.bodies.push_back(std::move(b));
  BodyRecord& added = *m.bodies.back();
  // No collider is attached yet, so the body enters the world with an empty compound and the
  // fallback inertia; ResolveTopology adds the colliders.
  m.RebuildShape(added);
  // Colliders already in the world below it may belong to it now.
  MarkBelow(rb.gameObject());
  m.topologyDirty = true;
}

// Goes on past nested bodies; their colliders find the same body as before and ResolveTopology
// leaves them alone.
void PhysicsWorld::MarkBelow(GameObject& o) {
  for (Collider* c : o.GetComponents<Collider>()) {
    if (c->record_) c->record_->needsPlace = true;
  }
  for (size_t i = 0; i < o.childCount(); ++i)
    MarkBelow(*o.child(i));
}

// Detaches the colliders before the record is freed; once marked, they may find a body further up
// or become static.
void PhysicsWorld::RemoveBody(Rigidbody& rb) {
  Impl& m = *impl_;
  BodyRecord* b = rb.record_;
  if (!b) return;
  m.world.removeRigidBody(b->body.get());
  for (const auto& c : m.colliders) {
    if (c->attached != b) continue;
    // The compound goes with the body; the collider keeps its shape and is placed anew.
    m.RemoveOwnObject(*c);
    c->attached = nullptr;
    c->placed = false;
    c->needsPlace = true;
  }
  rb.world_ = nullptr;
  rb.record_ = nullptr;
  std::erase_if(m.bodies, [b](const auto& p) { return p.get() == b; });
  m.topologyDirty = true;
}

// Reuses the compound and the stored inertia. A dynamic body keeps its velocity unless fromRest is
// set.
void PhysicsWorld::ApplyBodyKind(Rigidbody& rb, bool fromRest) {
  Impl& m = *impl_;
  BodyRecord* b = rb.record_;
  if (!b) return;
  m.world.removeRigidBody(b->body.get());
  m.ApplyMass(*b);
  if (fromRest || rb.isKinematic) {
    b->body->setLinearVelocity(btVector3(0, 0, 0));
    b->body->setAngularVelocity(btVector3(0, 0, 0));
    b->body->clearForces();
  }
  const Pose pose = PoseOf(rb.transform());
  const btTransform at = BodyTransform(pose, rb.centerOfMass);
  b->body->setWorldTransform(at);
  b->body->setInterpolationWorldTransform(at);
  b->synced = pose;
  m.AddBodyObject(*b);
}

void PhysicsWorld::TeleportBody(Rigidbody& rb) {
  BodyRecord* b = rb.record_;
  if (!b) return;
  const Pose pose = PoseOf(rb.transform());
  const btTransform at = BodyTransform(pose, rb.centerOfMass);
  b->body->setWorldTransform(at);
  b->body->setInterpolationWorldTransform(at);
  // The body stays in the world here, so its broadphase box has to be moved by hand.
  impl_->world.updateSingleAabb(b->body.get());
  b->synced = pose;
}

// Creates only the record; the shape and any collision object come with ResolveTopology.
void PhysicsWorld::AddCollider(Collider& c) {
  if (c.record_) return;
  Impl& m = *impl_;
  auto r = std::make_unique<ColliderRecord>();
  r->owner = &c;
  r->serial = m.nextSerial++;
  c.world_ = this;
  c.record_ = r.get();
  m.colliders.push_back(std::move(r));
  m.topologyDirty = true;
}

void PhysicsWorld::RemoveCollider(Collider& c) {
  Impl& m = *impl_;
  ColliderRecord* r = c.record_;
  if (!r) return;
  m.Unplace(*r);
  // A body's compound may still hold the shape until it is rebuilt before the next step.
  if (r->shape) m.retired.push_back(std::move(r->shape));
  // Must run while the record still exists, as it is erased just below.
  m.ForgetPairsOf(r);
  c.world_ = nullptr;
  c.record_ = nullptr;
  std::erase_if(m.colliders, [r](const auto& p) { return p.get() == r; });
  m.topologyDirty = true;
}

void PhysicsWorld::RefreshCollider(Collider& c) {
  if (!c.record_) return;
  // Gets the collider past ResolveTopology's unchanged check, so its shape is made again at the
  // current scale.
  c.record_->shapeDirty = true;
  c.record_->needsPlace = true;
  impl_->topologyDirty = true;
}

}  // namespace busline
