/*
 * Ties each front-end component class to the string it is registered under.
 */
#include "frontend/FrontendTypes.h"

#include "frontend/BusRotation.h"
#include "frontend/BusSelectionScriptNew.h"
#include "frontend/EnvironmentHandler.h"
#include "frontend/LevelManagerScript.h"
#include "frontend/LevelSelectionScript.h"
#include "frontend/LevelSelectionScriptScroll.h"
#include "frontend/MainMenuAnimationScript.h"
#include "frontend/MainMenuScriptNew.h"
#include "frontend/ModeSelectionScript.h"
#include "frontend/ScrollList.h"
#include "frontend/SplashController.h"

namespace busline {

void RegisterFrontendTypes(TypeRegistry& registry) {
  // The compiler does not compare the string with the class, so renaming a component means
  // changing both halves of its line. A new component needs its header included above as well as a
  // line here, because the template argument must name a declared type.
  registry.Register<SplashController>("SplashController");
  registry.Register<MainMenuScriptNew>("MainMenuScriptNew");
  registry.Register<MainMenuAnimationScript>("MainMenuAnimationScript");
  registry.Register<ModeSelectionScript>("ModeSelectionScript");
  registry.Register<LevelSelectionScript>("LevelSelectionScript");
  registry.Register<LevelSelectionScriptScroll>("LevelSelectionScriptScroll");
  registry.Register<LevelManagerScript>("LevelManagerScript");
  registry.Register<ScrollList>("ScrollList");
  registry.Register<EnvironmentHandler>("EnvironmentHandler");
  registry.Register<BusSelectionScriptNew>("BusSelectionScriptNew");
  registry.Register<BusRotation>("BusRotation");
}

}  // namespace busline
