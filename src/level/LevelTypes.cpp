/*
 * Enters the level's component classes in the given registry, each under a string spelled like its
 * class. The single function keeps no state of its own and works only on the registry passed in.
 */
#include "level/LevelTypes.h"

#include "level/Arrow.h"
#include "level/BusCameraController.h"
#include "level/CarPointerScript.h"
#include "level/ExitCarScript.h"
#include "level/GameCompleteScript.h"
#include "level/GameFailScript.h"
#include "level/GameplayScript.h"
#include "level/JoystickPublisher.h"
#include "level/OnFootStart.h"
#include "level/PauseMenuScript.h"
#include "level/PlayerSitInCar.h"
#include "level/SpeedMeter.h"
#include "level/SpeedPublisher.h"
#include "level/SteeringWheel.h"
#include "level/VehicleRoster.h"
#include "level/VehicleTouchInput.h"
#include "level/WalkerControl.h"

namespace busline {

// A new component needs its header above as well as a line here. The string is separate from the
// template argument, so renaming a class does not change the name it is registered under.
void RegisterLevelTypes(TypeRegistry& registry) {
  registry.Register<GameplayScript>("GameplayScript");
  registry.Register<PauseMenuScript>("PauseMenuScript");
  registry.Register<GameCompleteScript>("GameCompleteScript");
  registry.Register<GameFailScript>("GameFailScript");
  registry.Register<SteeringWheel>("SteeringWheel");
  registry.Register<SpeedMeter>("SpeedMeter");
  registry.Register<VehicleRoster>("VehicleRoster");
  registry.Register<VehicleTouchInput>("VehicleTouchInput");
  registry.Register<SpeedPublisher>("SpeedPublisher");
  registry.Register<BusCameraController>("BusCameraController");
  registry.Register<CarPointerScript>("CarPointerScript");
  registry.Register<Arrow>("Arrow");
  // This class names a base in its Describe too, VirtualJoystick, which is not registered in this
  // function.
  registry.Register<JoystickPublisher>("JoystickPublisher");
  registry.Register<WalkerControl>("WalkerControl");
  registry.Register<PlayerSitInCar>("PlayerSitInCar");
  registry.Register<ExitCarScript>("ExitCarScript");
  registry.Register<OnFootStart>("OnFootStart");
}

}  // namespace busline
