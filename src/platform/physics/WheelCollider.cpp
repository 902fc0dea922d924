#include "platform/physics/WheelCollider.h"

#include <cmath>

#include "platform/core/TypeInfo.h"
#include "platform/physics/FieldReport.h"

namespace busline {

void WheelCollider::CheckFields() {
  auto positive = [this](const char* name, float& value, float fallback) {
    if (std::isfinite(value) && value > 0) return;
    ReportBadField(
        *this, name,
        "must be above 0, found " + FormatNumber(value) + "; using " + FormatNumber(fallback));
    value = fallback;
  };
  auto notNegative = [this](const char* name, float& value) {
    if (std::isfinite(value) && value >= 0) return;
    ReportBadField(*this, name, "must be 0 or more, found " + FormatNumber(value) + "; using 0");
    value = 0;
  };
  positive("radius", radius, 0.5f);
  positive("suspensionRestLength", suspensionRestLength, 0.4f);
  positive("suspensionDistance", suspensionDistance, 0.3f);
  notNegative("spring", spring);
  notNegative("damper", damper);
}

void WheelCollider::Describe(TypeInfo<WheelCollider>& t) {
  t.field("radius", &WheelCollider::radius, "m, > 0")
      .field("suspensionRestLength", &WheelCollider::suspensionRestLength, "m, > 0")
      .field("suspensionDistance", &WheelCollider::suspensionDistance, "m, > 0")
      .field("spring", &WheelCollider::spring, "N/m, 0 = the controller's")
      .field("damper", &WheelCollider::damper, "N s/m, 0 = the controller's")
      .field("steered", &WheelCollider::steered)
      .field("driven", &WheelCollider::driven)
      .field("handbrake", &WheelCollider::handbrake);
}

}  // namespace busline
