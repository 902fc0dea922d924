#pragma once

namespace busline {

class Input;

// The keyboard's (and a gamepad's) share of the driving inputs, as plain data. The keyboard feeds
// the same two
// channels as the touch controls, a race axis (throttle and brake in one) and a steer axis, and
// never replaces them: whoever owns the keyboard (the window) writes these axes every frame; the
// base VehicleInput drives from them alone, and an input with touch controls of its own combines
// each channel with VehicleInput::CombineAxis, where the larger deflection wins, so a held key
// adds to the touch controls and an idle keyboard (all 0) leaves them as they are.
struct VehicleKeyboardAxes {
  float steer = 0;           // -1 full left .. 1 full right
  float race = 0;            // -1 back (brake, then reverse) .. 1 forward
  float handbrake = 0;       // 0 .. 1
  bool reverseHeld = false;  // the reverse key is held: back drives backwards at once

  // The run-wide axes the inputs read (all 0 until someone writes them).
  static VehicleKeyboardAxes& Shared();
  // The axes as the usual keys give them: arrows or WASD, space for the handbrake, either control
  // key for reverse.
  static VehicleKeyboardAxes FromKeys(const Input& input);
  // The axes as a gamepad gives them: the left stick's x steers (-1 .. 1), the accelerator trigger
  // (0 .. 1) drives forward and the brake trigger (0 .. 1) back, in one race axis.
  static VehicleKeyboardAxes FromGamepad(float stickX, float accelerate, float brake,
                                         bool handbrakeHeld);
  // Two sources at once (the keys and a gamepad): each axis the larger deflection
  // (VehicleInput::CombineAxis); reverse while either holds it.
  static VehicleKeyboardAxes Combine(const VehicleKeyboardAxes& a, const VehicleKeyboardAxes& b);
};

}  // namespace busline
