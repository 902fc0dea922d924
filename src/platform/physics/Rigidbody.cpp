/*
 * Passes a component's velocity, force and pose calls on to the Bullet body behind record_, and
 * its changes of state to the world it joined. With no record, velocities read as zero and pushes
 * are dropped, while settings and poses are still stored in the fields and the transform. Mass,
 * gravity and kinematic changes set the field first and then call ApplyBodyKind, which reads the
 * component.
 */
#include "platform/physics/Rigidbody.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/TypeInfo.h"
#include "platform/physics/FieldReport.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PhysicsWorld_internal.h"

namespace busline {

using namespace physics_internal;

namespace {
// Null when not joined or kinematic, which is how the setters and force calls below come to ignore
// such bodies.
btRigidBody* Dynamic(const Rigidbody& rb, BodyRecord* record) {
  return (record && !rb.isKinematic) ? record->body.get() : nullptr;
}
}  // namespace

Rigidbody::~Rigidbody() {
  // The world's record points back at this component, so it must leave before its memory goes.
  if (world_) world_->RemoveBody(*this);
}

void Rigidbody::OnEnable() {
  // Without a running world the body stays out, and nothing here tries again until the next
  // OnEnable.
  if (PhysicsWorld* w = PhysicsWorld::Find()) w->AddBody(*this);
}

void Rigidbody::OnDisable() {
  if (world_) world_->RemoveBody(*this);
}

Vector3 Rigidbody::velocity() const {
  return record_ ? FromBt(record_->body->getLinearVelocity()) : Vector3{};
}

void Rigidbody::SetVelocity(Vector3 v) {
  if (btRigidBody* b = Dynamic(*this, record_)) b->setLinearVelocity(ToBt(v));
}

Vector3 Rigidbody::angularVelocity() const {
  return record_ ? FromBt(record_->body->getAngularVelocity()) : Vector3{};
}

void Rigidbody::SetAngularVelocity(Vector3 w) {
  if (btRigidBody* b = Dynamic(*this, record_)) b->setAngularVelocity(ToBt(w));
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
  btRigidBody* b = Dynamic(*this, record_);
  if (!b) return;
  const btVector3 f = ToBt(force);
  switch (mode) {
    case ForceMode::Force:
      b->applyCentralForce(f);
      break;
    case ForceMode::Acceleration:
      // Bullet divides force by mass, so multiplying first cancels it: 2 m/s^2 on 1200 kg becomes
      // 2400 N and again gives 2 m/s^2.
      b->applyCentralForce(f * mass);
      break;
    case ForceMode::Impulse:
      b->applyCentralImpulse(f);
      break;
    case ForceMode::VelocityChange:
      b->setLinearVelocity(b->getLinearVelocity() + f);
      break;
  }
}

void Rigidbody::AddRelativeForce(Vector3 force, ForceMode mode) {
  // Uses the rotation at the time of the call; turning later in the step does not redirect the
  // force.
  AddForce(transform().rotation() * force, mode);
}

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
  // Must come before the tensor is read below: a body that has just joined may not have its shape,
  // and so its inertia, built yet.
  if (world_ && mode == ForceMode::Acceleration) world_->PlacePending();  // inertia complete
  btRigidBody* b = Dynamic(*this, record_);
  if (!b) return;
  const btVector3 t = ToBt(torque);
  // The world inertia tensor turns an angular acceleration into a torque.
  auto inertia = [b] { return b->getInvInertiaTensorWorld().inverse(); };
  switch (mode) {
    case ForceMode::Force:
      b->applyTorque(t);
      break;
    case ForceMode::Acceleration:
      b->applyTorque(inertia() * t);
      break;
    case ForceMode::Impulse:
      b->applyTorqueImpulse(t);
      break;
    case ForceMode::VelocityChange:
      b->setAngularVelocity(b->getAngularVelocity() + t);
      break;
  }
}

void Rigidbody::AddRelativeTorque(Vector3 torque, ForceMode mode) {
  AddTorque(transform().rotation() * torque, mode);
}

Vector3 Rigidbody::position() const {
  return transform().position();
}

Quaternion Rigidbody::rotation() const {
  return transform().rotation();
}

void Rigidbody::SetPosition(Vector3 p) {
  // The transform is written first because TeleportBody takes the pose from it.
  transform().SetPosition(p);
  if (world_) world_->TeleportBody(*this);
}

void Rigidbody::SetRotation(Quaternion q) {
  transform().SetRotation(q);
  if (world_) world_->TeleportBody(*this);
}

void Rigidbody::MovePosition(Vector3 p) {
  if (isKinematic) {
    // Only the transform changes here; the world reads it at the next step and moves the body
    // there, which is what lets it push others.
    transform().SetPosition(p);
  } else {
    SetPosition(p);
  }
}

void Rigidbody::MoveRotation(Quaternion q) {
  if (isKinematic) {
    transform().SetRotation(q);
  } else {
    SetRotation(q);
  }
}

void Rigidbody::SetKinematic(bool kinematic) {
  // Without this return, a repeated call with the same value would stop a moving body, since
  // fromRest is true below.
  if (isKinematic == kinematic) return;
  isKinematic = kinematic;
  if (world_) world_->ApplyBodyKind(*this, true);
}

void Rigidbody::SetMass(float kilograms) {
  // Written as a negation so that NaN is refused too; kilograms <= 0 would let it through.
  if (!(kilograms > 0))
    EngineFatal(gameObject().path() + ": Rigidbody.SetMass needs a mass above 0");
  mass = kilograms;
  // fromRest is false, so the body keeps its velocity through the change of mass.
  if (world_) world_->ApplyBodyKind(*this, false);
}

void Rigidbody::SetUseGravity(bool use) {
  useGravity = use;
  if (world_) world_->ApplyBodyKind(*this, false);
}

Vector3 Rigidbody::worldCenterOfMass() const {
  if (record_) return FromBt(record_->body->getCenterOfMassPosition());
  // Outside a world the centre comes from the field, turned with the object but not scaled: an
  // unrotated object at (10, 0, 0) with centerOfMass (0, -0.5, 0) gives (10, -0.5, 0).
  return transform().position() + transform().rotation() * centerOfMass;
}

void Rigidbody::Describe(TypeInfo<Rigidbody>& t) {
  // The limit on mass matches the check in SetMass, so both ways of setting it refuse 0.
  t.field("mass", &Rigidbody::mass, Limits::Above(0, "kg"))
      .field("isKinematic", &Rigidbody::isKinematic)
      .field("useGravity", &Rigidbody::useGravity)
      .field("drag", &Rigidbody::drag, Limits::AtLeast(0, "1/s"))
      .field("angularDrag", &Rigidbody::angularDrag, Limits::AtLeast(0, "1/s"))
      .field("centerOfMass", &Rigidbody::centerOfMass, Limits::Unit("m"))
      .method("SetKinematic", &Rigidbody::SetKinematic);
}

}  // namespace busline
