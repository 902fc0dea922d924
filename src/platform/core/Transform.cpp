/*
 * Converts between local and world space by walking up the owner's parent chain, since only local
 * values are stored. World reads combine the parent's world value with the local one, and world
 * setters invert that and write the local field. Each read repeats the walk, so a deep hierarchy
 * costs more per call.
 */
#include "platform/core/Transform.h"

#include "platform/core/GameObject.h"

namespace busline {

Transform* Transform::parent() const {
  GameObject* p = owner_->parent();
  return p ? &p->transform() : nullptr;
}

Vector3 Transform::position() const {
  const Transform* p = parent();
  return p ? p->TransformPoint(localPosition) : localPosition;
}

void Transform::SetPosition(Vector3 world) {
  const Transform* p = parent();
  localPosition = p ? p->InverseTransformPoint(world) : world;
}

Quaternion Transform::rotation() const {
  const Transform* p = parent();
  return p ? p->rotation() * localRotation : localRotation;
}

void Transform::SetRotation(Quaternion world) {
  const Transform* p = parent();
  localRotation = p ? (p->rotation().inverse() * world).normalized() : world.normalized();
}

Vector3 Transform::lossyScale() const {
  const Transform* p = parent();
  return p ? Vector3::Scale(p->lossyScale(), localScale) : localScale;
}

Vector3 Transform::TransformPoint(Vector3 local) const {
  return position() + rotation() * Vector3::Scale(lossyScale(), local);
}

// Undoes TransformPoint in reverse order: with position (10, 0, 0), no rotation and scale 2, world
// (14, 0, 0) gives local (2, 0, 0).
Vector3 Transform::InverseTransformPoint(Vector3 world) const {
  const Vector3 s = lossyScale();
  const Vector3 v = rotation().inverse() * (world - position());
  // A zero scale axis cannot be inverted, so its coordinate becomes 0 instead of infinity or NaN.
  auto div = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
  return {div(v.x, s.x), div(v.y, s.y), div(v.z, s.z)};
}

// An own-space delta is rotated but not scaled, so its length stays in world units.
void Transform::Translate(Vector3 delta, Space space) {
  SetPosition(position() + (space == Space::Self ? rotation() * delta : delta));
}

void Transform::Rotate(Vector3 eulerDeg, Space space) {
  const Quaternion r = Quaternion::Euler(eulerDeg);
  if (space == Space::Self) {
    // A product of unit quaternions drifts by rounding only: one Newton step of 1/sqrt(n)
    // keeps it unit without a square root.
    Quaternion q = localRotation * r;
    const float n = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
    const float k = 1.5f - 0.5f * n;
    localRotation = {q.x * k, q.y * k, q.z * k, q.w * k};
  } else {
    // Multiplying on the left turns about the world axes; the right-hand product above turns about
    // the object's own.
    SetRotation(r * rotation());
  }
}

void Transform::LookAt(Vector3 worldPoint, Vector3 up) {
  SetRotation(Quaternion::LookRotation(worldPoint - position(), up));
}

}  // namespace busline
