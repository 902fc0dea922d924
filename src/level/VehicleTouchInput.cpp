/*
 * Keeps the latest touch values and merges them with the keyboard whenever the vehicle's inputs
 * are computed. The setters only store, apart from the brake light, which SetRaceInput switches at
 * once. ComputeInputs then splits the race axis into throttle and brake and hands the result to
 * the bus.
 */
#include "level/VehicleTouchInput.h"

#include "platform/core/Engine.h"
#include "platform/core/FindRequired.h"
#include "platform/core/TypeInfo.h"
#include "platform/math/Mathf.h"
#include "platform/render/LensFlare.h"
#include "platform/vehicles/VehicleController.h"
#include "platform/vehicles/VehicleKeyboardAxes.h"

namespace busline {

void VehicleTouchInput::Start() {
  myhandbrakeinput = 0;
}

void VehicleTouchInput::SetRaceInput(float race) {
  MyRaceInput = race;
  // The value is already stored by now, so without a target only the light is skipped.
  VehicleController* bus = target.Peek();
  if (!bus) return;
  GameObject* light = FindRequiredChild(bus->gameObject(), "body/BackLightFlare", *this);
  if (auto* flare = RequiredComponent<LensFlare>(light, *this)) flare->SetEnabled(race < 0);
}

void VehicleTouchInput::SetSteerInput(float steer) {
  MySteerInput = steer;
}

void VehicleTouchInput::ComputeInputs(VehicleController& bus) {
  const VehicleKeyboardAxes& keys = VehicleKeyboardAxes::Shared();
  float steer = Mathf::Clamp(CombineAxis(MySteerInput, keys.steer), -1.0f, 1.0f);
  const float race = Mathf::Clamp(CombineAxis(MyRaceInput, keys.race), -1.0f, 1.0f);
  float handbrake = CombineAxis(myhandbrakeinput, keys.handbrake);
  // Comes after the merge, so it replaces touch and keyboard steering alike; the race axis is left
  // as it was.
  if (stuntFinishOver) {
    steer = -1;
    handbrake = 1;
  }
  float throttle = 0, brake = 0;
  // Fills throttle and brake through its last two arguments; the bus's forward speed is passed in
  // because a negative race value can mean braking or reversing.
  MapRaceInput(race, bus.forwardSpeed(), continuousForwardReverse, keys.reverseHeld, throttle,
               brake);
  bus.SetInputs(steer, throttle, brake, handbrake);
}

void VehicleTouchInput::Describe(TypeInfo<VehicleTouchInput>& t) {
  t.base<VehicleInput>()
      .field("MyRaceInput", &VehicleTouchInput::MyRaceInput, Limits::Between(-1, 1))
      .field("MySteerInput", &VehicleTouchInput::MySteerInput, Limits::Between(-1, 1))
      .field("myhandbrakeinput", &VehicleTouchInput::myhandbrakeinput, Limits::Between(0, 1))
      .method("SetRaceInput", &VehicleTouchInput::SetRaceInput)
      .method("SetSteerInput", &VehicleTouchInput::SetSteerInput);
}

}  // namespace busline
