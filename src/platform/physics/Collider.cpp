/*
 * Ties a collider to the physics world while it is enabled. OnEnable looks the world up and does
 * nothing without one; later calls use the stored world_, which the world clears if it goes first.
 * Shape changes are passed on only while joined.
 */
#include "platform/physics/Collider.h"

#include "platform/core/GameObject.h"
#include "platform/core/TypeInfo.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PhysicsWorld_internal.h"
#include "platform/physics/Rigidbody.h"

namespace busline {

GameObject& Collision::gameObject() const {
  return collider->gameObject();
}

Collider::~Collider() {
  if (world_) world_->RemoveCollider(*this);
}

void Collider::OnEnable() {
  if (PhysicsWorld* w = PhysicsWorld::Find()) w->AddCollider(*this);
}

void Collider::OnDisable() {
  if (world_) world_->RemoveCollider(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
  // Once placed, the record decides, whatever the hierarchy says now; before that the nearest
  // Rigidbody counts, starting at the collider's own object.
  if (record_ && record_->placed) return record_->attached ? record_->attached->owner : nullptr;
  for (const GameObject* o = &gameObject(); o; o = o->parent()) {
    if (Rigidbody* rb = o->GetComponent<Rigidbody>()) return rb;
  }
  return nullptr;
}

void Collider::SetCenter(Vector3 c) {
  center = c;
  ShapeChanged();
}

void Collider::ShapeChanged() {
  if (world_) world_->RefreshCollider(*this);
}

void Collider::Describe(TypeInfo<Collider>& t) {
  t.field("isTrigger", &Collider::isTrigger).field("center", &Collider::center, Limits::Unit("m"));
}

}  // namespace busline
