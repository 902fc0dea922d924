#include "state/StateTypes.h"

#include "platform/core/TypeInfo.h"
#include "state/GameConstants.h"
#include "state/ScreenShotScript.h"

namespace busline {

namespace {
// GameConstants is a plain holder of run-wide values; it is described here so that scripts and
// tests reach its fields by name.
struct GameConstantsInfo {
  static void Describe(TypeInfo<GameConstantsInfo>& t) {
    t.staticField("enviormentNo", &GameConstants::enviormentNo);
  }
};

}  // namespace

void RegisterStateTypes(TypeRegistry& registry) {
  registry.Register<GameConstantsInfo>("GameConstants");
  registry.Register<ScreenShotScript>("ScreenShotScript");
}

}  // namespace busline
