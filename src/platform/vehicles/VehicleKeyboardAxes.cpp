#include "platform/vehicles/VehicleKeyboardAxes.h"

#include "platform/core/Input.h"

namespace busline {

VehicleKeyboardAxes& VehicleKeyboardAxes::Shared() {
  static VehicleKeyboardAxes axes;
  return axes;
}

VehicleKeyboardAxes VehicleKeyboardAxes::FromKeys(const Input& input) {
  auto held = [&](Key a, Key b) { return input.keyHeld(a) || input.keyHeld(b); };
  VehicleKeyboardAxes axes;
  axes.steer = (held(Key::Right, Key::D) ? 1.0f : 0.0f) - (held(Key::Left, Key::A) ? 1.0f : 0.0f);
  axes.race = (held(Key::Up, Key::W) ? 1.0f : 0.0f) - (held(Key::Down, Key::S) ? 1.0f : 0.0f);
  axes.handbrake = input.keyHeld(Key::Space) ? 1.0f : 0.0f;
  axes.reverseHeld = held(Key::LeftControl, Key::RightControl);
  return axes;
}

}  // namespace busline
