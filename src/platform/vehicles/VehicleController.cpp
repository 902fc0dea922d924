/*
 * Runs a Bullet raycast vehicle from four held inputs, as a listener to the physics world. Before
 * a step, EnsureVehicle builds the vehicle if the body is new, the OnPhysicsStep hook runs, Drive
 * turns the inputs into wheel settings and forces, and updateVehicle applies them to the chassis.
 * After the step, each wheel's state and pose are copied back to its WheelCollider. wheels_,
 * Bullet's wheel list and lastRotation share one index, so they are filled together and must keep
 * the same order.
 */
#include "platform/vehicles/VehicleController.h"

#include <algorithm>
#include <cmath>

#include <btBulletDynamicsCommon.h>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/TypeInfo.h"
#include "platform/math/Mathf.h"
#include "platform/physics/BulletAccess.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/vehicles/VehicleDamage.h"
#include "platform/vehicles/VehicleInput.h"
#include "platform/vehicles/VehicleTelemetry.h"

namespace busline {

namespace {

constexpr float kAirDensity = 1.225f;  // kg/m^3 at sea level
constexpr float kGravity = 9.81f;      // m/s^2, for the rolling resistance
// Below this speed the rolling resistance fades, so that it never pushes a vehicle at rest.
constexpr float kRollingFadeSpeed = 0.5f;  // m/s
// The engine's force is taken at no less than this speed, so that power / speed stays finite.
constexpr float kPowerFloorSpeed = 0.5f;  // m/s

btVector3 Bt(Vector3 v) {
  return {v.x, v.y, v.z};
}

// The closest hit that can carry a wheel: anything solid but the vehicle's own body.
class WheelRaycaster : public btVehicleRaycaster {
 public:
  WheelRaycaster(PhysicsWorld& world, const btCollisionObject& self) : world_(world), self_(self) {}

  void* castRay(const btVector3& from, const btVector3& to,
                btVehicleRaycasterResult& result) override {
    RaycastHit hit;
    const btCollisionObject* o = BulletAccess::CastRay(world_, {from.x(), from.y(), from.z()},
                                                       {to.x(), to.y(), to.z()}, &self_, hit);
    if (!o) return nullptr;
    result.m_hitPointInWorld = Bt(hit.point);
    result.m_hitNormalInWorld = Bt(hit.normal);
    // Bullet wants the share of the ray, not metres: a hit 0.6 m along a 1.2 m ray is 0.5.
    result.m_distFraction = hit.distance / (to - from).length();
    // Bullet only needs a non-null answer: its wheels push against a fixed body.
    return const_cast<btCollisionObject*>(o);
  }

