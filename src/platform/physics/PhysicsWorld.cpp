// The world and the step: Bullet's world, the transforms read before and written after each
// step, the listeners, and the Bullet handles for packs.
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/physics/BulletAccess.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld_internal.h"
#include "platform/physics/Rigidbody.h"

namespace busline {

using namespace physics_internal;

namespace {

// A kinematic body's transform moved further than this in one step was set, not driven: it is
// teleported rather than given the speed of the jump (100 m/s, 1500 deg/s).
constexpr float kKinematicJump = 2.0f;       // m per step
constexpr float kKinematicTurnJump = 30.0f;  // degrees per step

}  // namespace

namespace physics_internal {

Pose PoseOf(const Transform& t) {
  return {t.position(), t.rotation()};
}

// The centre is scaled first and then rotated with the object: center (0, 1, 0) at scale 2 lies 2
// m along the object's own up axis.
Pose ColliderPose(const Collider& c) {
  const Transform& t = c.transform();
  const Quaternion r = t.rotation();
  return {t.position() + r * Vector3::Scale(c.center, t.lossyScale()), r};
}

// Compares the transform and its ancestors, nearest first, with the stored snapshots. It also
// brings `chain` up to date, so a change is reported by one call only and the caller must act on
// it then.
bool ChainUnchanged(const Transform& t, std::vector<LocalSnapshot>& chain) {
  size_t i = 0;
  bool same = true;
  for (const Transform* p = &t; p; p = p->parent(), ++i) {
    const LocalSnapshot now{p, p->localPosition, p->localScale, p->localRotation};
    if (same && i < chain.size() && chain[i] == now) continue;
    // Drops the stored entries from the first difference on, so that the fresh ones pushed from
    // here keep their place in the order.
    if (same) chain.resize(i);
    same = false;
    chain.push_back(now);
  }
  // The stored chain was longer, as when an object loses its topmost ancestor: what is left
  // matches, but the world pose may not.
  if (same && i != chain.size()) {
    chain.resize(i);
    same = false;
  }
  return same;
}

// Bullet keeps a body's origin at its centre of mass, so the offset is added here and taken off
// again in WriteTransforms.
btTransform BodyTransform(const Pose& objectPose, Vector3 centerOfMass) {
  return btTransform(ToBt(objectPose.rotation),
                     ToBt(objectPose.position + objectPose.rotation * centerOfMass));
}

}  // namespace physics_internal

PhysicsWorld::Impl::Impl() {
  world.setGravity(btVector3(0, -9.81f, 0));
  // Static objects are re-bounded by hand when they move.
  world.setForceUpdateAllAabbs(false);
  broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
}

void PhysicsWorld::Impl::ReadTransforms() {
  for (const auto& owned : bodies) {
    BodyRecord& b = *owned;
    btRigidBody& body = *b.body;
    const Pose now = PoseOf(b.owner->transform());
    // `synced` is the pose last exchanged with Bullet. An untouched transform is skipped, so a
    // dynamic body keeps Bullet's own state.
    if (now != b.synced) {
      const btTransform at = BodyTransform(now, b.owner->centerOfMass);
      body.setWorldTransform(at);
      // Kinematic: Bullet takes the velocity from the move. Dynamic, or a jump: a teleport.
      const bool jump = Vector3::Distance(now.position, b.synced.position) > kKinematicJump ||
                        Quaternion::Angle(now.rotation, b.synced.rotation) > kKinematicTurnJump;
      // Making both transforms equal leaves no move to take a speed from. A kinematic body moved
      // 0.5 m, without a large turn, keeps the difference and gets a speed; one moved 3 m does
      // not.
      if (!body.isKinematicObject() || jump) body.setInterpolationWorldTransform(at);
      b.synced = now;
    }
    // Saved now because the step changes it: collision events report the speed before impact.
    b.velocityBeforeStep = body.getLinearVelocity();
  }
  for (const auto& owned : colliders) {
    ColliderRecord& c = *owned;
    if (!c.object || ChainUnchanged(c.owner->transform(), c.chain)) continue;
    const Pose now = ColliderPose(*c.owner);
    // Local values can change while the world pose stays the same, for example when parent and
    // child move in opposite ways.
    if (now == c.synced) continue;
    c.synced = now;
    c.object->setWorldTransform(ToBt(now));
    // Must follow setWorldTransform, since the bounds are computed from the object's current
    // transform.
    world.updateSingleAabb(c.object.get());
    // It moves: keep it awake so that it meets static triggers too.
    if (c.object->getActivationState() != DISABLE_DEACTIVATION)
      c.object->forceActivationState(DISABLE_DEACTIVATION);
  }
}

// Kinematic bodies are left out, as their transforms drive Bullet and not the reverse.
void PhysicsWorld::Impl::WriteTransforms() {
  for (const auto& owned : bodies) {
    BodyRecord& b = *owned;
    if (b.body->isKinematicObject()) continue;
    const btTransform& at = b.body->getWorldTransform();
    const Quaternion rotation = FromBt(at.getRotation()).normalized();
    Transform& t = b.owner->transform();
    t.SetRotation(rotation);
    // Undoes BodyTransform: unrotated, with the centre of mass at (0, 0.5, 0), a Bullet origin at
    // height 2 puts the object at 1.5.
    t.SetPosition(FromBt(at.getOrigin()) - rotation * b.owner->centerOfMass);
    b.synced = PoseOf(t);  // as read back, so that rounding is not taken for a teleport
  }
}

// Listeners are told first, while the bodies still exist. Owners then lose their pointers, so a
// component destroyed later does not call into a world that is gone, and the records are freed
// only after their objects have left Bullet.
void PhysicsWorld::Impl::DetachAll() {
  ForEachListener([](PhysicsStepListener& l) { l.OnPhysicsWorldGone(); });
  listeners.clear();
  for (const auto& c : colliders) {
    RemoveOwnObject(*c);
    c->owner->world_ = nullptr;
    c->owner->record_ = nullptr;
  }
  for (const auto& b : bodies) {
    world.removeRigidBody(b->body.get());
    b->owner->world_ = nullptr;
    b->owner->record_ = nullptr;
  }
  triggerPairs.clear();
  collisionPairs.clear();
  bodies.clear();
  colliders.clear();
  retired.clear();
}

// Erases the slots that RemoveStepListener set to null; FixedStep calls it before it walks the
// list.
void PhysicsWorld::Impl::CompactListeners() {
  std::erase(listeners, nullptr);
}

// ---- PhysicsWorld ----------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}

PhysicsWorld::~PhysicsWorld() {
  impl_->DetachAll();
  if (Engine* e = Engine::TryGet()) e->RemoveSystem(this);
}

// Null without an engine or without a physics world in it; Collider::OnEnable relies on that.
PhysicsWorld* PhysicsWorld::Find() {
  Engine* e = Engine::TryGet();
  return e ? e->FindSystem<PhysicsWorld>() : nullptr;
}

Vector3 PhysicsWorld::gravity() const {
  return FromBt(impl_->world.getGravity());
}

void PhysicsWorld::SetGravity(Vector3 g) {
  impl_->world.setGravity(ToBt(g));
  // Bullet's world passes new gravity only to bodies that are awake, so sleeping ones are set
  // here. Bodies flagged to ignore world gravity keep their own.
  for (const auto& b : impl_->bodies) {
    btRigidBody& body = *b->body;
    if (!(body.getFlags() & BT_DISABLE_WORLD_GRAVITY)) body.setGravity(ToBt(g));
  }
}

int64_t PhysicsWorld::stepCount() const {
  return impl_->steps;
}

// The order matters: pending changes are placed before transforms are read, and listeners act on
// the poses just read. Results are written back before AfterPhysicsStep and the contact hooks, so
// both see where things ended up.
void PhysicsWorld::FixedStep() {
  Impl& m = *impl_;
  const auto dt = static_cast<float>(Time::kFixedDeltaTime);
  m.CompactListeners();
  m.ResolveTopology();
  m.ReadTransforms();
  m.ForEachListener([dt](PhysicsStepListener& l) { l.BeforePhysicsStep(dt); });
  m.ResolveTopology();  // a listener may have switched colliders
  // With 0 substeps Bullet advances by exactly dt in one step, with no time carried over and no
  // interpolation.
  m.world.stepSimulation(dt, 0, dt);
  m.WriteTransforms();
  m.ForEachListener([dt](PhysicsStepListener& l) { l.AfterPhysicsStep(dt); });
  // Counted before delivery, so contact hooks see this step in stepCount(), while step listeners
  // still see the previous count.
  ++m.steps;
  m.DeliverContacts();
}

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, float maxDistance,
                           RaycastHit& hit) const {
  // The negated test also rejects NaN. The direction need not be a unit vector: (0, 0, 5) with
  // maxDistance 10 reaches 10 m, not 50.
  if (direction.sqrMagnitude() == 0 || !(maxDistance > 0)) return false;
  return BulletAccess::CastRay(const_cast<PhysicsWorld&>(*this), origin,
                               origin + direction.normalized() * maxDistance, nullptr,
                               hit) != nullptr;
}

