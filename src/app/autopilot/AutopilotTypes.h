#pragma once

namespace busline {

class TypeRegistry;

// The automation's own scene types: the road graph that the city carries for the autopilot.
void RegisterAutopilotTypes(TypeRegistry& registry);

}  // namespace busline
