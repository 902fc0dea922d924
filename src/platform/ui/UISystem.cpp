/*
 * Routes pointers to Buttons and EventTriggers and lists what to draw, both from the same tree
 * walk in draw order. Hit keeps the last match of that walk, so the element drawn on top is the
 * one a touch meets. ProcessInput passes each pointer to Route, which opens, drags and ends
 * entries in presses_; the tappable queries reuse the same hit and ancestor search, so they agree
 * with the routing. Rects are not cached: a walk lays the tree out again from screen_.
 */
#include "platform/ui/UISystem.h"

#include <algorithm>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UILayout_internal.h"

namespace busline {

namespace {

using ui_internal::GroupState;

// An element met by the walk, with its rect and the CanvasGroups above and on it.
struct Node {
  GameObject* object;
  Rect rect;
  GroupState groups;
};

struct RootCanvas {
  GameObject* object;
  int sortingOrder;
  int sceneRank;  // 0 active scene, 1 run-wide scene: the run-wide one is on top at equal order
};

void CollectCanvases(GameObject& o, int sceneRank, std::vector<RootCanvas>& out) {
  // Stops the descent, so an inactive parent takes its whole subtree out of drawing and touches.
  if (o.destroyed() || !o.activeInHierarchy()) return;
  if (const Canvas* c = o.GetComponent<Canvas>()) {
    out.push_back({&o, c->sortingOrder, sceneRank});
    return;  // a nested canvas belongs to this tree
  }
  for (size_t i = 0; i < o.childCount(); ++i)
    CollectCanvases(*o.child(i), sceneRank, out);
}

std::vector<RootCanvas> CanvasesInOrder(Engine& engine) {
  std::vector<RootCanvas> out;
  if (const Scene* s = engine.activeScene()) {
    for (size_t i = 0; i < s->rootCount(); ++i)
      CollectCanvases(*s->root(i), 0, out);
  }
  const Scene& runWide = engine.runWideScene();
  for (size_t i = 0; i < runWide.rootCount(); ++i)
    CollectCanvases(*runWide.root(i), 1, out);
  // Equal order and rank keep the sequence in which the canvases were collected, hence the stable
  // sort. With orders 5 (run-wide), 5 (active scene) and 4 (run-wide), the result is 4, then the
  // active scene's 5, then the run-wide 5 on top.
  std::stable_sort(out.begin(), out.end(), [](const RootCanvas& a, const RootCanvas& b) {
    return a.sortingOrder != b.sortingOrder ? a.sortingOrder < b.sortingOrder
                                            : a.sceneRank < b.sceneRank;
  });
  return out;
}

// `groups` is taken by value: each object folds its own CanvasGroups into a copy, so they reach
// its children but not its siblings.
template <class F>
void WalkTree(GameObject& o, const Rect& parentRect, GroupState groups, Vector2 screen, float scale,
              F& visit) {
  if (o.destroyed() || !o.activeInHierarchy()) return;
  Rect rect = parentRect;
  if (o.GetComponent<Canvas>()) {
    // A nested canvas starts again from the whole screen, which matches LayoutOf, where the climb
    // ends at the nearest Canvas.
    rect = {0, 0, screen.x, screen.y};
  } else if (const auto* rt = o.GetComponent<RectTransform>()) {
    rect = rt->LayoutIn(parentRect, scale);
  }
  ui_internal::ApplyGroups(o, groups);
  visit(Node{&o, rect, groups});
  for (size_t i = 0; i < o.childCount(); ++i)
    WalkTree(*o.child(i), rect, groups, screen, scale, visit);
}

// Visits every active element under a canvas in draw order. The visitor must not change the tree.
template <class F>
void Walk(Vector2 screen, F&& visit) {
  Engine* engine = Engine::TryGet();
  if (!engine) return;
  const float scale = Canvas::ScaleFactor(screen);
  const Rect whole{0, 0, screen.x, screen.y};
  for (const RootCanvas& c : CanvasesInOrder(*engine)) {
    // Groups above the root canvas count as well. Its own are left out here because WalkTree folds
    // them in; taking them twice would turn an alpha of 0.5 into 0.25.
    WalkTree(*c.object, whole, ui_internal::GroupsOf(*c.object, false), screen, scale, visit);
  }
}

bool TakesTouches(const GameObject& o) {
  for (const Image* i : o.GetComponents<Image>()) {
    if (i->raycastTarget && i->isActiveAndEnabled()) return true;
  }
  for (const Text* t : o.GetComponents<Text>()) {
    if (t->raycastTarget && t->isActiveAndEnabled()) return true;
  }
  return false;
}

// Climbs from the hit object itself to the root. A disabled handler is passed over, so an
// ancestor's can answer instead; whether a Button is interactable is not asked, so such a Button
// still stops the climb.
template <class H>
H* NearestHandler(GameObject* hit) {
  for (GameObject* o = hit; o; o = o->parent()) {
    for (H* h : o->GetComponents<H>()) {
      if (h->isActiveAndEnabled()) return h;
    }
  }
  return nullptr;
}

}  // namespace

void UISystem::SetScreenSize(int width, int height) {
  if (width < 1 || height < 1) return;
  screen_ = {static_cast<float>(width), static_cast<float>(height)};
}

float UISystem::scaleFactor() const {
  return Canvas::ScaleFactor(screen_);
}

Vector2 UISystem::CurrentScreenSize() {
  if (Engine* e = Engine::TryGet()) {
    if (const UISystem* ui = e->FindSystem<UISystem>()) return ui->screenSize();
  }
  return Canvas::kReferenceSize;
}

// ---- touches ------------------------------------------------------------------------------

void UISystem::ProcessInput() {
  Engine* engine = Engine::TryGet();
  if (!engine) return;
  // A copy: a handler may feed input.
  const std::vector<PointerState> pointers = engine->input().pointers();
  // Held presses keep the pass going even without pointers, so that a blocker turning on can still
  // cancel them.
  if (pointers.empty() && presses_.empty()) return;
  if (blocked()) {
    CancelPresses();
    return;
  }
  for (const PointerState& p : pointers)
    Route(p);
}

void UISystem::Route(const PointerState& pointer) {
  if (pointer.down) {
    if (auto it = presses_.find(pointer.id); it != presses_.end()) {
      EndPress(pointer.id, it->second.lastPosition, false);
    }
    BeginPress(pointer);
  }
  // Looked up afresh, since the press may have just been added, or not, when the down hit nothing.
  // A new press already has the pointer's position as its last one, so its down is not followed by
  // a drag.
  auto it = presses_.find(pointer.id);
  if (it == presses_.end()) return;
  if (pointer.position != it->second.lastPosition) {
    // The delta needs the old position, so the data is built before lastPosition is overwritten:
    // from (100, 50) to (110, 50) it is (10, 0). Both come before Send, and `it` is not used after
    // it, because a handler may change presses_.
    const PointerEventData data{pointer.id, pointer.position, it->second.pressPosition,
                                pointer.position - it->second.lastPosition};
    it->second.lastPosition = pointer.position;
    if (EventTrigger* t = it->second.trigger.Peek()) t->Send(PointerEvent::Drag, data);
  }
  if (pointer.up || !pointer.held) EndPress(pointer.id, pointer.position, true);
}

void UISystem::BeginPress(const PointerState& pointer) {
  GameObject* hit = Hit(pointer.position);
  if (!hit) return;
  Press press;
  press.button.Set(NearestHandler<Button>(hit));
  press.trigger.Set(NearestHandler<EventTrigger>(hit));
  press.pressPosition = pointer.position;
  press.lastPosition = pointer.position;
  EventTrigger* trigger = press.trigger.Peek();
  // Stored before the down is sent, so a handler that asks finds the press already held.
  presses_[pointer.id] = std::move(press);
  if (trigger) {
    trigger->Send(PointerEvent::Down, {pointer.id, pointer.position, pointer.position, {}});
  }
}

void UISystem::EndPress(int id, Vector2 position, bool mayClick) {
  auto it = presses_.find(id);
  if (it == presses_.end()) return;
  // Taken out of the map before any handler runs, so a handler that leads back here with the same
  // id finds nothing and the press cannot end twice.
  const Press press = std::move(it->second);
  presses_.erase(it);
  // Where the release lands is decided before any handler of it runs.
  Button* over = mayClick ? NearestHandler<Button>(Hit(position)) : nullptr;
  if (EventTrigger* t = press.trigger.Peek()) {
    t->Send(PointerEvent::Up, {id, position, press.pressPosition, position - press.lastPosition});
  }
  // Read only after the up was sent, since that handler may have destroyed the button; the Ref
  // then gives null. `over` may be stale by now, but it is just compared, not followed.
  Button* pressed = press.button.Peek();
  if (pressed && pressed == over) pressed->Click();
}

void UISystem::CancelPresses() {
  // Ids and positions are copied first because EndPress erases from presses_, which would
  // invalidate the iterator of a loop running over the map.
  std::vector<std::pair<int, Vector2>> held;
  for (const auto& [id, press] : presses_)
    held.emplace_back(id, press.lastPosition);
  for (const auto& [id, position] : held)
    EndPress(id, position, false);
}

GameObject* UISystem::Hit(Vector2 point) const {
  GameObject* found = nullptr;  // the last one met is drawn on top
  Walk(screen_, [&](const Node& n) {
    if (n.groups.blocksRaycasts && n.rect.Contains(point) && TakesTouches(*n.object)) {
      found = n.object;
    }
  });
  return found;
}

// ---- queries ------------------------------------------------------------------------------

std::optional<Rect> UISystem::ScreenRectOf(const GameObject& object) const {
  return ui_internal::LayoutOf(object, screen_);
}

bool UISystem::IsVisible(const GameObject& object) const {
  if (object.destroyed() || !object.activeInHierarchy()) return false;
  const std::optional<Rect> rect = ui_internal::LayoutOf(object, screen_);
  if (!rect || rect->empty()) return false;
  return ui_internal::GroupsOf(object, true).alpha > 0;
}

GameObject* UISystem::HitTest(Vector2 screenPoint) const {
  return blocked() ? nullptr : Hit(screenPoint);
}

template <class H>
bool UISystem::TapReaches(const H& handler) const {
  if (!handler.isActiveAndEnabled()) return false;
  const GameObject& object = handler.gameObject();
  if (!IsVisible(object)) return false;
  const std::optional<Rect> rect = ScreenRectOf(object);
  // The rect is there without a check: IsVisible returned true, which needs a rect that is not
  // empty.
  const Vector2 centre = rect->center();
  if (!Rect{0, 0, screen_.x, screen_.y}.Contains(centre)) return false;
  // Compares the handler found, not the object hit, so a label drawn over a button's centre still
  // counts when it is the button's child. While blocked, HitTest gives null, the search finds
  // nothing and the answer is false.
  return NearestHandler<H>(HitTest(centre)) == &handler;
}

bool UISystem::IsTappable(const Button& button) const {
  return button.IsInteractable() && TapReaches(button);
}

bool UISystem::IsTappable(const EventTrigger& trigger) const {
  return TapReaches(trigger);
}

void UISystem::ForEachElement(const std::function<void(GameObject&)>& visit) const {
  Walk(screen_, [&](const Node& n) { visit(*n.object); });
}

void UISystem::SetFocus(Button* button) {
  focus_.Set(button);
}

std::optional<Rect> UISystem::FocusRect() const {
  const Button* button = focus();
  if (!button || !IsTappable(*button)) return std::nullopt;
  return ScreenRectOf(button->gameObject());
}

bool UISystem::Held(const GameObject& object) const {
  for (const auto& [id, press] : presses_) {
    const Button* b = press.button.Peek();
    const EventTrigger* t = press.trigger.Peek();
    if ((b && &b->gameObject() == &object) || (t && &t->gameObject() == &object)) return true;
  }
  return false;
}

void UISystem::ForEachDrawable(const std::function<void(const UiDrawable&)>& visit) const {
  const float scale = scaleFactor();
  Walk(screen_, [&](const Node& n) {
    if (n.groups.alpha <= 0) return;
    for (size_t i = 0; i < n.object->componentCount(); ++i) {
      const Component& c = n.object->component(i);
      if (c.destroyed() || !c.isActiveAndEnabled()) continue;
      UiDrawable d;
      d.object = n.object;
      d.image = dynamic_cast<const Image*>(&c);
      d.text = dynamic_cast<const Text*>(&c);
      d.rect = n.rect;
      d.alpha = n.groups.alpha;
      d.scale = scale;
      // Goes by the object that carries the held Button or EventTrigger, so an Image on a child of
      // that object is not marked as pressed.
      d.pressed = d.image && Held(*n.object);
      if (d.image || d.text) visit(d);
    }
  });
  // Visited after the walk, so the ring lies above every canvas. It keeps the default alpha of 1,
  // whatever the button's CanvasGroups say.
  if (const std::optional<Rect> ring = FocusRect()) {
    UiDrawable d;
    d.object = &focus()->gameObject();
    d.focusRing = true;
    d.rect = *ring;
    d.scale = scale;
    visit(d);
  }
}

}  // namespace busline
