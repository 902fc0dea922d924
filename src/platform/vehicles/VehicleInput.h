#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace busline {

class VehicleController;
template <class T>
class TypeInfo;

// Turns the player's controls into a vehicle controller's inputs, once per physics step (in
// FixedUpdate, before the step). The base drives from the keyboard axes (VehicleKeyboardAxes);
// a game input derives from it, overrides ComputeInputs and may reuse MapRaceInput and
// CombineAxis. The manager links `target` to the selected vehicle and switches the component
// off with its vehicle.
class VehicleInput : public Behaviour {
 public:
  Ref<VehicleController> target;         // the vehicle driven; null: nothing is driven
  bool continuousForwardReverse = true;  // one race axis brakes, then reverses (MapRaceInput)

  // Calls ComputeInputs(target) while there is a target, and only then.
  void FixedUpdate() final;

  // The race axis (-1 back .. 1 forward) as throttle and brake, by the pack's rule.
  // Continuous: rolling forward (speed > 0.1 m/s) back brakes; otherwise back reverses; forward
  // brakes while rolling backwards (speed < -0.1 m/s) and drives otherwise. Not continuous:
  // forward drives and back brakes, except that back reverses while the reverse key is held.
  static void MapRaceInput(float race, float forwardSpeed, bool continuous, bool reverseHeld,
                           float& throttle, float& brake);
  // One channel from touch and keyboard together: the larger deflection wins.
  static float CombineAxis(float touch, float keyboard);

  static void Describe(TypeInfo<VehicleInput>& t);

 protected:
  // Every physics step with a target: compute and write its inputs (VehicleController::SetInputs).
  virtual void ComputeInputs(VehicleController& target);
};

}  // namespace busline
