#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/math/Vector2.h"

namespace busline {

// Keys the game and the runners know. `Escape` is also the device's back key.
enum class Key : uint8_t {
  Escape,
  Return,
  Space,
  Tab,
  Backspace,
  Up,
  Down,
  Left,
  Right,
  LeftShift,
  RightShift,
  LeftControl,
  RightControl,
  A,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  Num0,
  Num1,
  Num2,
  Num3,
  Num4,
  Num5,
  Num6,
  Num7,
  Num8,
  Num9,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  Count
};

// Lower-case names: "escape", "return", "space", "up", "a", "0", "f1", ...
std::string_view KeyName(Key key);
std::optional<Key> KeyFromName(std::string_view name);

// What a pointer handler receives. Positions are in screen pixels, y up, origin bottom-left.
struct PointerEventData {
  int pointerId = 0;      // 0 for the mouse or first touch
  Vector2 position;       // where the pointer is now
  Vector2 pressPosition;  // where it went down
  Vector2 delta;          // movement since the last event
  bool operator==(const PointerEventData&) const = default;
};

// One pointer (mouse or touch) as the runner reports it for this frame.
struct PointerState {
  int id = 0;
  Vector2 position;   // screen pixels, y up
  bool down = false;  // went down this frame
  bool held = false;  // is down
  bool up = false;    // went up this frame
};

// Input as data: the runner (window or script) feeds it before a frame, the game reads it.
class Input {
 public:
  static bool GetKeyDown(Key key);  // went down this frame
  static bool GetKey(Key key);      // is held
  static bool GetKeyUp(Key key);    // went up this frame

  // Feeding, by the runners.
  void Press(Key key);
  void Release(Key key);
  void SetPointer(const PointerState& pointer);  // replaces the pointer of that id
  void ReleasePointer(int id);
  const std::vector<PointerState>& pointers() const { return pointers_; }
  bool keyDown(Key key) const { return down_[Index(key)]; }
  bool keyHeld(Key key) const { return held_[Index(key)]; }
  bool keyUp(Key key) const { return up_[Index(key)]; }
  // Clears this frame's edges; pointers that went up are forgotten.
  void EndFrame();

 private:
  static size_t Index(Key key) { return static_cast<size_t>(key); }
  static constexpr size_t kKeys = static_cast<size_t>(Key::Count);
  std::array<bool, kKeys> down_{};      // edge: pressed this frame
  std::array<bool, kKeys> held_{};      // level: currently held
  std::array<bool, kKeys> up_{};        // edge: released this frame
  std::vector<PointerState> pointers_;  // active pointers and those released this frame
};

}  // namespace busline
