#pragma once

namespace busline {

class TypeRegistry;

// The level objectives' components.
void RegisterObjectiveTypes(TypeRegistry& registry);

}  // namespace busline
