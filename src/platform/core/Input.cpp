/*
 * Holds the keyboard and pointer state that game code reads during a frame. Press, Release,
 * SetPointer and ReleasePointer record what happens, the static GetKey functions read the engine's
 * one Input, and EndFrame clears what lasts a single frame. Held state carries over between
 * frames, while down and up marks do not. EndFrame must therefore come after the frame's readers,
 * or they would miss presses and releases. The file also translates between keys and their names.
 */
#include "platform/core/Input.h"

#include <algorithm>
#include <string>

#include "platform/core/Engine.h"

namespace busline {

namespace {

// Indexed by the value of Key, so the order here must match the enum's. A new key needs its name
// at the same position. A name too many does not compile, but one too few leaves an empty entry at
// the end without an error. Names must be lower case, because KeyFromName lowers its input before
// comparing.
constexpr std::array<std::string_view, static_cast<size_t>(Key::Count)> kNames = {"escape",
                                                                                  "return",
                                                                                  "space",
                                                                                  "tab",
                                                                                  "backspace",
                                                                                  "up",
                                                                                  "down",
                                                                                  "left",
                                                                                  "right",
                                                                                  "leftshift",
                                                                                  "rightshift",
                                                                                  "leftcontrol",
                                                                                  "rightcontrol",
                                                                                  "a",
                                                                                  "b",
                                                                                  "c",
                                                                                  "d",
                                                                                  "e",
                                                                                  "f",
                                                                                  "g",
                                                                                  "h",
                                                                                  "i",
                                                                                  "j",
                                                                                  "k",
                                                                                  "l",
                                                                                  "m",
                                                                                  "n",
                                                                                  "o",
                                                                                  "p",
                                                                                  "q",
                                                                                  "r",
                                                                                  "s",
                                                                                  "t",
                                                                                  "u",
                                                                                  "v",
                                                                                  "w",
                                                                                  "x",
                                                                                  "y",
                                                                                  "z",
                                                                                  "0",
                                                                                  "1",
                                                                                  "2",
                                                                                  "3",
                                                                                  "4",
                                                                                  "5",
                                                                                  "6",
                                                                                  "7",
                                                                                  "8",
                                                                                  "9",
                                                                                  "f1",
                                                                                  "f2",
                                                                                  "f3",
                                                                                  "f4",
                                                                                  "f5",
                                                                                  "f6",
                                                                                  "f7",
                                                                                  "f8",
                                                                                  "f9",
                                                                                  "f10",
                                                                                  "f11",
                                                                                  "f12"};

Input& State() {
  return Engine::Get().input();
}

}  // namespace

std::string_view KeyName(Key key) {
  // No range check is made: Key::Count itself is not a valid argument.
  return kNames[static_cast<size_t>(key)];
}

// Ignores case and accepts two aliases. "Enter" becomes "enter", then "return", which is entry 1
// of the table and so the key with value 1. KeyName gives back the table's name, never the alias.
std::optional<Key> KeyFromName(std::string_view name) {
  std::string lower(name);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  // The aliases are compared after lowering, so "Back" works as well as "back".
  if (lower == "back") lower = "escape";
  if (lower == "enter") lower = "return";
  for (size_t i = 0; i < kNames.size(); ++i) {
    if (kNames[i] == lower) return static_cast<Key>(i);
  }
  // An unknown name is left to the caller to deal with.
  return std::nullopt;
}

bool Input::GetKeyDown(Key key) {
  return State().keyDown(key);
}
bool Input::GetKey(Key key) {
  return State().keyHeld(key);
}
bool Input::GetKeyUp(Key key) {
  return State().keyUp(key);
}

void Input::Press(Key key) {
  // Tested before held_ is set. A repeated press of a key that is still held gives no second down
  // mark.
  if (!held_[Index(key)]) down_[Index(key)] = true;
  held_[Index(key)] = true;
}

void Input::Release(Key key) {
  // A release without a press before it leaves no up mark. A press and release within one frame
  // leave down and up both set and held false, so a quick tap is still seen by GetKeyDown and
  // GetKeyUp, though not by GetKey.
  if (held_[Index(key)]) up_[Index(key)] = true;
  held_[Index(key)] = false;
}

void Input::SetPointer(const PointerState& pointer) {
  for (PointerState& p : pointers_) {
    if (p.id == pointer.id) {
      // The record is replaced whole, flags included, so the caller must pass the down and held
      // values that readers should see from now on.
      p = pointer;
      return;
    }
  }
  pointers_.push_back(pointer);
}

// The record stays in the list with up set, so the release can be read until EndFrame. An unknown
// id, or a pointer no longer held, changes nothing.
void Input::ReleasePointer(int id) {
  for (PointerState& p : pointers_) {
    if (p.id == id && p.held) {
      p.held = false;
      p.up = true;
    }
  }
}

void Input::EndFrame() {
  // Only the one-frame marks are cleared; held_ is left alone, so a key kept down reads as held in
  // the next frame without another Press.
  down_.fill(false);
  up_.fill(false);
  // Drops released pointers, and also those that were never held, which must be set again to be
  // seen in the next frame. ReleasePointer sets up together with held false, so its up marks go
  // with the records.
  std::erase_if(pointers_, [](const PointerState& p) { return !p.held; });
  // The pointers left are still held, but their press is no longer new.
  for (PointerState& p : pointers_)
    p.down = false;
}

}  // namespace busline
