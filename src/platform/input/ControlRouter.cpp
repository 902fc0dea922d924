/*
 * Turns one frame's keys and pad state into shared driving and joystick axes, the back key, focus
 * moves and up to three pointers. Route runs these steps in that order, and each pointer asks for
 * its target only when its pad button goes down. held_ carries over from frame to frame which
 * pointers are down, so a release reaches Input even when the control has gone since.
 */
#include "platform/input/ControlRouter.h"

#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/UIFocus.h"
#include "platform/ui/UISystem.h"
#include "platform/ui/VirtualJoystick.h"
#include "platform/vehicles/VehicleInput.h"
#include "platform/vehicles/VehicleKeyboardAxes.h"

namespace busline {

namespace {

struct Step {
  PadButton button;
  FocusDirection direction;
};
constexpr Step kSteps[] = {{PadButton::DpadUp, FocusDirection::Up},
                           {PadButton::DpadDown, FocusDirection::Down},
                           {PadButton::DpadLeft, FocusDirection::Left},
                           {PadButton::DpadRight, FocusDirection::Right}};

template <class H>
std::optional<Vector2> CentreOf(const UISystem& ui, const H* control) {
  // A missing control and one without a screen rectangle both give nullopt, which makes the press
  // do nothing.
  if (!control) return std::nullopt;
  const std::optional<Rect> rect = ui.ScreenRectOf(control->gameObject());
  if (!rect) return std::nullopt;
  return rect->center();
}

}  // namespace

void ControlRouter::UpdateAxes(const Input& keys, const GamepadState& pad) {
  const VehicleKeyboardAxes fromKeys = VehicleKeyboardAxes::FromKeys(keys);
  const VehicleKeyboardAxes fromPad = VehicleKeyboardAxes::FromGamepad(
      pad.leftStick.x, pad.rightTrigger, pad.leftTrigger, pad.Held(kHandbrakeButton));
  VehicleKeyboardAxes::Shared() = VehicleKeyboardAxes::Combine(fromKeys, fromPad);
  // The joystick takes the stick's y, whereas the pad's race axis above comes from its triggers.
  VirtualJoystick::externalAxes = {VehicleInput::CombineAxis(fromKeys.steer, pad.leftStick.x),
                                   VehicleInput::CombineAxis(fromKeys.race, pad.leftStick.y)};
}

void ControlRouter::Route(const GamepadState& pad, Input& input, UISystem* ui) {
  UpdateAxes(input, pad);
  if (pad.Down(kBackButton)) input.Press(Key::Escape);
  // The Up edge alone is not enough: after a release and a new press between two frames both edges
  // are set and the button is down, so Escape has to stay pressed.
  if (pad.Up(kBackButton) && !pad.Held(kBackButton)) input.Release(Key::Escape);
  // Before the fingers, so the press target is looked up after the focus has moved.
  if (ui) RouteFocus(pad, *ui);
  RouteFinger(kFocusFinger, kPressButton, pad, input, [&]() -> std::optional<Vector2> {
    return ui ? CentreOf(*ui, UIFocus::Pressable(*ui)) : std::nullopt;
  });
  RouteFinger(kHoldFinger, kHoldButton, pad, input, [&]() -> std::optional<Vector2> {
    if (!ui || controls_.holdOperation.empty()) return std::nullopt;
    return CentreOf(*ui, UIFocus::FindTriggerBoundTo(*ui, controls_.holdOperation));
  });
  RouteFinger(kClickFinger, kClickButton, pad, input, [&]() -> std::optional<Vector2> {
    if (!ui || controls_.clickOperation.empty()) return std::nullopt;
    return CentreOf(*ui, UIFocus::FindButtonBoundTo(*ui, controls_.clickOperation));
  });
}

void ControlRouter::RouteFocus(const GamepadState& pad, UISystem& ui) {
  // Works on the down edge, so holding a direction moves the focus one step.
  for (const Step& s : kSteps) {
    if (pad.Down(s.button)) UIFocus::Move(ui, s.direction);
  }
}

template <class Target>
void ControlRouter::RouteFinger(Finger finger, PadButton button, const GamepadState& pad,
                                Input& input, Target&& target) {
  if (pad.Down(button)) {
    if (const std::optional<Vector2> at = target()) {
      // The position is taken once, at the press, and does not follow a control that moves.
      // Without a target held_ stays false, so the button's release sends nothing.
      input.SetPointer({kFirstPointer + static_cast<int>(finger), *at, true, true, false});
      held_[finger] = true;
    }
  }
  // After the press, so a press and release between two frames is a tap.
  if (held_[finger] && !pad.Held(button)) Lift(finger, input);
}

void ControlRouter::Lift(Finger finger, Input& input) {
  input.ReleasePointer(kFirstPointer + static_cast<int>(finger));
  held_[finger] = false;
}

// A button still down afterwards has no new down edge, so its pointer stays up until the button is
// pressed again.
void ControlRouter::ReleaseAll(Input& input) {
  for (size_t f = 0; f < kFingers; ++f) {
    if (held_[f]) Lift(static_cast<Finger>(f), input);
  }
}

}  // namespace busline
