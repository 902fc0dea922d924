#pragma once

#include "platform/core/Engine.h"
#include "platform/core/TypeInfo.h"

namespace busline {

// The garage's turntable: turns its object about its own vertical axis while the object is
// active.
class BusRotation : public Behaviour {
 public:
  static constexpr float kDegreesPerSecond = 30;  // per second of game time

  // Every frame: kDegreesPerSecond x the frame's game time, in degrees, about the own y axis.
  void Update() override;

  static void Describe(TypeInfo<BusRotation>& t);
};

}  // namespace busline
