/*
 * Each physics step reads the shared keyboard axes and the vehicle's forward speed, splits the
 * single race axis into throttle and brake, and hands the result to the target. FixedUpdate skips
 * the step without a target, ComputeInputs gathers the values, and MapRaceInput holds the rule as
 * a function of its arguments alone, so a derived input can call it with its own axis.
 */
#include "platform/vehicles/VehicleInput.h"

#include <cmath>

#include "platform/core/TypeInfo.h"
#include "platform/math/Mathf.h"
#include "platform/vehicles/VehicleController.h"
#include "platform/vehicles/VehicleKeyboardAxes.h"

namespace busline {

namespace {
constexpr float kMoving = 0.1f;   // m/s: slower than this counts as standing
constexpr float kPressed = 0.1f;  // of the axis: less than this counts as released
}  // namespace

void VehicleInput::FixedUpdate() {
  if (VehicleController* t = target.Peek()) ComputeInputs(*t);
}

void VehicleInput::ComputeInputs(VehicleController& t) {
  const VehicleKeyboardAxes& keys = VehicleKeyboardAxes::Shared();
  float throttle = 0, brake = 0;
  MapRaceInput(keys.race, t.forwardSpeed(), continuousForwardReverse, keys.reverseHeld, throttle,
               brake);
  t.SetInputs(keys.steer, throttle, brake, keys.handbrake);
}

void VehicleInput::MapRaceInput(float race, float speed, bool continuous, bool reverseHeld,
                                float& throttle, float& brake) {
  const float forward = Mathf::Clamp01(race);
  const float reverse = Mathf::Clamp01(-race);
  throttle = 0;
  brake = 0;
  if (!continuous) {
    throttle = reverseHeld ? -reverse : forward;
    brake = reverseHeld ? 0 : reverse;
  } else if (speed > kMoving) {
    throttle = forward;
    brake = reverse;
  } else if (reverse > kPressed) {
    // A negative throttle is reverse drive. At speed 0.05 a race axis of -0.6 gives throttle -0.6
    // and brake 0; at speed 2 the branch above turns the same axis into brake 0.6.
    throttle = -reverse;
  } else if (forward > kPressed) {
    if (speed < -kMoving) {
      brake = forward;
    } else {
      throttle = forward;
    }
  }
}

float VehicleInput::CombineAxis(float touch, float keyboard) {
  // Equal deflections keep the touch value: touch -0.5 with keyboard 0.5 gives -0.5.
  return std::fabs(keyboard) > std::fabs(touch) ? keyboard : touch;
}

void VehicleInput::Describe(TypeInfo<VehicleInput>& t) {
  t.field("target", &VehicleInput::target)
      .field("continuousForwardReverse", &VehicleInput::continuousForwardReverse);
}

}  // namespace busline
