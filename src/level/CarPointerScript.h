#pragma once

#include "platform/core/Engine.h"
#include "platform/core/TypeInfo.h"

namespace busline {

// A pointer object (a map marker) that follows the driven bus at its own height: every frame it
// moves over the bus, turns with the bus's heading, keeps its own tilt and lies at 90 degrees
// about z.
//
// Lifecycle: Start finds the roster object by name ("Cars") and takes its child "SelectedBus"
// (default 1) - 1, clamped into the children like the roster does; Update follows it.
class CarPointerScript : public Behaviour {
 public:
  void Start() override;
  void Update() override;

  GameObject* selectedCar() const { return SelectedCar.Peek(); }
  static void Describe(TypeInfo<CarPointerScript>& t);

 private:
  Ref<GameObject> CarsParent;   // the roster object
  Ref<GameObject> SelectedCar;  // the chosen bus's object
};

}  // namespace busline
