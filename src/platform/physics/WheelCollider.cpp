/*
 * Registers the wheel's authored settings with their units and lower limits.
 */
#include "platform/physics/WheelCollider.h"

#include "platform/core/TypeInfo.h"

namespace busline {

// Spring and damper may be 0, which hands the choice to the controller; the three lengths may not.
// The state written back after a step is not registered.
void WheelCollider::Describe(TypeInfo<WheelCollider>& t) {
  t.field("radius", &WheelCollider::radius, Limits::Above(0, "m"))
      .field("suspensionRestLength", &WheelCollider::suspensionRestLength, Limits::Above(0, "m"))
      .field("suspensionDistance", &WheelCollider::suspensionDistance, Limits::Above(0, "m"))
      .field("spring", &WheelCollider::spring, Limits::AtLeast(0, "N/m"))
      .field("damper", &WheelCollider::damper, Limits::AtLeast(0, "N s/m"))
      .field("steered", &WheelCollider::steered)
      .field("driven", &WheelCollider::driven)
      .field("handbrake", &WheelCollider::handbrake);
}

}  // namespace busline
