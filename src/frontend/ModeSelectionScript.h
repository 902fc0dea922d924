#pragma once

#include "platform/core/Engine.h"
#include "platform/core/TypeInfo.h"

namespace busline {

class Slider;

// Mode selection ("ModeSelection"). The operation names run across the modes, as the scene binds
// them: cityStuntMode stores mode 1 and goes to the garage (then the stunt course); StuntMode
// stores mode 2 and goes to level selection. Both load at once, behind the loading panel, which
// stays up until the next scene replaces this one.
class ModeSelectionScript : public Behaviour {
 public:
  Ref<GameObject> Loading;  // the loading panel; inactive until a mode is chosen
  Ref<Slider> slider;       // progress on the loading panel, range 0..100

  void cityStuntMode();      // click, "SelectedMode" = 1, panel on, WaitforcityStuntMode
  void StuntMode();          // click, "SelectedMode" = 2, panel on, WaitforStuntMode
  void backbuttonclicked();  // click, immediate load of "MainMenu"

  // The asynchronous loads with progress (LoadWithProgress) of "BusSelection" and
  // "LevelSelection"; started by the two operations above.
  Routine WaitforcityStuntMode();
  Routine WaitforStuntMode();

  static void Describe(TypeInfo<ModeSelectionScript>& t);
};

}  // namespace busline
