#pragma once

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace busline {

class GameObject;

enum class Space { World, Self };

// Position, rotation and scale of a scene object relative to its parent. World values are
// derived through the parent chain on each read; there is no cache to go stale.
class Transform {
 public:
  Vector3 localPosition;                              // metres, in the parent's space
  Quaternion localRotation = Quaternion::identity();  // relative to the parent
  Vector3 localScale = Vector3::one();                // per axis, relative to the parent

  GameObject& gameObject() const { return *owner_; }
  Transform* parent() const;

  Vector3 position() const;
  void SetPosition(Vector3 world);
  Quaternion rotation() const;
  void SetRotation(Quaternion world);
  Vector3 eulerAngles() const { return rotation().eulerAngles(); }  // degrees, 0..360
  void SetEulerAngles(Vector3 deg) { SetRotation(Quaternion::Euler(deg)); }
  Vector3 localEulerAngles() const { return localRotation.eulerAngles(); }
  void SetLocalEulerAngles(Vector3 deg) { localRotation = Quaternion::Euler(deg); }
  Vector3 lossyScale() const;

  Vector3 forward() const { return rotation() * Vector3::forward(); }
  Vector3 right() const { return rotation() * Vector3::right(); }
  Vector3 up() const { return rotation() * Vector3::up(); }

  Vector3 TransformPoint(Vector3 local) const;         // own space -> world
  Vector3 InverseTransformPoint(Vector3 world) const;  // world -> own space
  Vector3 TransformDirection(Vector3 local) const { return rotation() * local; }
  Vector3 InverseTransformDirection(Vector3 world) const { return rotation().inverse() * world; }

  void Translate(Vector3 delta, Space space = Space::Self);
  void Rotate(Vector3 eulerDeg, Space space = Space::Self);
  // Turns forward (+z) towards the point.
  void LookAt(Vector3 worldPoint, Vector3 up = Vector3::up());

 private:
  friend class GameObject;
  explicit Transform(GameObject* owner) : owner_(owner) {}
  GameObject* owner_;
};

}  // namespace busline
