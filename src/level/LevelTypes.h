#pragma once

namespace busline {

class TypeRegistry;

// The level screen's components: controller, pause, complete and fail dialogs, the dashboard,
// and the game's extensions of the vehicle pack (roster, touch input, speed publisher, camera
// button). Those name their pack bases, so RegisterVehicleTypes must have run before.
void RegisterLevelTypes(TypeRegistry& registry);

}  // namespace busline
