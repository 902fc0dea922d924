/*
 * Passes control between the vehicles of a list. Start runs SetupVehicles, which disables every
 * filled entry and then selects the default; SelectVehicle releases the previous vehicle before it
 * gives controls, input and camera to the new one. Both rely on selected_, which DisableVehicle
 * sets back to -1 when it disables the selected vehicle.
 */
#include "platform/vehicles/VehicleManager.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/TypeInfo.h"
#include "platform/vehicles/FollowCameraController.h"
#include "platform/vehicles/VehicleController.h"
#include "platform/vehicles/VehicleInput.h"

namespace busline {

namespace {
// Recurses through the whole subtree, so inputs on child objects are linked too.
void LinkInputsBelow(GameObject& o, VehicleController& vehicle) {
  for (VehicleInput* in : o.GetComponents<VehicleInput>())
    in->target.Set(&vehicle);
  for (GameObject* child : o.ChildrenSnapshot())
    LinkInputsBelow(*child, vehicle);
}
}  // namespace

void VehicleManager::Start() {
  SetupVehicles();
}

void VehicleManager::SetupVehicles() {
  for (const Ref<VehicleController>& v : vehicles) {
    if (VehicleController* c = v.Peek()) DisableVehicle(*c);
  }
  SelectVehicle(defaultVehicle);
}

VehicleController* VehicleManager::selected() const {
  // The list is public and may shrink after a selection, so the stored index is checked again on
  // each call.
  if (selected_ < 0 || selected_ >= static_cast<int>(vehicles.size())) return nullptr;
  return vehicles[static_cast<size_t>(selected_)].Peek();
}

void VehicleManager::DisableVehicle(VehicleController& vehicle) {
  vehicle.SetControlsEnabled(false);
  if (VehicleInput* shared = input.Peek(); shared && shared->target.Peek() == &vehicle)
    shared->target.Reset();
  // Cleared before the hook, so OnVehicleDisabled already sees no selection.
  if (selected() == &vehicle) selected_ = -1;
  OnVehicleDisabled(vehicle);
}

void VehicleManager::SelectVehicle(int index) {
  const int size = static_cast<int>(vehicles.size());
  VehicleController* vehicle =
      index >= 0 && index < size ? vehicles[static_cast<size_t>(index)].Peek() : nullptr;
  if (!vehicle) {
    Log::Write(gameObject().path() + ": VehicleManager.SelectVehicle(" + std::to_string(index) +
               "): " + (index >= 0 && index < size ? "that entry is empty" : "no such entry") +
               " (the list has " + std::to_string(size) + ")");
    return;
  }
  // Must come before the linking below, because DisableVehicle drops the shared input's target and
  // resets selected_. Selecting the current vehicle again skips this but repeats the rest, hook
  // included.
  if (VehicleController* before = selected(); before && before != vehicle) DisableVehicle(*before);
  vehicle->SetControlsEnabled(true);
  if (VehicleInput* shared = input.Peek()) {
    shared->SetEnabled(true);
    shared->target.Set(vehicle);
  } else {
    LinkInputsBelow(vehicle->gameObject(), *vehicle);
  }
  if (FollowCameraController* camera = followCamera.Peek()) camera->SetTarget(&vehicle->pivot());
  // Set before the hook, so an override that asks for selected() gets the new vehicle.
  selected_ = index;
  OnVehicleSelected(index, *vehicle);
}

void VehicleManager::Describe(TypeInfo<VehicleManager>& t) {
  t.field("vehicles", &VehicleManager::vehicles)
      .field("defaultVehicle", &VehicleManager::defaultVehicle)
      .field("input", &VehicleManager::input)
      .field("followCamera", &VehicleManager::followCamera)
      .method("SelectVehicle", &VehicleManager::SelectVehicle);
}

}  // namespace busline
