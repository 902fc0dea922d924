#include "level/LevelTypes.h"

#include "level/GameCompleteScript.h"
#include "level/GameFailScript.h"
#include "level/GameplayScript.h"
#include "level/PauseMenuScript.h"

namespace busline {

void RegisterLevelTypes(TypeRegistry& registry) {
  registry.Register<GameplayScript>("GameplayScript");
  registry.Register<PauseMenuScript>("PauseMenuScript");
  registry.Register<GameCompleteScript>("GameCompleteScript");
  registry.Register<GameFailScript>("GameFailScript");
}

}  // namespace busline
