#pragma once

#include "platform/core/Engine.h"
#include "platform/core/TypeInfo.h"

namespace busline {

// The buttons of the level-complete dialog.
class GameCompleteScript : public Behaviour {
 public:
  void NextButtonClicked();  // "CurrentLevel" + 1, then that level or "MainMenu" past the last
  void HomeButtonClicked();
  static void Describe(TypeInfo<GameCompleteScript>& t);
};

}  // namespace busline
