#pragma once

namespace busline {

class TypeRegistry;

// VehicleController, VehicleInput, VehicleManager, FollowCameraController, VehicleTelemetry,
// VehicleDamage, WaypointMover, WalkingCharacter, CharacterUserControl. The game's extensions
// register after these (their Describe names the base).
void RegisterVehicleTypes(TypeRegistry& registry);

}  // namespace busline
