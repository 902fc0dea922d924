/*
 * Works out gear and engine speed from the current speed alone, so no gear is remembered between
 * steps. Awake finds the controller; without one, FixedUpdate leaves the readings untouched.
 */
#include "platform/vehicles/VehicleTelemetry.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/TypeInfo.h"
#include "platform/vehicles/VehicleController.h"

namespace busline {

namespace {
constexpr float kStanding = 0.5f;  // km/h: slower counts as standing
}

void VehicleTelemetry::Awake() {
  controller_ = gameObject().GetComponent<VehicleController>();
  if (!controller_)
    Log::Write(gameObject().path() + ": VehicleTelemetry: needs a VehicleController on its object");
}

void VehicleTelemetry::FixedUpdate() {
  if (!controller_) return;
  speedKmh_ = controller_->speedKmh();
  const float speed = std::fabs(speedKmh_);
  // An empty gear list also reads as standing; this return keeps end() - 1 below valid.
  if (speed < kStanding || gearTopSpeeds.empty()) {
    gear_ = 0;
    rpm_ = idleRpm;
    return;
  }
  float top = controller_->maxReverseSpeed;
  if (speedKmh_ < 0) {
    gear_ = -1;
  } else {
    // Finds the first gear whose top speed is not below the speed, which needs a rising list. With
    // the defaults, 30 km/h finds 38, so gear 3 at 2200 * 30 / 38, about 1737 rev/min.
    const auto it = std::lower_bound(gearTopSpeeds.begin(), gearTopSpeeds.end(), speed);
    const auto last = gearTopSpeeds.end() - 1;
    top = it == gearTopSpeeds.end() ? *last : *it;
    gear_ = static_cast<int>((it == gearTopSpeeds.end() ? last : it) - gearTopSpeeds.begin()) + 1;
  }
  // The floor of 1 avoids dividing by a zero top speed. At 90 km/h the last default gear would
  // give about 2415, which is cut to 2200.
  rpm_ = std::clamp(maxRpm * speed / std::max(top, 1.0f), idleRpm, maxRpm);
}

void VehicleTelemetry::Describe(TypeInfo<VehicleTelemetry>& t) {
  t.field("idleRpm", &VehicleTelemetry::idleRpm, Limits::Unit("rev/min"))
      .field("maxRpm", &VehicleTelemetry::maxRpm, Limits::Unit("rev/min"))
      .field("gearTopSpeeds", &VehicleTelemetry::gearTopSpeeds, Limits::Unit("km/h"))
      .field("speedKmh", &VehicleTelemetry::speedKmh_, Limits::Unit("km/h"))
      .field("rpm", &VehicleTelemetry::rpm_, Limits::Unit("rev/min"))
      .field("gear", &VehicleTelemetry::gear_);
}

}  // namespace busline
