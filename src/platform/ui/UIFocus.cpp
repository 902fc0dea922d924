/*
 * Moves a button focus by direction and finds controls by the operation they bind, walking the
 * elements the UISystem supplies. Move and Pressable gather the tappable buttons afresh, choose
 * one by geometry and store it in the UISystem, which keeps the focus between calls. A chosen
 * index is meaningful only for the candidate list it was picked from.
 */
#include "platform/ui/UIFocus.h"

#include <cmath>
#include <limits>

#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/UISystem.h"

namespace busline {

namespace {

constexpr float kAhead = 0.5f;  // pixels: a centre must lie this far ahead to count as ahead

Vector2 Unit(FocusDirection direction) {
  switch (direction) {
    case FocusDirection::Up:
      return {0, 1};
    case FocusDirection::Down:
      return {0, -1};
    case FocusDirection::Left:
      return {-1, 0};
    case FocusDirection::Right:
      break;
  }
  return {1, 0};
}

bool Binds(const std::vector<Binding>& bindings, std::string_view operation) {
  for (const Binding& b : bindings) {
    if (b.operation == operation) return true;
  }
  return false;
}

// The first enabled component H on an object that a tap reaches and that binds `operation`.
template <class H, class List>
H* FindBound(const UISystem& ui, std::string_view operation, List H::*list) {
  H* found = nullptr;
  ui.ForEachElement([&](GameObject& o) {
    // The return below leaves only the lambda and the walk goes on, so this test keeps a later
    // match from replacing the first.
    if (found) return;
    for (H* h : o.GetComponents<H>()) {
      if (Binds(h->*list, operation) && ui.IsTappable(*h)) {
        found = h;
        return;
      }
    }
  });
  return found;
}

}  // namespace

std::vector<FocusCandidate> UIFocus::Candidates(const UISystem& ui) {
  std::vector<FocusCandidate> out;
  ui.ForEachElement([&](GameObject& o) {
    for (Button* b : o.GetComponents<Button>()) {
      // A tappable button is taken to have a screen rect, so the optional is read without a test.
      if (ui.IsTappable(*b)) out.push_back({b, *ui.ScreenRectOf(o)});
    }
  });
  return out;
}

std::optional<size_t> UIFocus::Nearest(const std::vector<FocusCandidate>& candidates, Rect from,
                                       FocusDirection direction) {
  const Vector2 unit = Unit(direction);
  const Vector2 origin = from.center();
  std::optional<size_t> best;
  float bestScore = std::numeric_limits<float>::infinity();
  for (size_t i = 0; i < candidates.size(); ++i) {
    const Vector2 to = candidates[i].rect.center() - origin;
    const float ahead = to.x * unit.x + to.y * unit.y;
    // This also drops the focused button itself, whose centre is 0 ahead of its own.
    if (ahead < kAhead) continue;
    // Moving Right, a centre offset by (30, -40) is 30 ahead and 40 sideways.
    const float sideways = std::fabs(to.x * unit.y - to.y * unit.x);
    const float score = ahead + kSidewaysWeight * sideways;
    // The strict comparison leaves a tie with the earlier candidate.
    if (score < bestScore) {
      bestScore = score;
      best = i;
    }
  }
  return best;
}

std::optional<size_t> UIFocus::First(const std::vector<FocusCandidate>& candidates) {
  std::optional<size_t> best;
  for (size_t i = 0; i < candidates.size(); ++i) {
    if (!best) {
      best = i;
      continue;
    }
    const Rect& r = candidates[i].rect;
    const Rect& b = candidates[*best].rect;
    const float top = r.y + r.height, bestTop = b.y + b.height;
    // Top edges are compared, not centres: y 100 with height 50 reaches 150 and beats y 120 with
    // height 20. Equal tops go to the leftmost, and a full tie to the earlier one.
    if (top > bestTop || (top == bestTop && r.x < b.x)) best = i;
  }
  return best;
}

Button* UIFocus::Move(UISystem& ui, FocusDirection direction) {
  const std::vector<FocusCandidate> candidates = Candidates(ui);
  const Button* focused = ui.focus();
  std::optional<size_t> next;
  if (const std::optional<Rect> from =
          focused ? ui.ScreenRectOf(focused->gameObject()) : std::nullopt) {
    next = Nearest(candidates, *from, direction);
  }
  // A focus that can no longer be pressed (its dialog closed) gives way rather than strand it.
  if (!next && !(focused && ui.IsTappable(*focused))) next = First(candidates);
  // When nothing lies that way and the focus is still tappable, next is empty and the focus stays
  // put.
  if (next) ui.SetFocus(candidates[*next].button);
  return ui.focus();
}

// Returns a button only if the focus was already tappable. Otherwise the call just places the
// focus and returns null, so it takes another call to get the button.
Button* UIFocus::Pressable(UISystem& ui) {
  if (Button* focused = ui.focus(); focused && ui.IsTappable(*focused)) return focused;
  const std::vector<FocusCandidate> candidates = Candidates(ui);
  const std::optional<size_t> first = First(candidates);
  // With no candidates this clears the focus, so an untappable button does not keep it.
  ui.SetFocus(first ? candidates[*first].button : nullptr);
  return nullptr;
}

Button* UIFocus::FindButtonBoundTo(const UISystem& ui, std::string_view operation) {
  return FindBound<Button>(ui, operation, &Button::onClick);
}

EventTrigger* UIFocus::FindTriggerBoundTo(const UISystem& ui, std::string_view operation) {
  // Only the press list is searched; an operation bound solely to drag or release is not found.
  return FindBound<EventTrigger>(ui, operation, &EventTrigger::onPointerDown);
}

}  // namespace busline
