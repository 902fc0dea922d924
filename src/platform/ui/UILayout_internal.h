#pragma once

// Layout and CanvasGroup helpers shared by the UI components and the UISystem; not for game code.

#include <optional>

#include "platform/math/Vector2.h"
#include "platform/ui/Rect.h"

namespace busline {
class GameObject;
}

namespace busline::ui_internal {

// What the enabled CanvasGroups along a path of objects say together.
struct GroupState {
  float alpha = 1;             // product of the alphas, each clamped to 0..1
  bool interactable = true;    // every group is interactable
  bool blocksRaycasts = true;  // every group blocks raycasts
};

// Folds in the enabled CanvasGroups on one object.
void ApplyGroups(const GameObject& object, GroupState& state);
// The groups on the object's ancestors, and on the object itself when asked.
GroupState GroupsOf(const GameObject& object, bool includeSelf);
// The rect of any object under a Canvas in screen pixels; nullopt when no Canvas is above it.
std::optional<Rect> LayoutOf(const GameObject& object, Vector2 screenSize);

}  // namespace busline::ui_internal
