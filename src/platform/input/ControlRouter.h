#pragma once

#include <array>
#include <optional>
#include <string>

#include "platform/input/GamepadState.h"
#include "platform/math/Vector2.h"

namespace busline {

class Input;
class UISystem;

// What the scenes bind to the controls that gamepad buttons stand in for, by operation name, so
// the platform finds them without knowing the game: the hold button holds the control whose
// EventTrigger's onPointerDown runs `holdOperation` (a boost pedal), the view button taps the
// Button whose onClick runs `clickOperation` (a camera button). Empty: that button does nothing.
struct PadControls {
  std::string holdOperation;   // an onPointerDown operation
  std::string clickOperation;  // an onClick operation
};

// Routes the keys and a gamepad into what the game already listens to, never around it. Once a
// frame, before the frame runs (Route):
// - Driving: VehicleKeyboardAxes::Shared() from the keys and the pad together (each axis the
//   larger deflection): left stick x steers, the right trigger accelerates and the left trigger
//   brakes through the race axis, X is the handbrake.
// - On foot: VirtualJoystick::externalAxes from the arrows or WASD and the left stick, so the
//   on-screen stick reads them as a drag.
// - B is the back key (Key::Escape) while held.
// - The d-pad moves the UI focus (UIFocus::Move); A presses the focused button.
// - The right shoulder holds the PadControls hold control; Y taps the click control.
// Presses are pointers at the control's centre, fed to Input like a finger's: down when the pad
// button goes down, released when it goes up, so UISystem routes them as a touch (a click on
// release over the control, an EventTrigger's down and up). Pointer ids kFirstPointer and on are
// the pad's; the mouse and fingers use the lowest free ids, far below.
class ControlRouter {
 public:
  static constexpr int kFirstPointer = 64;
  static constexpr PadButton kPressButton = PadButton::A;
  static constexpr PadButton kBackButton = PadButton::B;
  static constexpr PadButton kHandbrakeButton = PadButton::X;
  static constexpr PadButton kClickButton = PadButton::Y;
  static constexpr PadButton kHoldButton = PadButton::RightShoulder;

  void SetControls(PadControls controls) { controls_ = std::move(controls); }

  // Writes the driving axes and the joystick's external axes from the held keys and the pad.
  static void UpdateAxes(const Input& keys, const GamepadState& pad);
  // All of the above for one frame; `ui` null: no focus and no control presses. The pad's edges
  // are read, not cleared.
  void Route(const GamepadState& pad, Input& input, UISystem* ui);
  // Lets go of every pointer the pad holds (the window lost the focus).
  void ReleaseAll(Input& input);

 private:
  enum Finger : size_t { kFocusFinger, kHoldFinger, kClickFinger, kFingers };
  void RouteFocus(const GamepadState& pad, UISystem& ui);
  // Presses the finger at target() when `button` goes down (nothing for nullopt), and lets go
  // once `button` is up; target() is only asked on the press.
  template <class Target>
  void RouteFinger(Finger finger, PadButton button, const GamepadState& pad, Input& input,
                   Target&& target);
  void Lift(Finger finger, Input& input);

  PadControls controls_;
  std::array<bool, kFingers> held_{};  // the pad holds that finger's pointer down
};

}  // namespace busline
