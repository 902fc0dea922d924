#pragma once

#include <map>
#include <optional>

#include <SDL_events.h>

#include "platform/core/Input.h"
#include "platform/input/ControlRouter.h"
#include "platform/input/SdlGamepad.h"

namespace busline {

class UISystem;

// Turns SDL's events into the engine's Input: keys by their layout's meaning (escape and the
// device's back key are Key::Escape), the mouse as pointer 0 while a button is held, each
// finger as a pointer of its own (the lowest id free at its touch-down, never the held mouse's).
// Positions become screen pixels with y up. Touch events SDL copies into mouse events are
// ignored, so a finger is never counted twice. Game controllers (SdlGamepad, once
// OpenGamepads) and the held keys reach the game through ControlRouter in BeforeFrame. Main
// thread only.
class SdlInput {
 public:
  // The window in points (mouse coordinates) and its drawable in pixels (the UI's screen).
  void SetWindowGeometry(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight);

  // Feeds one event into `input`; false when it is not an input event this class handles.
  bool HandleEvent(const SDL_Event& event, Input& input);
  // Lets go of every held key and pointer, the gamepad's included (the window lost the focus: no
  // key stays stuck).
  void ReleaseAll(Input& input);
  // Starts taking game controllers, their presses acting on `controls`; false (logged) when SDL
  // has none to offer.
  bool OpenGamepads(PadControls controls);
  // Once a frame, after the events and before the frame runs: the keys' and the gamepad's axes
  // and presses through ControlRouter::Route (`ui` null: no focus or control presses).
  void BeforeFrame(Input& input, UISystem* ui);

  static std::optional<Key> KeyFromSdl(SDL_Keycode key);

 private:
  Vector2 FromWindow(float x, float y) const;  // points, y down -> pixels, y up
  Vector2 FromTouch(float x, float y) const;   // 0..1, y down -> pixels, y up
  void Move(Input& input, int id, Vector2 position);
  int FreeTouchId() const;

  int windowWidth_ = 1, windowHeight_ = 1, pixelWidth_ = 1, pixelHeight_ = 1;
  bool mouseHeld_ = false;
  int mouseButtons_ = 0;                 // held buttons, as SDL_BUTTON masks
  std::map<SDL_FingerID, int> fingers_;  // held fingers -> pointer id
  SdlGamepad gamepad_;                   // the controllers plugged in
  ControlRouter router_;                 // the keys and the gamepad into the game's controls
};

}  // namespace busline
