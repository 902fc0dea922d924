#pragma once

#include "platform/math/Vector3.h"

namespace busline {

class Collider;
class GameObject;
class Rigidbody;

// What OnCollisionEnter receives: one record per pair of solid colliders that start touching,
// seen from the receiving side. Valid only during the call.
struct Collision {
  Collider* collider = nullptr;    // the other collider; never null during the call
  Rigidbody* rigidbody = nullptr;  // the body the other collider moves with; null when static
  Vector3 relativeVelocity;        // m/s: the other's velocity minus this one's, before the step
  Vector3 point;                   // world metres: a point where the two touch
  Vector3 normal;                  // world unit vector at the contact, from the other towards this

  GameObject& gameObject() const;  // the other collider's object
};

}  // namespace busline
