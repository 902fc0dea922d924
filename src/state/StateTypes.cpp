#include "state/StateTypes.h"

#include "platform/core/TypeInfo.h"
#include "platform/services/ScreenCapture.h"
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

// A larger factor of a big screen would be gigabytes of pixels.
bool ScaleInRange(ScreenShotScript& s, std::string& error) {
  if (s.resolutionX >= 1 && s.resolutionX <= ScreenCapture::kMaxScale) return true;
  error = "expected 1 to " + std::to_string(ScreenCapture::kMaxScale) + " but found " +
          std::to_string(s.resolutionX);
  return false;
}
}  // namespace

void RegisterStateTypes(TypeRegistry& registry) {
  registry.Register<GameConstantsInfo>("GameConstants");
  AfterLoad<ScreenShotScript>(registry.Register<ScreenShotScript>("ScreenShotScript"),
                              "resolutionX", ScaleInRange);
}

}  // namespace busline
