#include "level/LevelTypes.h"

#include "level/GameCompleteScript.h"
#include "level/GameFailScript.h"
#include "level/GameplayScript.h"
#include "level/PauseMenuScript.h"
#include "level/SpeedMeter.h"
#include "level/SteeringWheel.h"

namespace busline {

void RegisterLevelTypes(TypeRegistry& registry) {
  registry.Register<GameplayScript>("GameplayScript");
  registry.Register<PauseMenuScript>("PauseMenuScript");
  registry.Register<GameCompleteScript>("GameCompleteScript");
  registry.Register<GameFailScript>("GameFailScript");
  registry.Register<SteeringWheel>("SteeringWheel");
  registry.Register<SpeedMeter>("SpeedMeter");
}

}  // namespace busline