 private:
  PhysicsWorld& world_;
  const btCollisionObject& self_;
};

// Walks the children depth first; this order becomes the wheel index. An inactive child is skipped
// with everything below it. A wheel's enabled flag is not looked at, since Drive handles that each
// step.
void CollectWheels(GameObject& o, std::vector<Ref<WheelCollider>>& out) {
  for (size_t i = 0; i < o.childCount(); ++i) {
    GameObject& child = *o.child(i);
    if (!child.activeInHierarchy()) continue;
    for (WheelCollider* w : child.GetComponents<WheelCollider>())
      out.push_back(w);
    CollectWheels(child, out);
  }
}

template <class T>
void SwitchBelow(GameObject& o, bool enabled) {
  for (T* c : o.GetComponents<T>())
    c->SetEnabled(enabled);
  for (GameObject* child : o.ChildrenSnapshot())
    SwitchBelow<T>(*child, enabled);
}

}  // namespace

// Keeps Bullet's types out of the header. raycast holds a plain pointer to raycaster, so raycaster
// is declared first and is destroyed last.
struct VehicleController::Vehicle {
  std::unique_ptr<WheelRaycaster> raycaster;
  std::unique_ptr<btRaycastVehicle> raycast;
  uint64_t bodyId = 0;              // the Bullet body it was built on
  std::vector<float> lastRotation;  // rad per wheel, for the wheel speeds
};

// Defined here, where Vehicle is complete, because the unique_ptr must be able to delete it.
VehicleController::VehicleController() = default;

VehicleController::~VehicleController() {
  if (world_) world_->RemoveStepListener(this);
}

void VehicleController::OnEnable() {
  world_ = PhysicsWorld::Find();
  if (world_) world_->AddStepListener(this);
}

// Dropping the vehicle makes the first step after the next enable gather the wheels afresh.
void VehicleController::OnDisable() {
  if (world_) world_->RemoveStepListener(this);
  world_ = nullptr;
  vehicle_.reset();
}

// The world is going, so there is nothing to unregister from; clearing world_ keeps OnDisable and
// the destructor from calling it.
void VehicleController::OnPhysicsWorldGone() {
  world_ = nullptr;
  vehicle_.reset();
}

void VehicleController::SetInputs(float steer, float throttle, float brake, float handbrake) {
  if (!controlsEnabled_) return;
  // NaN from a broken input becomes 0 rather than poisoning the body.
  auto clamp = [](float v, float lo, float hi) {
    return std::isfinite(v) ? Mathf::Clamp(v, lo, hi) : 0;
  };
  steerInput = clamp(steer, -1, 1);
  throttleInput = clamp(throttle, -1, 1);
  brakeInput = clamp(brake, 0, 1);
  handbrakeInput = clamp(handbrake, 0, 1);
}

void VehicleController::SetControlsEnabled(bool enabled) {
  GameObject& o = gameObject();
  SwitchBelow<VehicleInput>(o, enabled);
  SwitchBelow<VehicleTelemetry>(o, enabled);
  SwitchBelow<VehicleDamage>(o, enabled);
  controlsEnabled_ = enabled;
  // Written directly, since SetInputs refuses while the controls are off, and last, so that
  // nothing the switched components do in their handlers outlasts it.
  steerInput = 0;
  throttleInput = 0;
  handbrakeInput = 0;
  brakeInput = enabled ? 0.0f : 1.0f;
}

Rigidbody* VehicleController::body() const {
  return gameObject().GetComponent<Rigidbody>();
}

Transform& VehicleController::pivot() const {
  Transform* p = cameraPivot.Peek();
  return p ? *p : transform();
}

float VehicleController::forwardSpeed() const {
  const Rigidbody* rb = body();
  return rb ? Vector3::Dot(rb->velocity(), transform().forward()) : 0;
}

// Returns true when a vehicle for the current body is ready. The body's id is compared because
// Bullet's body can be replaced under the same Rigidbody, and the old vehicle would keep pointing
// at the old one. False makes the caller skip this step and try again at the next.
bool VehicleController::EnsureVehicle(Rigidbody& rb) {
  const uint64_t id = BulletAccess::BodyIdOf(rb);
  if (vehicle_ && vehicle_->bodyId == id) return true;
  vehicle_.reset();
  btRigidBody* chassis = BulletAccess::BodyOf(rb);
  if (!chassis || !world_) return false;
  wheels_.clear();
  CollectWheels(gameObject(), wheels_);
  if (wheels_.empty()) {
    if (!reported_)
      Log::Write(gameObject().path() + ": VehicleController: no WheelCollider below it");
    reported_ = true;
    return false;
  }
  auto v = std::make_unique<Vehicle>();
  v->bodyId = id;
  v->raycaster = std::make_unique<WheelRaycaster>(*world_, *chassis);
  btRaycastVehicle::btVehicleTuning tuning;
  v->raycast = std::make_unique<btRaycastVehicle>(tuning, chassis, v->raycaster.get());
  v->raycast->setCoordinateSystem(0, 1, 2);  // right x, up y, forward z
  const Transform& own = transform();
  const Quaternion inverse = own.rotation().inverse();
  for (const Ref<WheelCollider>& ref : wheels_) {
    WheelCollider& w = *ref.Peek();
    // The mount is taken from the wheel's transform only once. AfterPhysicsStep moves that
    // transform with the suspension, so a later rebuild would otherwise read a shifted mount.
    if (!w.hasMount()) w.SetMount(inverse * (w.transform().position() - own.position()));
    // Bullet's chassis frame is the centre of mass, along the object's axes; its axle points
    // left so that the wheel's forward is +z.
    v->raycast->addWheel(Bt(w.mount() - rb.centerOfMass), btVector3(0, -1, 0), btVector3(-1, 0, 0),
                         w.suspensionRestLength, w.radius, tuning, w.steered);
    // A new Bullet wheel starts at rotation 0 too, so its first rpm shows no jump.
    v->lastRotation.push_back(0);
  }
  vehicle_ = std::move(v);
  return true;
}

void VehicleController::BeforePhysicsStep(float dt) {
  if (!started()) return;
  Rigidbody* rb = body();
  if (!rb) {
    if (!reported_)
      Log::Write(gameObject().path() + ": VehicleController: needs a Rigidbody on its object");
    reported_ = true;
    return;
  }
  if (!EnsureVehicle(*rb)) return;
  const float speed = forwardSpeed();
  OnPhysicsStep(speed);
  if (rb->isKinematic || !vehicle_) return;  // OnPhysicsStep may have frozen or rebuilt it
  Drive(*rb, dt, speed);
  // Casts the wheel rays and puts suspension, drive and brake impulses on the chassis, so Drive's
  // settings must be in place first.
  vehicle_->raycast->updateVehicle(dt);
}

void VehicleController::Drive(Rigidbody& rb, float dt, float speed) {
  btRaycastVehicle& car = *vehicle_->raycast;
  const int count = car.getNumWheels();
  int driven = 0, handbraked = 0;
  for (const Ref<WheelCollider>& ref : wheels_) {
    const WheelCollider* w = ref.Peek();
    driven += w && w->driven ? 1 : 0;
    handbraked += w && w->handbrake ? 1 : 0;
  }

  // With the defaults a 0.02 s step turns the wheels by at most 0.024 rad, so centre to full lock
  // takes about 0.63 s.
  steerAngle_ = Mathf::MoveTowards(steerAngle_, steerInput * steerLock, steerSpeed * dt);

  // Engine: traction-limited at low speed, power-limited above, faded out by the governor.
  float force = 0;
  if (throttleInput != 0 && brakeInput == 0) {
    // With the defaults the two limits meet at 125000 / 34000, about 3.7 m/s; at 10 m/s the power
    // leaves 12500 N.
    const float available =
        std::min(maxEngineForce, enginePower / std::max(std::fabs(speed), kPowerFloorSpeed));
    const float limit = (throttleInput > 0 ? topSpeed : maxReverseSpeed) / 3.6f;
    const float along = throttleInput > 0 ? speed : -speed;  // speed in the driven direction
    // Half force at the limit, sliding to full and to none half a band either side: for 80 km/h
    // and a band of 2, full up to 79, 0.5 at 80, nothing from 81.
    const float governor = Mathf::Clamp01((limit - along) / (governorBand / 3.6f) + 0.5f);
    force = throttleInput * available * governor;
  }
  engineForce_ = force;

  const float mass = rb.mass;
  for (int i = 0; i < count; ++i) {
    const WheelCollider* w = wheels_[static_cast<size_t>(i)].Peek();
    btWheelInfo& info = car.getWheelInfo(i);
    const bool on = w && w->isActiveAndEnabled();
    if (w) {
      // Bullet multiplies these by the chassis mass, so a spring in N/m is divided by it: 180000
      // N/m on 12000 kg gives 15. Set every step, so changes act at once.
      info.m_suspensionStiffness = w->spring > 0 ? w->spring / mass : suspensionStiffness;
      info.m_wheelsDampingRelaxation = w->damper > 0 ? w->damper / mass : suspensionDamping;
      info.m_wheelsDampingCompression = w->damper > 0 ? w->damper / mass : suspensionCompression;
      info.m_maxSuspensionTravelCm = w->suspensionDistance * 100;
    }
    // A disabled wheel carries nothing and grips nothing.
    info.m_maxSuspensionForce = on ? maxSuspensionForce : 0;
    info.m_frictionSlip = on ? frictionSlip : 0;
    info.m_rollInfluence = rollInfluence;

    // Any pull of the handbrake cuts the engine from the wheels it holds; their share is not
    // passed to the others.
    const bool holding = w && w->handbrake && handbrakeInput > 0;
    const bool drives = w && w->driven && driven > 0 && !holding;
    car.applyEngineForce(drives ? force / static_cast<float>(driven) : 0, i);
    car.setSteeringValue(w && w->steered ? steerAngle_ : 0, i);
    // Bullet's brake is the most impulse a wheel may take in one step.
    float brake = brakeInput * brakeForce / static_cast<float>(count);
    if (w && w->handbrake && handbraked > 0)
      brake += handbrakeInput * handbrakeForce / static_cast<float>(handbraked);
    // Newtons times seconds: 72000 N over 4 wheels is 18000 N each, or 360 N s in a 0.02 s step.
    car.setBrake(brake * dt, i);
  }

  // Resistance at the centre of mass.
  const Vector3 v = rb.velocity();
  const float v2 = v.sqrMagnitude();
  // At rest there is no direction to push against. Otherwise the drag opposes the whole velocity,
  // sideways motion included, and grows with its square: about 1290 N at 20 m/s with the defaults.
  if (v2 > 0) {
    const float drag = 0.5f * kAirDensity * dragCoefficient * frontalArea * v2;
    rb.AddForce(v.normalized() * -drag);
  }
  const bool grounded = [&] {
    for (int i = 0; i < count; ++i) {
      if (car.getWheelInfo(i).m_raycastInfo.m_isInContact) return true;
    }
    return false;
  }();
  if (grounded && speed != 0) {
    const float rolling =
        rollingResistance * mass * kGravity * Mathf::Clamp(speed / kRollingFadeSpeed, -1.0f, 1.0f);
    rb.AddForce(transform().forward() * -rolling);
  }
}

void VehicleController::AfterPhysicsStep(float dt) {
  // Runs for a kinematic body too, as long as the vehicle exists: the wheels still follow the
  // chassis, and rpm reads 0 because only updateVehicle turns them.
  if (!vehicle_) return;
  btRaycastVehicle& car = *vehicle_->raycast;
  for (int i = 0; i < car.getNumWheels(); ++i) {
    WheelCollider* w = wheels_[static_cast<size_t>(i)].Peek();
    if (!w) continue;
    const btWheelInfo& info = car.getWheelInfo(i);
    float& last = vehicle_->lastRotation[static_cast<size_t>(i)];
    // Radians per step to turns per minute: 0.2 rad in 0.02 s is 10 rad/s, about 95 rpm.
    const float rpm = (info.m_rotation - last) / dt * 60.0f / (2 * Mathf::PI);
    last = info.m_rotation;
    const bool grounded = info.m_raycastInfo.m_isInContact;
    const float compression =
        grounded ? info.getSuspensionRestLength() - info.m_raycastInfo.m_suspensionLength : 0;
    // The force is capped as Bullet caps it when pushing the chassis, so a disabled wheel reports
    // 0.
    w->SetState(rpm, grounded, info.m_steering, compression,
                std::min(info.m_wheelsSuspensionForce, info.m_maxSuspensionForce));
    // The wheel's pose on the moved body, for drawing (this also clears Bullet's contact flag,
    // which the next step sets again).
    car.updateWheelTransform(i, false);
    const btTransform& pose = info.m_worldTransform;
    const btQuaternion q = pose.getRotation();
    w->transform().SetPosition({pose.getOrigin().x(), pose.getOrigin().y(), pose.getOrigin().z()});
    w->transform().SetRotation({q.x(), q.y(), q.z(), q.w()});
  }
}

void VehicleController::Describe(TypeInfo<VehicleController>& t) {
  // Drive divides by governorBand, so it needs a bound above 0; direct writes to these public
  // fields are not checked here.
  t.field("steerInput", &VehicleController::steerInput, Limits::Between(-1, 1))
      .field("throttleInput", &VehicleController::throttleInput, Limits::Between(-1, 1))
      .field("brakeInput", &VehicleController::brakeInput, Limits::Between(0, 1))
      .field("handbrakeInput", &VehicleController::handbrakeInput, Limits::Between(0, 1))
      .field("maxEngineForce", &VehicleController::maxEngineForce, Limits::Above(0, "N"))
      .field("enginePower", &VehicleController::enginePower, Limits::Above(0, "W"))
      .field("topSpeed", &VehicleController::topSpeed, Limits::Above(0, "km/h"))
      .field("maxReverseSpeed", &VehicleController::maxReverseSpeed, Limits::Above(0, "km/h"))
      .field("governorBand", &VehicleController::governorBand, Limits::Above(0, "km/h"))
      .field("brakeForce", &VehicleController::brakeForce, Limits::AtLeast(0, "N"))
      .field("handbrakeForce", &VehicleController::handbrakeForce, Limits::AtLeast(0, "N"))
      .field("steerLock", &VehicleController::steerLock, Limits::Between(0, 1.2, "rad"))
      .field("steerSpeed", &VehicleController::steerSpeed, Limits::Above(0, "rad/s"))
      .field("dragCoefficient", &VehicleController::dragCoefficient, Limits::AtLeast(0))
      .field("frontalArea", &VehicleController::frontalArea, Limits::AtLeast(0, "m^2"))
      .field("rollingResistance", &VehicleController::rollingResistance, Limits::AtLeast(0))
      .field("suspensionStiffness", &VehicleController::suspensionStiffness,
             Limits::Above(0, "1/s^2"))
      .field("suspensionDamping", &VehicleController::suspensionDamping, Limits::AtLeast(0, "1/s"))
      .field("suspensionCompression", &VehicleController::suspensionCompression,
             Limits::AtLeast(0, "1/s"))
      .field("maxSuspensionForce", &VehicleController::maxSuspensionForce, Limits::Above(0, "N"))
      .field("frictionSlip", &VehicleController::frictionSlip, Limits::Above(0))
      .field("rollInfluence", &VehicleController::rollInfluence, Limits::Between(0, 1))
      .field("cameraPivot", &VehicleController::cameraPivot)
      .method("SetControlsEnabled", &VehicleController::SetControlsEnabled);
}

}  // namespace busline
