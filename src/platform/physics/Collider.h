#pragma once

#include <cstdint>
#include <memory>

#include "platform/core/Component.h"
#include "platform/math/Vector3.h"

class btCollisionShape;

namespace busline {

class PhysicsWorld;
class Rigidbody;
template <class T>
class TypeInfo;
namespace physics_internal {
struct ColliderRecord;
}

// A collision volume on a scene object (the shape comes from the derived type: BoxCollider).
//
// - Solid, under a Rigidbody (on its object or the nearest ancestor that has one): part of that
//   body's shape, moving with it.
// - Solid, without a Rigidbody: static. When its transform changes it is teleported there at the
//   next step; it pushes nothing on the way (give a moving object a kinematic Rigidbody).
// - Trigger: never collides. It reports every collider that overlaps it through
//   OnTriggerEnter/Stay/Exit, to the components of both objects (see PhysicsWorld). A trigger
//   under a Rigidbody follows that body and never reports the body's own colliders.
//
// Lifecycle: it joins the PhysicsWorld at OnEnable and takes part from the next physics step on;
// it leaves at OnDisable (also when its object is deactivated or destroyed), silently: pairs it
// was in end without OnTriggerExit. Once destroyed or switched off it gets no more hooks, even
// within the step. `isTrigger` and `center` are read when it joins; the body it belongs to is
// found then, and again when a Rigidbody above it joins or leaves (moving it under another body
// at run time takes effect when it is switched off and on).
//
// Static colliders are checked for movement every step; a collider that never moves costs that
// check only.
class Collider : public Behaviour {
 public:
  bool isTrigger = false;  // reports overlaps instead of colliding; default false
  Vector3 center;          // metres, in the object's own (scaled) axes; default 0,0,0

  ~Collider() override;
  void OnEnable() override;
  void OnDisable() override;

  // The body this collider moves with, or null when it is static.
  Rigidbody* attachedRigidbody() const;
  // Moves the shape's centre; applied at the next step.
  void SetCenter(Vector3 c);

  static void Describe(TypeInfo<Collider>& t);

 protected:
  // The shape changed (size, centre): rebuilt before the next step, without ending pairs.
  void ShapeChanged();

 private:
  friend class PhysicsWorld;
  // The shape in the collider's own frame (centred on `center`), at the object's scale.
  virtual std::unique_ptr<btCollisionShape> CreateShape(Vector3 lossyScale) const = 0;
  virtual float Volume(Vector3 lossyScale) const = 0;  // m^3, shares the body's mass out
  // Principal moments of inertia of 1 kg of this shape about its centre, along its axes (m^2).
  virtual Vector3 InertiaPerKg(Vector3 lossyScale) const = 0;

  PhysicsWorld* world_ = nullptr;                       // while joined
  physics_internal::ColliderRecord* record_ = nullptr;  // while joined
};

}  // namespace busline
