#pragma once

#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/physics/PhysicsWorld.h"

namespace busline {

class Rigidbody;
class WheelCollider;
template <class T>
class TypeInfo;

// Drives a body as a road vehicle, on Bullet's raycast vehicle, with what that lacks added: an
// engine whose force is limited by its power, a governor, aerodynamic drag and rolling resistance.
// Needs a Rigidbody on its own object and WheelColliders on descendants (built when the first
// step finds them; see WheelCollider for placement). The defaults are a 12 m city bus of about
// 12 t: governed at 80 km/h, 0 to 50 km/h in about 10 s, 80 to 0 km/h in about 40 m, a
// wall-to-wall turning circle of about 23 m, a visible lean in corners and no roll-over at city
// speeds (the vehicle tests measure these).
//
// Each physics step, before the world moves (from its Start on, while active and enabled):
// forwardSpeed is computed, OnPhysicsStep runs, then the inputs are applied. Inputs hold until
// changed; the input component writes them in its FixedUpdate, which comes before the step. A
// kinematic (frozen) body only gets OnPhysicsStep. The wheels are gathered at the first step
// after the controller is enabled (or its body rejoined the world); both steered wheels turn
// through the same angle.
class VehicleController : public Behaviour, public PhysicsStepListener {
 public:
  // Inputs, written by SetInputs (clamped) and held until changed.
  float steerInput = 0;      // -1 full left .. 1 full right
  float throttleInput = 0;   // -1 .. 1; negative drives backwards
  float brakeInput = 0;      // 0 .. 1; any brake cuts the engine
  float handbrakeInput = 0;  // 0 .. 1

  // Engine.
  float maxEngineForce = 34000;  // N at the driven wheels together, at low speed; > 0
  float enginePower = 125000;    // W at the wheels: above power / maxEngineForce the force is
                                 // power / speed; > 0
  float topSpeed = 80;           // km/h, governed: forward force fades out across governorBand
                                 // centred on it; > 0
  float maxReverseSpeed = 15;    // km/h, governed the same way; > 0
  float governorBand = 2;        // km/h; > 0
  // Brakes.
  float brakeForce = 72000;      // N, all wheels together at brake input 1; >= 0
  float handbrakeForce = 40000;  // N, the handbrake wheels together at input 1; >= 0
  // Steering.
  float steerLock = 0.75f;  // rad, the steered wheels' angle at full input; 0 .. 1.2
  float steerSpeed = 1.2f;  // rad/s at which the wheels turn towards the input; > 0
  // Resistance.
  float dragCoefficient = 0.7f;      // aerodynamic drag coefficient Cd; >= 0
  float frontalArea = 7.5f;          // m^2; >= 0
  float rollingResistance = 0.008f;  // rolling force over weight while moving; >= 0
  // Suspension and tyres, per wheel; Bullet counts them per kg of body mass.
  float suspensionStiffness = 15;  // N/m per kg (1/s^2); a WheelCollider's spring overrides; > 0
  float suspensionDamping = 2.0f;  // rebound, N s/m per kg (1/s); a wheel's damper overrides; >= 0
  float suspensionCompression = 2.4f;  // compression, N s/m per kg (1/s); >= 0
  float maxSuspensionForce = 5e5f;  // N per wheel (Bullet's default of 6000 cannot hold a bus); > 0
  float frictionSlip = 0.9f;        // tyre grip: greatest friction force over load; > 0
  float rollInfluence = 0.75f;      // 0: side forces act at the centre of mass (no lean); 1: at the
                                    // road (full lean); 0 .. 1
  Ref<Transform> cameraPivot;       // what a follow camera looks at; null: this object

  VehicleController();
  ~VehicleController() override;
  void OnEnable() override;
  void OnDisable() override;

  // Clamps and holds the four inputs; ignored while the controls are off.
  void SetInputs(float steer, float throttle, float brake, float handbrake);
  // The pack's disable (false) and select (true) steps for one vehicle: its VehicleInput,
  // VehicleTelemetry and VehicleDamage components (on its object and below) are switched off or
  // on. Off also sets throttle 0 and brake 1 (other inputs 0) and holds them; on releases the
  // brake.
  void SetControlsEnabled(bool enabled);
  bool controlsEnabled() const { return controlsEnabled_; }

  // m/s along the object's forward, negative when reversing (0 without a body).
  float forwardSpeed() const;
  float speedKmh() const { return forwardSpeed() * 3.6f; }
  float steerAngle() const { return steerAngle_; }    // rad, the steered wheels' current angle
  float engineForce() const { return engineForce_; }  // N, applied at the last step
  const std::vector<Ref<WheelCollider>>& wheels() const { return wheels_; }
  Rigidbody* body() const;
  Transform& pivot() const;  // cameraPivot, or this object's transform

  // PhysicsStepListener.
  void BeforePhysicsStep(float dt) override;
  void AfterPhysicsStep(float dt) override;
  void OnPhysicsWorldGone() override;

  static void Describe(TypeInfo<VehicleController>& t);

 protected:
  // Every physics step, right after the forward speed (m/s) is computed, before the inputs act;
  // also while the body is kinematic.
  virtual void OnPhysicsStep(float /*forwardSpeed*/) {}

 private:
  struct Vehicle;
  bool EnsureVehicle(Rigidbody& body);
  void Drive(Rigidbody& body, float dt, float speed);

  PhysicsWorld* world_ = nullptr;  // while listening
  std::unique_ptr<Vehicle> vehicle_;
  std::vector<Ref<WheelCollider>> wheels_;
  float steerAngle_ = 0;
  float engineForce_ = 0;
  bool controlsEnabled_ = true;
  bool reported_ = false;  // a missing body or wheels is logged once
};

}  // namespace busline
