#pragma once

namespace busline {

class TypeRegistry;

// Registers the front end's components under their class names: SplashController,
// MainMenuScriptNew, MainMenuAnimationScript, ModeSelectionScript, LevelSelectionScript,
// LevelSelectionScriptScroll, LevelManagerScript, ScrollList, EnvironmentHandler,
// BusSelectionScriptNew, BusRotation. Needs the ad, UI, audio and state types registered first.
void RegisterFrontendTypes(TypeRegistry& registry);

}  // namespace busline
