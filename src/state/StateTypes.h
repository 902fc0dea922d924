#pragma once

namespace busline {

class TypeRegistry;

// The game-state module's types: the run-wide GameConstants and the developer's ScreenShotScript.
void RegisterStateTypes(TypeRegistry& registry);

}  // namespace busline
