#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace busline {

class FollowCameraController;
class VehicleController;
class VehicleInput;
template <class T>
class TypeInfo;

// Keeps a list of vehicles, one of them selected: the selected vehicle's controls are on, the
// camera follows it and the input drives it; the others stand braked with their controls off.
// A game roster derives from it and overrides SetupVehicles (to fill the list first) or the
// OnVehicle... hooks. Selecting does not activate a vehicle's object.
class VehicleManager : public Behaviour {
 public:
  std::vector<Ref<VehicleController>> vehicles;  // the vehicles; its size is set in the scene;
                                                 // entries may stay null
  int defaultVehicle = 0;                        // index selected when it starts; 0 .. size - 1
  Ref<VehicleInput> input;                       // a shared input, linked to the selected vehicle;
                                                 // null: each vehicle's own inputs are linked
  Ref<FollowCameraController> followCamera;      // made to follow the selected vehicle; null: none

  // Runs SetupVehicles once, after every Awake of the scene.
  void Start() override;

  // The pack's disable step: the vehicle's controls off (throttle 0, brake 1; its input, telemetry
  // and damage components off); a shared input driving it lets go.
  void DisableVehicle(VehicleController& vehicle);
  // The pack's select step: the vehicle at `index` gets its controls on, the follow camera follows
  // its pivot and the input (shared, or the vehicle's own) targets it; the vehicle selected before
  // is disabled. A bad index or an empty entry is logged and changes nothing.
  void SelectVehicle(int index);
  int selectedIndex() const { return selected_; }  // -1 before any selection
  VehicleController* selected() const;

  static void Describe(TypeInfo<VehicleManager>& t);

 protected:
  // At Start: every listed vehicle disabled, then `defaultVehicle` selected.
  virtual void SetupVehicles();
  // After a vehicle was disabled, or selected.
  virtual void OnVehicleDisabled(VehicleController& /*vehicle*/) {}
  virtual void OnVehicleSelected(int /*index*/, VehicleController& /*vehicle*/) {}

 private:
  int selected_ = -1;
};

}  // namespace busline
