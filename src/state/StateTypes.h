#pragma once

namespace busline {

class TypeRegistry;

// The game-state module's types: the run-wide GameConstants.
void RegisterStateTypes(TypeRegistry& registry);

}  // namespace busline
