/*
 * Moves a figure by writing velocity, friction and rotation to its Bullet body just before each
 * physics step. Move only stores a command; BeforePhysicsStep takes it, looks for ground, sets the
 * velocity, turns the body and passes the resulting state to the animator. These steps run only
 * while the component is registered with the physics world, which OnEnable starts and OnDisable
 * ends.
 */
#include "platform/vehicles/WalkingCharacter.h"

#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "platform/core/Engine.h"
#include "platform/core/TypeInfo.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/BulletAccess.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Animator.h"

namespace busline {

namespace {
constexpr float kWalkThreshold = 0.1f;  // move magnitude below which it counts as standing
constexpr float kStandFriction = 1;     // Bullet multiplies it with the ground's
constexpr float kWalkFriction = 0;

Vector3 ToVector(const btVector3& v) {
  return {v.x(), v.y(), v.z()};
}
}  // namespace

WalkingCharacter::~WalkingCharacter() {
  // OnDisable and OnPhysicsWorldGone null world_, so this acts only if the listener is still
  // registered, and keeps the world from calling a destroyed object.
  if (world_) world_->RemoveStepListener(this);
}

void WalkingCharacter::Awake() {
  if (!animator) animator.Set(gameObject().GetComponentInChildren<Animator>(true));
}

void WalkingCharacter::OnEnable() {
  world_ = PhysicsWorld::Find();
  if (world_) world_->AddStepListener(this);
}

void WalkingCharacter::OnDisable() {
  if (world_) world_->RemoveStepListener(this);
  world_ = nullptr;
  // Drops a pending command, so an old move or jump cannot fire when the component is enabled
  // again.
  command_ = {};
}

void WalkingCharacter::Move(Vector3 move, bool crouch, bool jump) {
  move.y = 0;
  // A NaN here would reach the body's velocity, so a non-finite move counts as none. The limit
  // below keeps diagonals from being faster: (1, 0, 1) becomes about (0.71, 0, 0.71).
  if (!(std::isfinite(move.x) && std::isfinite(move.z))) move = Vector3::zero();
  if (move.sqrMagnitude() > 1) move = move.normalized();
  command_ = {move, crouch, jump};
}

Vector3 WalkingCharacter::velocity() const {
  const Rigidbody* rb = gameObject().GetComponent<Rigidbody>();
  return rb ? rb->velocity() : Vector3::zero();
}

bool WalkingCharacter::FindGround(Rigidbody& rb) {
  const btRigidBody* body = BulletAccess::BodyOf(rb);
  // The static cast requires the body's shape to be a compound; one without children means there
  // is no solid collider.
  const auto* shape =
      body ? static_cast<const btCompoundShape*>(body->getCollisionShape()) : nullptr;
  if (!shape || shape->getNumChildShapes() == 0) {
    if (!reported_) {
      Log::Write(gameObject().path() + ": WalkingCharacter: its Rigidbody has no solid collider");
    }
    reported_ = true;
    return false;
  }
  btVector3 low, high;
  body->getAabb(low, high);
  // For a 1.8 m box standing on the ground, the ray runs from about 0.9 m above its base to 0.1 m
  // below it. Only the point under the middle is tested, so a figure whose middle is past an edge
  // is not grounded.
  const Vector3 from = ToVector((low + high) * 0.5f);
  const Vector3 to{from.x, low.y() - groundCheckDistance, from.z};
  RaycastHit hit;
  return BulletAccess::CastRay(*world_, from, to, body, hit) != nullptr;
}

void WalkingCharacter::Turn(Rigidbody& rb, Vector3 flatMove, float dt) {
  const Vector3 ahead = transform().forward();
  // Yaw 0 looks along +z and 90 along +x, hence x before z in atan2.
  const float yaw = std::atan2(ahead.x, ahead.z) * Mathf::Rad2Deg;
  const float wanted = std::atan2(flatMove.x, flatMove.z) * Mathf::Rad2Deg;
  // At 540 deg/s and a 0.02 s step the limit is 10.8 degrees, so a half turn takes 17 steps.
  const float turn = Mathf::Clamp(Mathf::DeltaAngle(yaw, wanted), -turnSpeed * dt, turnSpeed * dt);
  if (std::fabs(turn) > 1e-3f) rb.SetRotation(Quaternion::Euler(0, yaw + turn, 0));
}

void WalkingCharacter::BeforePhysicsStep(float dt) {
  const Command command = command_;
  // Cleared before the early return below, so a command is used up even when there is no body to
  // move.
  command_ = {};
  Rigidbody* rb = gameObject().GetComponent<Rigidbody>();
  btRigidBody* body = rb ? BulletAccess::BodyOf(*rb) : nullptr;
  if (!body || rb->isKinematic || !world_) {
    if (!rb && !reported_) {
      Log::Write(gameObject().path() + ": WalkingCharacter: needs a Rigidbody on its object");
    }
    reported_ = reported_ || !rb;
    grounded_ = crouching_ = walking_ = rising_ = airborne_ = false;
    SetFlags();
    return;
  }
  // Contacts may not tip it over; it turns only where Turn says.
  body->setAngularFactor(0);
  // The zero factor blocks new spin from contacts, but spin the body already has would go on, so
  // it is removed too.
  body->setAngularVelocity(btVector3(0, 0, 0));
  Vector3 v = rb->velocity();
  // Just after take-off the ground is still within reach of the ray: 4.5 m/s over 0.02 s lifts the
  // figure only 0.09 m. Without rising_ the next step would count as landed. It ends once the body
  // stops going up, at the top or under a ceiling.
  if (rising_ && v.y <= 0) rising_ = false;
  grounded_ = !rising_ && FindGround(*rb);
  crouching_ = grounded_ && command.crouch;
  const bool moving = command.move.magnitude() >= kWalkThreshold;
  walking_ = grounded_ && moving;
  if (grounded_) {
    const float speed = moveSpeed * (crouching_ ? crouchSpeedFactor : 1.0f);
    v.x = command.move.x * speed;
    v.z = command.move.z * speed;
    if (command.jump && !crouching_ && jumpSpeed > 0) {
      v.y = jumpSpeed;
      rising_ = true;
      // Cleared at once, so the jump flag is already true in the take-off step. The horizontal
      // velocity set above carries through the flight.
      grounded_ = walking_ = false;
    }
    rb->SetVelocity(v);
  }
  airborne_ = !grounded_;
  // Friction is also zero in the air, so brushing a wall does not slow the figure.
  body->setFriction(grounded_ && !moving ? kStandFriction : kWalkFriction);
  // A move of 0.05 is too small to count as walking but still turns the figure, in the air as
  // well. With no move, atan2(0, 0) would turn it to yaw 0, hence the check.
  if (command.move.sqrMagnitude() > 1e-8f) Turn(*rb, command.move, dt);
  SetFlags();
}

void WalkingCharacter::SetFlags() {
  Animator* a = animator.Peek();
  if (!a) return;
  const std::pair<const std::string*, bool> flags[] = {
      {&walkFlag, walking_}, {&crouchFlag, crouching_}, {&jumpFlag, airborne_}};
  for (const auto& [name, value] : flags) {
    if (!name->empty()) a->SetBool(*name, value);
  }
}

void WalkingCharacter::Describe(TypeInfo<WalkingCharacter>& t) {
  t.field("moveSpeed", &WalkingCharacter::moveSpeed, Limits::AtLeast(0, "m/s"))
      .field("turnSpeed", &WalkingCharacter::turnSpeed, Limits::Above(0, "deg/s"))
      .field("jumpSpeed", &WalkingCharacter::jumpSpeed, Limits::AtLeast(0, "m/s"))
      .field("crouchSpeedFactor", &WalkingCharacter::crouchSpeedFactor, Limits::Between(0, 1))
      .field("groundCheckDistance", &WalkingCharacter::groundCheckDistance, Limits::Above(0, "m"))
      .field("animator", &WalkingCharacter::animator)
      .field("walkFlag", &WalkingCharacter::walkFlag)
      .field("crouchFlag", &WalkingCharacter::crouchFlag)
      .field("jumpFlag", &WalkingCharacter::jumpFlag);
}

}  // namespace busline
