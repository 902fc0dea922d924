#pragma once

#include "platform/vehicles/VehicleInput.h"

namespace busline {

template <class T>
class TypeInfo;

// The game's additions to the pack's vehicle input: the touch controls set a race input
// (throttle and brake in one axis) and a steer input, which this component turns into its
// target's inputs every physics step; it lights the target's brake light while braking, and
// holds a full-left handbrake turn once the stunt course is finished.
//
// The keyboard adds to the touch controls (VehicleInput::CombineAxis), as the pack's own input
// reads it in the editor; an idle keyboard leaves the touch values as they are.
//
// Lifecycle: Start clears `myhandbrakeinput`. The inputs hold their last values until a control
// changes them, so every pedal and steering button must set 0 on release.
class VehicleTouchInput : public VehicleInput {
 public:
  float MyRaceInput = 0;       // -1 .. 1: positive accelerates, negative brakes, then reverses
  float MySteerInput = 0;      // -1 full left .. 1 full right
  float myhandbrakeinput = 0;  // 0 .. 1; 0 from Start on, never changed by the game

  // Run-wide: the stunt finish has been reached (StuntFinalPosition.isOver; the stunt finish
  // sets it). While set, steering is full left and the handbrake is on, whatever the controls.
  static inline bool stuntFinishOver = false;

  void Start() override;

  // Stores the race input; the target's "body/BackLightFlare" lens flare is on while race < 0.
  void SetRaceInput(float race);
  // Stores the steer input (the steering wheel sends it by message every frame).
  void SetSteerInput(float steer);

  static void Describe(TypeInfo<VehicleTouchInput>& t);

 protected:
  void ComputeInputs(VehicleController& target) override;
};

}  // namespace busline
