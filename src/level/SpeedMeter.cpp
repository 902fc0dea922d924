/*
 * Polls the stored speed every frame and derives both the number and the needle from it.
 */
#include "level/SpeedMeter.h"

#include <cmath>

#include "platform/store/Prefs.h"
#include "platform/ui/Text.h"
#include "state/PrefKeys.h"

namespace busline {

void SpeedMeter::Update() {
  const float s = Prefs::GetFloat(prefkeys::kBusSpeed, 0);
  BusSpeed = std::fabs(3 * s);
  // The cast drops the fraction, so 29.9 shows as 29, while the needle uses the full value.
  busSpeedText.With([this](Text& t) { t.text = std::to_string(static_cast<int>(BusSpeed)); });
  finalAngle = BusSpeed / maxSpeed * maxAngle * 0.5f;
  needle.With([this](Transform& n) { n.localRotation = Quaternion::Euler(0, 0, finalAngle); });
}

void SpeedMeter::Describe(TypeInfo<SpeedMeter>& t) {
  t.field("busSpeedText", &SpeedMeter::busSpeedText).field("needle", &SpeedMeter::needle);
}

}  // namespace busline
