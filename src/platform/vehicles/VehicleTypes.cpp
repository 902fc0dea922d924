/*
 * Registers the vehicle and walking components with the type registry under fixed names, and gives
 * the follow camera a check of its view key.
 */
#include "platform/vehicles/VehicleTypes.h"

#include "platform/core/Input.h"
#include "platform/core/TypeInfo.h"
#include "platform/vehicles/CharacterUserControl.h"
#include "platform/vehicles/FollowCameraController.h"
#include "platform/vehicles/VehicleController.h"
#include "platform/vehicles/VehicleDamage.h"
#include "platform/vehicles/VehicleEngineSound.h"
#include "platform/vehicles/VehicleInput.h"
#include "platform/vehicles/VehicleManager.h"
#include "platform/vehicles/VehicleTelemetry.h"
#include "platform/vehicles/WalkingCharacter.h"
#include "platform/vehicles/WaypointMover.h"

namespace busline {

namespace {
// Accepts an empty key name or one that KeyFromName recognises. Otherwise it returns false with
// the reason in error, which is written only on failure; the component itself is not changed.
bool KnownViewKey(FollowCameraController& c, std::string& error) {
  if (c.viewKey.empty() || KeyFromName(c.viewKey)) return true;
  error = "unknown key \"" + c.viewKey + "\"";
  return false;
}
}  // namespace

void RegisterVehicleTypes(TypeRegistry& r) {
  r.Register<VehicleController>("VehicleController");
  r.Register<VehicleInput>("VehicleInput");
  r.Register<VehicleManager>("VehicleManager");
  // The value Register returns is passed on to AfterLoad, together with the field name and the
  // check for it, so registration has to happen first.
  AfterLoad<FollowCameraController>(r.Register<FollowCameraController>("FollowCameraController"),
                                    "viewKey", KnownViewKey);
  r.Register<VehicleTelemetry>("VehicleTelemetry");
  r.Register<VehicleDamage>("VehicleDamage");
  r.Register<VehicleEngineSound>("VehicleEngineSound");
  r.Register<WaypointMover>("WaypointMover");
  r.Register<WalkingCharacter>("WalkingCharacter");
  r.Register<CharacterUserControl>("CharacterUserControl");
}

}  // namespace busline
