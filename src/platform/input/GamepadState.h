#pragma once

#include <bitset>
#include <cstdint>

#include "platform/math/Vector2.h"

namespace busline {

// A gamepad's buttons by their place on the usual layout (A bottom, B right, X left, Y top).
enum class PadButton : uint8_t {
  A,
  B,
  X,
  Y,
  Back,
  Start,
  LeftShoulder,
  RightShoulder,
  DpadUp,
  DpadDown,
  DpadLeft,
  DpadRight,
  Count
};

// The gamepads as one, for this frame, as plain data: the window feeds it from SDL, tests by
// hand. Buttons keep their edges like the keys of Input, so a press and release between two
// frames is still seen as both.
struct GamepadState {
  static constexpr size_t kButtons = static_cast<size_t>(PadButton::Count);
  using Buttons = std::bitset<kButtons>;

  Vector2 leftStick;       // x right, y up, each -1 .. 1; 0 and 0 inside the dead zone
  float leftTrigger = 0;   // 0 .. 1
  float rightTrigger = 0;  // 0 .. 1
  Buttons held;            // level: is down
  Buttons pressed;         // edge: went down this frame
  Buttons lifted;          // edge: went up this frame

  bool Held(PadButton b) const { return held[Index(b)]; }
  bool Down(PadButton b) const { return pressed[Index(b)]; }
  bool Up(PadButton b) const { return lifted[Index(b)]; }

  // Feeding.
  void Press(PadButton b) {
    if (!Held(b)) pressed[Index(b)] = true;
    held[Index(b)] = true;
  }
  void Release(PadButton b) {
    if (Held(b)) lifted[Index(b)] = true;
    held[Index(b)] = false;
  }
  // Clears this frame's edges.
  void EndFrame() {
    pressed.reset();
    lifted.reset();
  }

 private:
  static size_t Index(PadButton b) { return static_cast<size_t>(b); }
};

}  // namespace busline
