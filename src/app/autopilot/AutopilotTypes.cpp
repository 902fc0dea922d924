/*
 * Registers the RoadGraph component under its own name in the type registry.
 */
#include "app/autopilot/AutopilotTypes.h"

#include "app/autopilot/RoadGraph.h"
#include "platform/core/TypeInfo.h"

namespace busline {

void RegisterAutopilotTypes(TypeRegistry& registry) {
  registry.Register<RoadGraph>("RoadGraph");
}

}  // namespace busline
