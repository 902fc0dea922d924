#pragma once

#include "platform/core/Component.h"
#include "platform/math/Vector3.h"

namespace busline {

template <class T>
class TypeInfo;

// One wheel of a vehicle: geometry, suspension and its role, read by the vehicle controller of
// the body it hangs from (the pack builds its raycast wheels from these), and the wheel's state
// written back after each step.
//
// Placement: the object's position, as authored, is the top of the suspension; the wheel centre
// hangs `suspensionRestLength` below it when the spring is free. The controller remembers that
// place when it first builds the wheel and from then on moves this object to the wheel's pose
// after every step (spin and steer included), for drawing. A disabled wheel carries no load.
class WheelCollider : public Behaviour {
 public:
  float radius = 0.5f;                // m; > 0; default 0.5
  float suspensionRestLength = 0.4f;  // m, free length of the spring; > 0; default 0.4
  float suspensionDistance = 0.3f;    // m, travel from the rest length upwards; > 0; default 0.3
  float spring = 0;                   // N/m; 0 takes the controller's stiffness; >= 0; default 0
  float damper = 0;                   // N s/m; 0 takes the controller's damping; >= 0; default 0
  bool steered = false;               // turned by the steering; default false
  bool driven = false;                // takes engine force; default false
  bool handbrake = false;             // held by the handbrake; default false

  // State after the last step (zero before the first).
  float rpm() const { return rpm_; }                  // revolutions per minute, negative backwards
  bool isGrounded() const { return grounded_; }       // the wheel touches something solid
  float steerAngle() const { return steerAngle_; }    // rad, positive to the right
  float compression() const { return compression_; }  // m, spring shortening from rest
  float load() const { return load_; }                // N, suspension force

  // For the controller: the remembered mount (top of suspension) in the body object's axes.
  bool hasMount() const { return hasMount_; }
  Vector3 mount() const { return mount_; }
  void SetMount(Vector3 local) {
    mount_ = local;
    hasMount_ = true;
  }
  void SetState(float rpm, bool grounded, float steerAngle, float compression, float load) {
    rpm_ = rpm;
    grounded_ = grounded;
    steerAngle_ = steerAngle;
    compression_ = compression;
    load_ = load;
  }
  static void Describe(TypeInfo<WheelCollider>& t);

 private:
  Vector3 mount_;
  bool hasMount_ = false;
  float rpm_ = 0;
  bool grounded_ = false;
  float steerAngle_ = 0;
  float compression_ = 0;
  float load_ = 0;
};

}  // namespace busline
