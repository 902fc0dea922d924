#pragma once

#include "platform/core/Engine.h"
#include "platform/core/TypeInfo.h"
#include "platform/math/Vector3.h"

namespace busline {

class ExitCarScript;

// A level that opens with the driver on foot: at its start the driver stands `standOff` from the
// chosen bus's exit point ("SelectedBus", 1..6), facing it, so that a few steps reach the
// boarding volume whichever bus was chosen. The rest is the on-foot state that leaving the bus
// leaves behind (ExitCarScript's own objects): driver and joystick shown, speedometer, exit
// button and game controls hidden, the camera on the driver's pivot without follow-velocity and
// every bus frozen. Nothing is logged, since nobody pressed the exit button.
//
// Lifecycle: acts once, in Start. It must come after the level's VehicleRoster in the scene file
// (the roster's Start activates the chosen bus and points the camera at it; this then takes the
// camera over). A bus number outside 1..6, or a missing exit point, leaves the driver where the
// scene put it.
class OnFootStart : public Behaviour {
 public:
  Ref<ExitCarScript> exitCar;  // the level's leaving component: driver, pivots, exit points, buses
  Vector3 standOff{3, 0, 0};   // m from the exit point, in its own axes (it turns with its bus)

  void Start() override;

  static void Describe(TypeInfo<OnFootStart>& t);

 private:
  void PlaceDriver(ExitCarScript& exit);
};

}  // namespace busline
