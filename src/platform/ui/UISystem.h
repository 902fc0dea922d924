#pragma once

#include <functional>
#include <map>
#include <optional>

#include "platform/core/EngineSystem.h"
#include "platform/core/Input.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector2.h"
#include "platform/ui/Rect.h"

namespace busline {

class Button;
class EventTrigger;
class GameObject;
class Image;
class Text;

// One thing the UI pass draws, handed out by UISystem::ForEachDrawable.
struct UiDrawable {
  const GameObject* object = nullptr;  // the element's object
  const Image* image = nullptr;        // set for an Image; one of image, text and focusRing is set
  const Text* text = nullptr;          // set for a Text
  bool focusRing = false;              // the highlight around the focused control (`rect`)
  Rect rect;                           // screen pixels, y up
  float alpha = 1;                     // product of the enclosing CanvasGroups' alphas, (0, 1]
  float scale = 1;                     // screen pixels per reference pixel (Text::fontSize)
  bool pressed = false;                // an Image whose Button or EventTrigger a finger holds
};

// The UI's engine system: screen size, pointer routing and the queries that automation scripts
// and the renderer use. PlatformSystems makes it and adds it; it must outlive its registration.
//
// Order: canvases as Canvas describes; within a canvas, depth-first in file order (a parent
// before its children, children in order). Drawn in that order, so later is on top.
//
// Touches, per pointer, in ProcessInput (after the fixed steps, before Update):
// - An element takes touches when it is active in the hierarchy, under a Canvas, has an enabled
//   Image with raycastTarget or an enabled Text with raycastTarget, and no enabled CanvasGroup on
//   it or above it has blocksRaycasts off. The hit at a point is the topmost such element whose
//   rect contains it; what lies behind gets nothing, so a full-screen Image takes every touch.
// - On down, the hit's click goes to the hit or its nearest ancestor with an enabled Button, and
//   its down to the nearest with an enabled EventTrigger (onPointerDown). Each is independent.
// - While held, a frame in which the pointer moved sends onDrag (delta since the last event) to
//   that EventTrigger. A move and a release in one frame give the drag first.
// - On up, that EventTrigger gets onPointerUp wherever the pointer is; then the pressed Button
//   clicks if the hit at the release point routes to it again and it is interactable (its own
//   flag and its CanvasGroups'). A non-interactable Button still takes the touch.
// - Down and up in one frame are a tap; a pointer reported no longer held counts as released.
//   A new down of an id that is still pressed first ends the old press: onPointerUp, no click.
// - Focus (a gamepad's, moved by UIFocus): one Button may be focused; the UI pass draws a ring
//   around it while a tap would reach it (IsTappable), so not while a dialog covers it. The
//   focus is a weak handle: a destroyed button loses it.
// - While the modal blocker returns true no touch reaches any element: downs are ignored (a
//   pointer that went down then stays ignored until released), and presses held when it turns on
//   are cancelled (their EventTriggers get onPointerUp at once so a held control lets go; no
//   click follows).
class UISystem final : public EngineSystem {
 public:
  UISystem() = default;

  // The screen in pixels (1920x1080 until set). A size below 1 (a minimised window) is ignored.
  void SetScreenSize(int width, int height);
  Vector2 screenSize() const { return screen_; }
  // Screen pixels per reference pixel: min(width / 1920, height / 1080).
  float scaleFactor() const;
  // While `blocker` returns true (a full-screen ad shows) no touch reaches any element; null
  // removes it.
  void SetModalBlocker(std::function<bool()> blocker) { blocker_ = std::move(blocker); }
  bool blocked() const { return blocker_ && blocker_(); }

  void ProcessInput() override;

  // Queries, for automation scripts and tools.
  // The object's rect in screen pixels, active or not; nullopt when no Canvas is above it.
  std::optional<Rect> ScreenRectOf(const GameObject& object) const;
  // Active in the hierarchy, under a Canvas, not hidden by a CanvasGroup alpha of 0, and its rect
  // is not empty. It may lie off screen or behind another element.
  bool IsVisible(const GameObject& object) const;
  // The element that would take a touch at the point (see above); null for none or while the
  // modal blocker is on.
  GameObject* HitTest(Vector2 screenPoint) const;
  // A tap at the centre of the control's object would reach it (its click, or its onPointerDown):
  // it is active and enabled (a Button also interactable), its object is visible with the centre
  // on the screen, and the hit there routes to it. False while the modal blocker is on.
  bool IsTappable(const Button& button) const;
  bool IsTappable(const EventTrigger& trigger) const;
  // Visits every object active in the hierarchy under a canvas, in draw order. The visitor must
  // not change the object tree.
  void ForEachElement(const std::function<void(GameObject&)>& visit) const;
  // A movement in reference pixels (a scripted drag) as screen pixels.
  Vector2 ReferenceToScreen(Vector2 delta) const { return delta * scaleFactor(); }

  // Visits every enabled Image and Text of active objects under canvases, in draw order
  // (components in their order on an object), skipping those whose CanvasGroups' alpha is 0;
  // then the focus ring, when FocusRect has one. The visitor must not change the object tree.
  void ForEachDrawable(const std::function<void(const UiDrawable&)>& visit) const;

  // The focused control; null clears the focus.
  void SetFocus(Button* button);
  // The focused button while it exists, whether it can be seen or not; null for none.
  Button* focus() const { return focus_.Peek(); }
  // The focused button's rect while a tap would reach it (IsTappable); nullopt otherwise.
  std::optional<Rect> FocusRect() const;

  // The screen size of the running engine's UISystem; the reference size without one.
  static Vector2 CurrentScreenSize();

 private:
  struct Press {
    Ref<Button> button;         // gets the click; may be empty
    Ref<EventTrigger> trigger;  // gets drag and up; may be empty
    Vector2 pressPosition;      // screen pixels
    Vector2 lastPosition;       // of the last event sent
  };
  GameObject* Hit(Vector2 point) const;       // ignores the blocker
  bool Held(const GameObject& object) const;  // a press holds its Button or EventTrigger
  void Route(const PointerState& pointer);
  void BeginPress(const PointerState& pointer);
  void EndPress(int id, Vector2 position, bool mayClick);
  void CancelPresses();

  template <class H>
  bool TapReaches(const H& handler) const;

  Vector2 screen_{1920, 1080};     // pixels
  std::function<bool()> blocker_;  // null: never blocked
  std::map<int, Press> presses_;   // by pointer id, while held
  Ref<Button> focus_;              // the focused control; empty: none
};

}  // namespace busline
