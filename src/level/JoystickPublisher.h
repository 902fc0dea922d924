#pragma once

#include "platform/core/TypeInfo.h"
#include "platform/ui/VirtualJoystick.h"

namespace busline {

// The walking stick: each frame it publishes its axes under "JoyStickValX" and "JoyStickValY",
// where the walker's control reads them (0 and 0 at rest).
class JoystickPublisher : public VirtualJoystick {
 public:
  void Update() override;

  static void Describe(TypeInfo<JoystickPublisher>& t);
};

}  // namespace busline