// A listener already in the list is not added again, so it is called once per step.
void PhysicsWorld::AddStepListener(PhysicsStepListener* listener) {
  if (std::find(impl_->listeners.begin(), impl_->listeners.end(), listener) ==
      impl_->listeners.end())
    impl_->listeners.push_back(listener);
}

// Only blanks the slot, so a listener can remove itself during a callback without shifting the
// entries being walked.
void PhysicsWorld::RemoveStepListener(PhysicsStepListener* listener) {
  std::replace(impl_->listeners.begin(), impl_->listeners.end(), listener,
               static_cast<PhysicsStepListener*>(nullptr));
}

void PhysicsWorld::AfterSceneSwitch() {
  // Bodies start the scene with their whole shape and mass.
  impl_->ResolveTopology();
}

void PhysicsWorld::PlacePending() {
  impl_->ResolveTopology();
}

// ---- BulletAccess ----------------------------------------------------------------------------

btRigidBody* BulletAccess::BodyOf(const Rigidbody& body) {
  return body.record_ ? body.record_->body.get() : nullptr;
}

uint64_t BulletAccess::BodyIdOf(const Rigidbody& body) {
  return body.record_ ? body.record_->id : 0;
}

btDiscreteDynamicsWorld& BulletAccess::WorldOf(PhysicsWorld& world) {
  return world.impl_->world;
}

const btCollisionObject* BulletAccess::CastRay(PhysicsWorld& world, Vector3 from, Vector3 to,
                                               const btCollisionObject* ignore, RaycastHit& hit) {
  RayHit h;
  // On a miss `hit` is left as the caller passed it.
  if (!physics_internal::CastRay(world.impl_->world, ToBt(from), ToBt(to), ignore, h))
    return nullptr;
  ColliderRecord* c = ColliderAt(h.object, h.childIndex);
  // Can be null although an object was hit, when no collider record belongs to it.
  hit.collider = c ? c->owner : nullptr;
  hit.point = FromBt(h.point);
  hit.normal = FromBt(h.normal);
  // The fraction runs along the segment: 0.25 of a 20 m ray is 5 m.
  hit.distance = h.fraction * Vector3::Distance(from, to);
  return h.object;
}

}  // namespace busline
