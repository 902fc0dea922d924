#pragma once

#include "platform/core/TypeInfo.h"
#include "platform/vehicles/CharacterUserControl.h"

namespace busline {

// The driver on foot: walks by the on-screen stick's published axes ("JoyStickValX",
// "JoyStickValY", default 0) instead of the keyboard's; C still crouches and jump requests stay.
class WalkerControl : public CharacterUserControl {
 public:
  static void Describe(TypeInfo<WalkerControl>& t);

 protected:
  Vector2 ReadAxes() override;
};

}  // namespace busline
