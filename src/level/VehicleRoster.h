#pragma once

#include "platform/vehicles/VehicleManager.h"

namespace busline {

template <class T>
class TypeInfo;

// The game's additions to the pack's vehicle manager: when the level starts, the list is built
// from the roster object (named and tagged "Cars", whose child i is bus i + 1) and the bus chosen
// in the garage ("SelectedBus", default 1) is activated and selected; it stays the driven bus for
// the whole level. Every other bus stands disabled the pack's way (throttle 0, brake 1).
//
// Uses the inherited fields: `vehicles` (its size is set in the scene; grown to the roster's
// child count when shorter), `defaultVehicle` (overwritten at the start), `input` (the touch
// input the player drives with) and `followCamera` (the driving camera).
//
// Lifecycle: acts once, in Start (after every Awake of the scene). A "SelectedBus" outside
// 1..number of buses is clamped into that range and logged, instead of indexing past the list.
class VehicleRoster : public VehicleManager {
 public:
  static void Describe(TypeInfo<VehicleRoster>& t);

 protected:
  void SetupVehicles() override;
};

}  // namespace busline
