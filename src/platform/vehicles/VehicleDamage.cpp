#include "platform/vehicles/VehicleDamage.h"

#include "platform/core/TypeInfo.h"
#include "platform/physics/Collision.h"

namespace busline {

void VehicleDamage::OnCollisionEnter(Collision& c) {
  // The other's velocity relative to this one, along the normal towards this one: closing speed.
  const float closing = Vector3::Dot(c.relativeVelocity, c.normal);
  if (closing < hardImpactSpeed) return;
  ++hardCollisions_;
  lastImpactSpeed_ = closing;
  OnHardCollision(c, closing);
}

void VehicleDamage::Describe(TypeInfo<VehicleDamage>& t) {
  t.field("hardImpactSpeed", &VehicleDamage::hardImpactSpeed, Limits::Above(0, "m/s"))
      .field("hardCollisions", &VehicleDamage::hardCollisions_);
}

}  // namespace busline
