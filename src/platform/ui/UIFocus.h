#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/ui/Rect.h"

namespace busline {

class Button;
class EventTrigger;
class UISystem;

enum class FocusDirection : uint8_t { Up, Down, Left, Right };

// A control the focus may land on, with its rect in screen pixels.
struct FocusCandidate {
  Button* button = nullptr;
  Rect rect;
};

// Moves a gamepad's focus over the current screen's buttons, and finds the controls a gamepad
// button stands in for. The focus itself lives in UISystem (UISystem::SetFocus), so the UI pass
// can draw it; a press of the focused control is a pointer at its centre, so it goes through the
// same routing as a tap (the caller feeds that pointer; see ControlRouter).
//
// Candidates: every Button that UISystem::IsTappable (active, enabled, interactable, visible, and
// a tap at its centre reaches it), in draw order. Buttons covered by a panel that takes touches,
// hidden by a CanvasGroup or switched off are never focused.
//
// A move goes from the focused rect's centre (the last focus, even if it has just been hidden)
// to the candidate whose centre lies ahead in the direction with the lowest distance ahead plus
// twice the distance sideways; nothing ahead keeps the focus. Without a focus, or when nothing
// lies ahead of a focus that can no longer be pressed, a move takes the first candidate in
// reading order (topmost top edge, then leftmost).
class UIFocus {
 public:
  static constexpr float kSidewaysWeight = 2;  // sideways pixels cost twice those ahead

  static std::vector<FocusCandidate> Candidates(const UISystem& ui);
  // The index of the best candidate from `from` in `direction`; nullopt when none lies ahead.
  static std::optional<size_t> Nearest(const std::vector<FocusCandidate>& candidates, Rect from,
                                       FocusDirection direction);
  // The first candidate in reading order; nullopt for none.
  static std::optional<size_t> First(const std::vector<FocusCandidate>& candidates);

  // Moves the UI's focus one step; returns the focused button (null: nothing to focus).
  static Button* Move(UISystem& ui, FocusDirection direction);
  // The focused button if it may be pressed now; otherwise focuses the first candidate (so the
  // player sees what a press would take) and returns null.
  static Button* Pressable(UISystem& ui);

  // The first control a tap reaches whose click (Button) or pointer down (EventTrigger) runs a
  // binding of `operation`, in draw order; null for none. Finds a screen's control by what the
  // scene binds to it, so a gamepad button acts through that control.
  static Button* FindButtonBoundTo(const UISystem& ui, std::string_view operation);
  static EventTrigger* FindTriggerBoundTo(const UISystem& ui, std::string_view operation);
};

}  // namespace busline
