/*
 * Works out what an element inherits from its ancestors: the CanvasGroup state, folded together
 * object by object, and its screen rect, laid out from the nearest canvas down. Both are
 * recomputed on each call, so the answer follows the tree as it stands.
 */
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/math/Mathf.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UILayout_internal.h"

namespace busline::ui_internal {

void ApplyGroups(const GameObject& object, GroupState& state) {
  for (const CanvasGroup* g : object.GetComponents<CanvasGroup>()) {
    if (!g->isActiveAndEnabled()) continue;
    // Alphas multiply, so 0.5 inside 0.5 gives 0.25; a flag once false stays false.
    state.alpha *= Mathf::Clamp01(g->alpha);
    state.interactable = state.interactable && g->interactable;
    state.blocksRaycasts = state.blocksRaycasts && g->blocksRaycasts;
  }
}

GroupState GroupsOf(const GameObject& object, bool includeSelf) {
  GroupState state;
  for (const GameObject* o = includeSelf ? &object : object.parent(); o; o = o->parent()) {
    ApplyGroups(*o, state);
  }
  return state;
}

std::optional<Rect> LayoutOf(const GameObject& object, Vector2 screenSize) {
  std::vector<const GameObject*> chain;  // from the object up to, not including, the canvas
  const GameObject* o = &object;
  while (o && !o->GetComponent<Canvas>()) {
    chain.push_back(o);
    o = o->parent();
  }
  if (!o) return std::nullopt;
  const float scale = Canvas::ScaleFactor(screenSize);
  Rect rect{0, 0, screenSize.x, screenSize.y};
  // The chain was gathered child first, so it is read backwards: each rect is the parent rect of
  // the next.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    if (const auto* rt = (*it)->GetComponent<RectTransform>()) rect = rt->LayoutIn(rect, scale);
  }
  return rect;
}

}  // namespace busline::ui_internal
