#pragma once

#include "platform/core/Engine.h"
#include "platform/core/TypeInfo.h"

namespace busline {

// The buttons of the level-fail dialog.
class GameFailScript : public Behaviour {
 public:
  void RestartButtonClicked();  // the same scene again, by build position
  void HomeButtonClicked();
  static void Describe(TypeInfo<GameFailScript>& t);
};

}  // namespace busline
