#pragma once

#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/TypeInfo.h"

namespace busline {

class Slider;

// Level selection ("LevelSelection"): one button per level with a lock marker as its first
// child; levels 1..totalLevels are unlocked. An unlocked level is stored as "CurrentLevel" and,
// kLoadDelaySeconds later, the garage loads behind the loading panel; a locked one opens the lock
// dialog, which a control of the scene closes.
class LevelSelectionScript : public Behaviour {
 public:
  static constexpr float kLoadDelaySeconds = 2;  // game seconds from a level press to the load

  std::vector<Ref<GameObject>> LevelsBtns;  // level buttons in level order: element i is level
                                            // i + 1; each one's first child is its lock marker
  Ref<GameObject> Loading;                  // the loading panel; inactive until a level is chosen
  Ref<Slider> slider;                       // progress on the loading panel, range 0..100
  Ref<GameObject> lockdialog;               // shown when a locked level is pressed
  int totalLevels = 1;                      // copy of the stored "totalLevels", taken at Start

  // Each time it is enabled: the secondary network's interstitial (ShowKestrel).
  void OnEnable() override;
  // Once, in the first frame: time scale 1; totalLevels from "totalLevels" (default 1);
  // "CurrentLevel" = totalLevels; the lock markers of the first totalLevels buttons off (all of
  // them when totalLevels exceeds the buttons; a button without children is skipped).
  void Start() override;

  // `level` is the button's zero-based index. Locked (level >= totalLevels): the log line "Level
  // Is Locked" and the lock dialog, nothing else. Otherwise: click, "CurrentLevel" = level + 1,
  // panel on, LoadBusSelection in kLoadDelaySeconds, the log line "Currentr Level is " + the
  // stored "CurrentLevel".
  void LevelButtonClicked(int level);
  void LoadBusSelection();     // starts WaitforLoadBusSelection
  void SelectButtonClicked();  // click sound only
  void BackButtonClicked();    // click, immediate load of "ModeSelection"
  void ShowKestrelAd();        // the log line "KS Called"; nothing else
  void showAd();               // nothing

  // The asynchronous load with progress (LoadWithProgress) of "BusSelection".
  Routine WaitforLoadBusSelection();

  static void Describe(TypeInfo<LevelSelectionScript>& t);
};

}  // namespace busline
