#pragma once

#include "platform/vehicles/VehicleController.h"

namespace busline {

template <class T>
class TypeInfo;

// The game's addition to the pack's vehicle controller: every physics step, right after the pack
// computes the bus's forward speed, it is stored under "BusSpeed" (m/s, negative reversing) for
// the speedometer. Every active bus writes; the level keeps only the driven bus active.
class SpeedPublisher : public VehicleController {
 public:
  static void Describe(TypeInfo<SpeedPublisher>& t);

 protected:
  void OnPhysicsStep(float forwardSpeed) override;
};

}  // namespace busline
