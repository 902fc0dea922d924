/*
 * Finds the box colliders of an object tree and measures world points against them. ForEachBox
 * walks the tree over active objects and enabled boxes; Of keeps the triggers it yields,
 * BodyCentre the first solid box. Inside and Distance both bring the point into the box's own
 * frame through Local, so a turned box is tested along its own axes.
 */
#include "app/autopilot/TriggerVolumes.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"

namespace busline {

namespace {

template <class F>
void ForEachBox(const GameObject& object, F&& f) {
  // Ends the walk for the whole subtree, as nothing below an inactive object can be active.
  if (!object.activeInHierarchy()) return;
  for (const BoxCollider* box : object.GetComponents<BoxCollider>())
    if (box->enabled()) f(*box);
  for (size_t i = 0; i < object.childCount(); ++i)
    ForEachBox(*object.child(i), f);
}

// The point in the box's own frame, from its centre.
Vector3 Local(const BoxCollider& box, Vector3 point) {
  return box.gameObject().transform().InverseTransformPoint(point) - box.center;
}

}  // namespace

std::vector<const BoxCollider*> TriggerVolumes::Of(const GameObject& target) {
  std::vector<const BoxCollider*> out;
  ForEachBox(target, [&](const BoxCollider& box) {
    if (box.isTrigger) out.push_back(&box);
  });
  return out;
}

Vector3 TriggerVolumes::Centre(const BoxCollider& box) {
  return box.gameObject().transform().TransformPoint(box.center);
}

bool TriggerVolumes::Inside(const BoxCollider& box, Vector3 point) {
  const Vector3 p = Local(box, point);
  return std::fabs(p.x) <= box.size.x / 2 && std::fabs(p.y) <= box.size.y / 2 &&
         std::fabs(p.z) <= box.size.z / 2;
}

float TriggerVolumes::Distance(const std::vector<const BoxCollider*>& boxes, Vector3 point) {
  float best = std::numeric_limits<float>::infinity();
  for (const BoxCollider* box : boxes) {
    const Vector3 p = Local(*box, point);
    // How far the point lies beyond the faces on each axis, 0 where it is between them: size.x 2
    // and p.x 4 give 3. With no boxes the result stays infinity.
    const Vector3 outside{std::max(0.0f, std::fabs(p.x) - box->size.x / 2),
                          std::max(0.0f, std::fabs(p.y) - box->size.y / 2),
                          std::max(0.0f, std::fabs(p.z) - box->size.z / 2)};
    best = std::min(best, outside.magnitude());
  }
  return best;
}

Vector3 TriggerVolumes::BodyCentre(const GameObject& object) {
  const BoxCollider* body = nullptr;
  ForEachBox(object, [&](const BoxCollider& box) {
    // The walk has no early exit, so boxes after the first solid one are passed over here.
    if (!body && !box.isTrigger) body = &box;
  });
  return body ? Centre(*body) : object.transform().position();
}

}  // namespace busline
