/*
 * Enters VehicleNitro in the type registry under its own class name.
 */
#include "vehicle/VehicleFeatureTypes.h"

#include "platform/core/TypeInfo.h"
#include "vehicle/VehicleNitro.h"

namespace busline {

void RegisterVehicleFeatureTypes(TypeRegistry& registry) {
  registry.Register<VehicleNitro>("VehicleNitro");
}

}  // namespace busline
