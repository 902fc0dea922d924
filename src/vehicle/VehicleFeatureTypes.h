#pragma once

namespace busline {

class TypeRegistry;

// The vehicle features: VehicleNitro. Registered after the level types, on which they build.
void RegisterVehicleFeatureTypes(TypeRegistry& registry);

}  // namespace busline
