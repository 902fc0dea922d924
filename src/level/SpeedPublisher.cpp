/*
 * Passes the forward speed from the physics step to the store, where each step overwrites the
 * previous value.
 */
#include "level/SpeedPublisher.h"

#include "platform/core/TypeInfo.h"
#include "platform/store/Prefs.h"
#include "state/PrefKeys.h"

namespace busline {

void SpeedPublisher::OnPhysicsStep(float forwardSpeed) {
  Prefs::SetFloat(prefkeys::kBusSpeed, forwardSpeed);
}

void SpeedPublisher::Describe(TypeInfo<SpeedPublisher>& t) {
  t.base<VehicleController>();
}

}  // namespace busline
