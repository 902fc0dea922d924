/*
 * Registers the objective components under their string names in a single call, so that the
 * registry knows the dialogs, the stops, the passenger end triggers and the checkpoint.
 */
#include "objectives/ObjectiveTypes.h"

#include "objectives/CheckPointScript.h"
#include "objectives/FinalPositionScript.h"
#include "objectives/ObjectiveDialogScript.h"
#include "objectives/ObjectiveFreeMode.h"
#include "objectives/ParkingPositionScript.h"
#include "objectives/PassengerEndPosition.h"
#include "objectives/PassengerEndPositionFinalPosition.h"

namespace busline {

void RegisterObjectiveTypes(TypeRegistry& registry) {
  // The strings are separate from the template arguments: renaming a class does not change its
  // registered name, and a new component needs its own entry.
  registry.Register<ObjectiveDialogScript>("ObjectiveDialogScript");
  registry.Register<ObjectiveFreeMode>("ObjectiveFreeMode");
  registry.Register<ParkingPositionScript>("ParkingPositionScript");
  registry.Register<FinalPositionScript>("FinalPositionScript");
  registry.Register<PassengerEndPosition>("PassengerEndPosition");
  registry.Register<PassengerEndPositionFinalPosition>("PassengerEndPositionFinalPosition");
  registry.Register<CheckPointScript>("CheckPointScript");
}

}  // namespace busline
