#include "objectives/ObjectiveTypes.h"

#include "objectives/ObjectiveDialogScript.h"
#include "objectives/ObjectiveFreeMode.h"

namespace busline {

void RegisterObjectiveTypes(TypeRegistry& registry) {
  registry.Register<ObjectiveDialogScript>("ObjectiveDialogScript");
  registry.Register<ObjectiveFreeMode>("ObjectiveFreeMode");
}

}  // namespace busline
