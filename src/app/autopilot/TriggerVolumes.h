#pragma once

#include <string>
#include <vector>

#include "platform/math/Vector3.h"

namespace busline {

class BoxCollider;
class GameObject;

// The goals of the autopilot: the trigger volumes of a target object and of its descendants, as
// the physics sees them (active, enabled box triggers), and whether a point lies inside one.
class TriggerVolumes {
 public:
  // In tree order; empty when the target has none that take part now.
  static std::vector<const BoxCollider*> Of(const GameObject& target);
  static Vector3 Centre(const BoxCollider& box);  // world
  static bool Inside(const BoxCollider& box, Vector3 point);
  // Metres from the point to the nearest of the boxes (0 inside one).
  static float Distance(const std::vector<const BoxCollider*>& boxes, Vector3 point);
  // The world centre of the first solid box collider of `object` or below it: a vehicle's or a
  // figure's body. The object's own position when it has none.
  static Vector3 BodyCentre(const GameObject& object);
};

}  // namespace busline
