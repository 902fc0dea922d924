#pragma once

#include <map>
#include <optional>
#include <string>

#include <SDL_events.h>
#include <SDL_gamecontroller.h>

#include "platform/input/GamepadState.h"

namespace busline {

// SDL's game controllers as one GamepadState. Controllers come and go at any time: each one
// SDL reports is opened and named in the log ("gamepad: connected NAME"), and closed and named
// again when it goes ("gamepad: disconnected NAME"); the buttons it held are let go. With
// several, a button is held while any holds it and each axis takes the largest deflection.
// Buttons come from SDL's events (no press is lost between frames), the sticks and triggers are
// read at Poll. Main thread only.
class SdlGamepad {
 public:
  static constexpr float kStickDeadZone = 0.2f;     // of full deflection; the rest is rescaled
  static constexpr float kTriggerDeadZone = 0.05f;  // of full travel

  SdlGamepad() = default;
  ~SdlGamepad();
  SdlGamepad(const SdlGamepad&) = delete;
  SdlGamepad& operator=(const SdlGamepad&) = delete;

  // Starts SDL's game-controller subsystem; the controllers already plugged in then arrive as
  // events. False, with a log line, when SDL refuses: the game goes on without a gamepad.
  bool Open();
  // Handles a controller event (added, removed, button); false for any other event.
  bool HandleEvent(const SDL_Event& event);
  // This frame's state: the buttons since the last EndFrame, the axes as they are now.
  const GamepadState& Poll();
  // Clears the buttons' edges; once a frame, after the frame has used them.
  void EndFrame() { state_.EndFrame(); }
  size_t connected() const { return pads_.size(); }

  static std::optional<PadButton> ButtonFromSdl(Uint8 button);
  // An axis value of SDL (-32768 .. 32767) as -1 .. 1.
  static float AxisFromSdl(Sint16 value);

 private:
  struct Pad {
    SDL_GameController* controller = nullptr;
    std::string name;
    GamepadState::Buttons held;  // what this controller holds
  };
  void Add(int deviceIndex);
  void Remove(SDL_JoystickID id);
  void SetButton(SDL_JoystickID id, Uint8 button, bool down);
  void Merge();  // the held buttons of every pad into state_, with edges

  bool open_ = false;                   // the subsystem is ours to quit
  std::map<SDL_JoystickID, Pad> pads_;  // by SDL's instance id
  GamepadState state_;
};

}  // namespace busline
