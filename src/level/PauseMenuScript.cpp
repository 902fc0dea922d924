/*
 * Pauses and resumes the level, leaves it for a restart or the main menu, and stores the steering
 * layout. Pausing sets isGamePaused, which stops GameplayScript's countdown, and ShowPauseDailog
 * sets the time scale to 0; resuming and LeaveLevel both undo the two and set the volume to 1. The
 * option handlers write the layout to Prefs, where ShowGameButtons reads it on resume.
 */
#include "level/PauseMenuScript.h"

#include "ads/AdsPluginScript.h"
#include "level/GameplayScript.h"
#include "platform/audio/AudioListener.h"
#include "platform/store/Prefs.h"
#include "state/PrefKeys.h"
#include "state/SceneCatalogue.h"
#include "state/SceneSounds.h"

namespace busline {

namespace {

void ShowInterstitial() {
  if (AdsPluginScript* ads = AdsPluginScript::Instance()) ads->ShowInterstitial();
}

}  // namespace

void PauseMenuScript::Start() {
  Log::Write(std::to_string(Prefs::GetInt(prefkeys::kControls, 0)));
  isGamePaused = false;
  // With nothing stored the value is 0, which matches neither branch, so both ticks stay as the
  // scene has them.
  const int controls = Prefs::GetInt(prefkeys::kControls, 0);
  if (controls == 1) {
    SetActive(steeringTick, false);
    SetActive(buttonsTick, true);
  } else if (controls == 2) {
    SetActive(steeringTick, true);
    SetActive(buttonsTick, false);
  }
}

void PauseMenuScript::ButtonsOptionClicked() {
  PlayClickSound(*this);
  SetActive(steeringTick, false);
  SetActive(buttonsTick, true);
  SetActive(Steering, false);
  SetActive(LeftButton, true);
  SetActive(RightButton, true);
  // Storing the choice makes it last: ResumeButtonClicked calls ShowGameButtons, which shows every
  // control and then sorts them by this value.
  Prefs::SetInt(prefkeys::kControls, 1);
}

void PauseMenuScript::SteeringOptionClicked() {
  PlayClickSound(*this);
  SetActive(steeringTick, true);
  SetActive(buttonsTick, false);
  SetActive(Steering, true);
  SetActive(LeftButton, false);
  SetActive(RightButton, false);
  Prefs::SetInt(prefkeys::kControls, 2);
}

void PauseMenuScript::ShowPauseDailog() {
  SetActive(PauseDialog, true);
  Time::setTimeScale(0);
}

void PauseMenuScript::HidePauseDialog() {
  SetActive(PauseDialog, false);
  Time::setTimeScale(1);
}

void PauseMenuScript::PauseButtonClicked() {
  PlayClickSound(*this);
  isGamePaused = true;
  ShowPauseDailog();
}

void PauseMenuScript::ResumeButtonClicked() {
  PlayClickSound(*this);
  // Undoes the mute of GameplayScript::pausebuttonclicked; PauseButtonClicked here leaves the
  // volume alone.
  AudioListener::SetVolume(1);
  GameplayScript::instance.With([](GameplayScript& g) { g.ShowGameButtons(); });
  isGamePaused = false;
  HidePauseDialog();
}

// Callers run this before their load, because the static pause flag would otherwise still be set
// when the next scene begins. The volume goes up before the click, since a pause may have muted
// the sound.
void PauseMenuScript::LeaveLevel() {
  ShowInterstitial();
  AudioListener::SetVolume(1);
  PlayClickSound(*this);
  isGamePaused = false;
  Time::setTimeScale(1);
}

void PauseMenuScript::RestartButtonClicked() {
  LeaveLevel();
  scenes::ReloadActiveScene();
}

void PauseMenuScript::HomeButtonClicked() {
  LeaveLevel();
  SceneManager::LoadScene(scenes::kMainMenu);
}

void PauseMenuScript::Describe(TypeInfo<PauseMenuScript>& t) {
  t.field("PauseDialog", &PauseMenuScript::PauseDialog)
      .staticField("isGamePaused", &PauseMenuScript::isGamePaused)
      .field("buttonsTick", &PauseMenuScript::buttonsTick)
      .field("steeringTick", &PauseMenuScript::steeringTick)
      .field("LeftButton", &PauseMenuScript::LeftButton)
      .field("RightButton", &PauseMenuScript::RightButton)
      .field("Steering", &PauseMenuScript::Steering)
      .method("PauseButtonClicked", &PauseMenuScript::PauseButtonClicked)
      .method("ResumeButtonClicked", &PauseMenuScript::ResumeButtonClicked)
      .method("RestartButtonClicked", &PauseMenuScript::RestartButtonClicked)
      .method("HomeButtonClicked", &PauseMenuScript::HomeButtonClicked)
      .method("ButtonsOptionClicked", &PauseMenuScript::ButtonsOptionClicked)
      .method("SteeringOptionClicked", &PauseMenuScript::SteeringOptionClicked)
      .method("ShowPauseDailog", &PauseMenuScript::ShowPauseDailog)
      .method("HidePauseDialog", &PauseMenuScript::HidePauseDialog);
}

}  // namespace busline
