/*
 * Merges the opened SDL controllers into one GamepadState. Button events change the held set of
 * their own pad, and Merge folds the sets into state_, which raises the edges; sticks and triggers
 * are read from SDL in Poll instead. pads_ owns the controller handles from Add until Remove or
 * the destructor. Open has to succeed first for controller events to arrive, and edges pile up
 * until EndFrame clears them.
 */
#include "platform/input/SdlGamepad.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/vehicles/VehicleInput.h"

namespace busline {

namespace {

// Values under the dead zone become 0 and the rest is passed on without rescaling, so a trigger's
// first non-zero value is about 0.05.
float Trigger(SDL_GameController* c, SDL_GameControllerAxis axis) {
  const float v = SdlGamepad::AxisFromSdl(SDL_GameControllerGetAxis(c, axis));
  return v < SdlGamepad::kTriggerDeadZone ? 0.0f : v;
}

// A radial dead zone, the rest rescaled to the full range, so a slight push is still slight.
Vector2 Stick(SDL_GameController* c) {
  // SDL's stick y grows downwards, so it is negated to make up positive.
  Vector2 v{SdlGamepad::AxisFromSdl(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTX)),
            -SdlGamepad::AxisFromSdl(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTY))};
  // With a dead zone of 0.2, a magnitude of 0.6 becomes (0.6 - 0.2) / 0.8 = 0.5 in the same
  // direction. A diagonal can exceed 1 and is capped. The early return also keeps the division by
  // m away from zero.
  const float m = v.magnitude();
  if (m < SdlGamepad::kStickDeadZone) return Vector2::zero();
  const float scaled =
      std::min(1.0f, (m - SdlGamepad::kStickDeadZone) / (1.0f - SdlGamepad::kStickDeadZone));
  return v * (scaled / m);
}

}  // namespace

// The controllers are closed while the subsystem still runs. It is quit only after a successful
// Open, because SDL counts its starts and stops.
SdlGamepad::~SdlGamepad() {
  for (auto& [id, pad] : pads_)
    SDL_GameControllerClose(pad.controller);
  if (open_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool SdlGamepad::Open() {
  if (open_) return true;
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    Log::Write(std::string("gamepad: none can be used: ") + SDL_GetError());
    return false;
  }
  open_ = true;
  return true;
}

std::optional<PadButton> SdlGamepad::ButtonFromSdl(Uint8 button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
      return PadButton::A;
    case SDL_CONTROLLER_BUTTON_B:
      return PadButton::B;
    case SDL_CONTROLLER_BUTTON_X:
      return PadButton::X;
    case SDL_CONTROLLER_BUTTON_Y:
      return PadButton::Y;
    case SDL_CONTROLLER_BUTTON_BACK:
      return PadButton::Back;
    case SDL_CONTROLLER_BUTTON_START:
      return PadButton::Start;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
      return PadButton::LeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
      return PadButton::RightShoulder;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return PadButton::DpadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return PadButton::DpadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return PadButton::DpadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return PadButton::DpadRight;
    default:
      return std::nullopt;
  }
}

// The negative side has one step more: -32768 / 32767 falls just below -1 and is clamped, while
// 32767 gives exactly 1.
float SdlGamepad::AxisFromSdl(Sint16 value) {
  return std::max(-1.0f, static_cast<float>(value) / 32767.0f);
}

bool SdlGamepad::HandleEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED:
      Add(e.cdevice.which);
      return true;
    case SDL_CONTROLLERDEVICEREMOVED:
      Remove(e.cdevice.which);
      return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      SetButton(e.cbutton.which, e.cbutton.button, e.type == SDL_CONTROLLERBUTTONDOWN);
      return true;
    case SDL_CONTROLLERDEVICEREMAPPED:
    case SDL_CONTROLLERAXISMOTION:
      return true;  // the axes are read at Poll
    default:
      return false;
  }
}

// The added event carries a device index, unlike the other controller events, which carry an
// instance id. A controller already in pads_ is skipped, so it is not opened twice.
void SdlGamepad::Add(int deviceIndex) {
  if (pads_.count(SDL_JoystickGetDeviceInstanceID(deviceIndex))) return;
  SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
  if (!c) {
    Log::Write(std::string("gamepad: cannot open a controller: ") + SDL_GetError());
    return;
  }
  // Keyed by instance id, since the button and removal events look the pad up by it and a device
  // index can change as controllers come and go.
  const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
  const char* name = SDL_GameControllerName(c);
  Pad& pad = pads_[id];
  pad.controller = c;
  pad.name = name && *name ? name : "an unnamed controller";
  Log::Write("gamepad: connected " + pad.name);
}

void SdlGamepad::Remove(SDL_JoystickID id) {
  auto it = pads_.find(id);
  if (it == pads_.end()) return;
  Log::Write("gamepad: disconnected " + it->second.name);
  SDL_GameControllerClose(it->second.controller);
  pads_.erase(it);
  // After the erase, so that buttons only this controller held get their lifted edge.
  Merge();
}

void SdlGamepad::SetButton(SDL_JoystickID id, Uint8 button, bool down) {
  auto it = pads_.find(id);
  const std::optional<PadButton> b = ButtonFromSdl(button);
  // Events of a controller that was not opened, or of a button without a PadButton, change
  // nothing.
  if (it == pads_.end() || !b) return;
  it->second.held[static_cast<size_t>(*b)] = down;
  Merge();
}

// Can run over every button each time, as Press and Release record an edge only on a change. If
// two pads hold A and one lets go, A stays in the union and no lifted edge appears.
void SdlGamepad::Merge() {
  GamepadState::Buttons any;
  for (const auto& [id, pad] : pads_)
    any |= pad.held;
  for (size_t i = 0; i < GamepadState::kButtons; ++i) {
    const auto b = static_cast<PadButton>(i);
    if (any[i]) {
      state_.Press(b);
    } else {
      state_.Release(b);
    }
  }
}

const GamepadState& SdlGamepad::Poll() {
  // Starts from zero because state_ still has the last Poll's axes: a stick that has returned, or
  // a pad that has gone, would otherwise keep its old deflection.
  state_.leftStick = Vector2::zero();
  state_.leftTrigger = state_.rightTrigger = 0;
  for (const auto& [id, pad] : pads_) {
    const Vector2 stick = Stick(pad.controller);
    state_.leftStick = {VehicleInput::CombineAxis(state_.leftStick.x, stick.x),
                        VehicleInput::CombineAxis(state_.leftStick.y, stick.y)};
    state_.leftTrigger =
        std::max(state_.leftTrigger, Trigger(pad.controller, SDL_CONTROLLER_AXIS_TRIGGERLEFT));
    state_.rightTrigger =
        std::max(state_.rightTrigger, Trigger(pad.controller, SDL_CONTROLLER_AXIS_TRIGGERRIGHT));
  }
  return state_;
}

}  // namespace busline
