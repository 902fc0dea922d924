#pragma once

#include "platform/core/Engine.h"
#include "platform/core/TypeInfo.h"

namespace busline {

// The environment screen ("Environment Selection") of the variant flow. Its handlers play no
// click sound.
class EnvironmentHandler : public Behaviour {
 public:
  // GameConstants::enviormentNo = index (the button's own index, set in the scene), then an
  // immediate load of "BusSelection".
  void EnvironmentButtonClicked(int index);
  void BackButtonClicked();  // immediate load of "MainMenu"

  static void Describe(TypeInfo<EnvironmentHandler>& t);
};

}  // namespace busline
