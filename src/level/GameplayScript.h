#pragma once

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeInfo.h"

namespace busline {

class Text;
class AudioSource;

// The level controller: one per level scene (and the stunt scene). Owns the countdown and its
// label, the game controls shown while driving, and the two ends of a level: lost (fail dialog,
// time frozen) or won (coins, unlock, complete dialog). Objectives decide when the level is won.
class GameplayScript : public Behaviour {
 public:
  std::vector<Ref<GameObject>> GameButtons;   // shown while driving; 0..2 form the steering layout
  static inline bool isGameStarted = false;   // run-wide: the objective dialog started the level
  static inline bool isGameComplete = false;  // run-wide: the level has ended, won or lost
  Ref<Text> TimeText;                         // shows the remaining time
  float LevelTime = 0;                        // seconds: the level's time limit
  Ref<GameObject> GameCompleteDialog;         // shown when the level is won
  Ref<GameObject> GameFailDialog;             // shown when the level is lost
  Ref<Text> RewardText;                       // in the complete dialog: the coins won
  Ref<GameObject> completeText;               // hidden when the level is won
  Ref<GameObject> pausedialouge;              // shown by pausebuttonclicked
  Ref<GameObject> nitrobutton;                // the nitro button
  Ref<GameObject> resetbutton;                // the stunt reset button; never touched here
  Ref<AudioSource> nitrobuttonsound;          // plays while the nitro button is held
  bool check = false;                         // the countdown switch, set by the timed dialog
  // The scene's level controller: set when the component is created, never cleared. A weak
  // handle, so that after the level is left it names a gone controller instead of freed memory.
  static inline Ref<GameplayScript> instance;
  // The nitro button held and released. The driven bus's nitro listens while it is enabled;
  // run-wide rather than per controller, so a bus enabled before the controller's Awake hears it.
  static inline Event nitroPressed;
  static inline Event nitroReleased;

  void Awake() override;
  // The level starts: banner, nitro controls, flags cleared, controls hidden, countdown loaded.
  void Start() override;
  // The countdown, every frame, while `check` and `isGameStarted` are set.
  void Update() override;

  void ShowGameButtons();     // every control, then the stored steering layout ("Controls", def. 2)
  void HideGameButtons();     // every control hidden, in list order
  void ShowGameComplete();    // the level is won: reward, unlock, dialog, sound
  void ShowAdGameComplete();  // ShowGameComplete 2 s of game time later
  void ShowGameOver();        // the level is lost: dialog, sound, time scale 0
  void ShowAdGamefail();      // ShowGameOver 2 s of game time later
  void pausebuttonclicked();  // mute, freeze, hide the controls, show the pause dialog
  void ShowAd();              // the ad manager's interstitial
  // The nitro button held and released: raises `nitroPressed` or `nitroReleased`, and
  // `nitrobuttonsound` plays or stops. With no listener the press is logged, once.
  void NitroButtonClickedDown();
  void NitroButtonClickedUp();
  // "2 : 05" from 125.4 s: whole seconds, minutes without leading zeros.
  static std::string ToMinuteSeconds(float time);

  float remainingTime() const { return currentTime; }
  static void Describe(TypeInfo<GameplayScript>& t);

 private:
  void ApplyOppositeLayout();
  void RaiseNitro(Event& event, const char* handler);
  float currentTime = 0;          // seconds left; loaded from LevelTime at the start
  bool reportedNoNitro_ = false;  // a press without a nitro component is logged once
};

}  // namespace busline
