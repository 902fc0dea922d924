#pragma once

#include "platform/core/Engine.h"
#include "platform/core/TypeInfo.h"

namespace busline {

// The pause dialog: resume, restart, home, and the steering layout (1 = left and right buttons,
// 2 = steering wheel, stored as "Controls"). Owns the run-wide pause flag.
class PauseMenuScript : public Behaviour {
 public:
  Ref<GameObject> PauseDialog;              // the pause dialog
  static inline bool isGamePaused = false;  // run-wide; the countdown stands still while set
  Ref<GameObject> buttonsTick;              // tick on the buttons option
  Ref<GameObject> steeringTick;             // tick on the steering-wheel option
  Ref<GameObject> LeftButton;               // left steering button of the buttons layout
  Ref<GameObject> RightButton;              // right steering button of the buttons layout
  Ref<GameObject> Steering;                 // the on-screen steering wheel

  // Logs the stored layout, clears the pause flag and sets the ticks from "Controls".
  void Start() override;

  void PauseButtonClicked();
  void ResumeButtonClicked();
  void RestartButtonClicked();  // interstitial, then the same scene by build position
  void HomeButtonClicked();     // interstitial, then "MainMenu"
  void ButtonsOptionClicked();
  void SteeringOptionClicked();
  void ShowPauseDailog();  // dialog on, time scale 0
  void HidePauseDialog();  // dialog off, time scale 1

  static void Describe(TypeInfo<PauseMenuScript>& t);

 private:
  void LeaveLevel();  // what restart and home share before their load
};

}  // namespace busline
