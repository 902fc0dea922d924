/*
 * Builds the driving axes from keys or a gamepad and merges two such sets into one. FromKeys,
 * FromGamepad and Combine return fresh values and leave the shared instance alone, so a caller
 * must assign the result to Shared() before VehicleInput can read it.
 */
#include "platform/vehicles/VehicleKeyboardAxes.h"

#include "platform/core/Input.h"
#include "platform/math/Mathf.h"
#include "platform/vehicles/VehicleInput.h"

namespace busline {

VehicleKeyboardAxes& VehicleKeyboardAxes::Shared() {
  static VehicleKeyboardAxes axes;
  return axes;
}

VehicleKeyboardAxes VehicleKeyboardAxes::FromKeys(const Input& input) {
  auto held = [&](Key a, Key b) { return input.keyHeld(a) || input.keyHeld(b); };
  VehicleKeyboardAxes axes;
  // Opposite keys cancel: left and right held together give 1 - 1 = 0.
  axes.steer = (held(Key::Right, Key::D) ? 1.0f : 0.0f) - (held(Key::Left, Key::A) ? 1.0f : 0.0f);
  axes.race = (held(Key::Up, Key::W) ? 1.0f : 0.0f) - (held(Key::Down, Key::S) ? 1.0f : 0.0f);
  axes.handbrake = input.keyHeld(Key::Space) ? 1.0f : 0.0f;
  axes.reverseHeld = held(Key::LeftControl, Key::RightControl);
  return axes;
}

VehicleKeyboardAxes VehicleKeyboardAxes::FromGamepad(float stickX, float accelerate, float brake,
                                                     bool handbrakeHeld) {
  VehicleKeyboardAxes axes;
  axes.steer = Mathf::Clamp(stickX, -1.0f, 1.0f);
  // Both triggers net out on one axis, so accelerate 0.8 with brake 0.3 leaves 0.5 forward.
  axes.race = Mathf::Clamp01(accelerate) - Mathf::Clamp01(brake);
  axes.handbrake = handbrakeHeld ? 1.0f : 0.0f;
  return axes;
}

VehicleKeyboardAxes VehicleKeyboardAxes::Combine(const VehicleKeyboardAxes& a,
                                                 const VehicleKeyboardAxes& b) {
  VehicleKeyboardAxes axes;
  // Picks one source and never adds them: 0.4 and -1 give -1. A tie keeps a's value.
  axes.steer = VehicleInput::CombineAxis(a.steer, b.steer);
  axes.race = VehicleInput::CombineAxis(a.race, b.race);
  axes.handbrake = VehicleInput::CombineAxis(a.handbrake, b.handbrake);
  axes.reverseHeld = a.reverseHeld || b.reverseHeld;
  return axes;
}

}  // namespace busline
