/*
 * Runs a level from its start to its win or loss. Start loads the countdown and hides the
 * controls; Update counts down once both check and isGameStarted are set, and calls ShowGameOver
 * when the time is used up. ShowGameComplete pays the reward and may unlock a level. Both endings
 * set isGameComplete, which Update reads before declaring a loss. Other components reach the
 * controller through the static instance, and nitro presses leave it through static events.
 */
#include "level/GameplayScript.h"

#include "ads/AdsPluginScript.h"
#include "level/PauseMenuScript.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/FindRequired.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Text.h"
#include "state/PrefKeys.h"
#include "state/SceneSounds.h"

namespace busline {

void GameplayScript::Awake() {
  instance.Set(this);
}

void GameplayScript::Start() {
  if (AdsPluginScript* ads = AdsPluginScript::Instance()) ads->RequestBanner(AdPosition::TopLeft);
  const int mode = Prefs::GetInt(prefkeys::kSelectedMode, 0);
  // Modes 1 and 2 both show the nitro button, and mode 1 also hides the object named "nitrobar".
  // Another value, such as the default 0, leaves the button as the scene has it.
  if (mode == 2) {
    SetActive(nitrobutton, true);
  } else if (mode == 1) {
    SetActive(nitrobutton, true);
    if (GameObject* bar = FindRequired("nitrobar", *this)) bar->SetActive(false);
  }
  // Both flags are static and outlive the scene. Without this reset, a level loaded after a
  // finished one would begin with isGameComplete still true and could not be lost on time.
  isGameStarted = false;
  isGameComplete = false;
  ApplyOppositeLayout();
  HideGameButtons();
  currentTime = LevelTime;
}

// Before hiding the whole list the start shows the layout opposite to ShowGameButtons'; it is
// never seen, since everything is hidden right after.
void GameplayScript::ApplyOppositeLayout() {
  if (GameButtons.size() < 3) return;
  const int controls = Prefs::GetInt(prefkeys::kControls, 0);
  if (controls == 1) {
    SetActive(GameButtons[0], true);
    SetActive(GameButtons[1], true);
    SetActive(GameButtons[2], false);
  } else if (controls == 2) {
    SetActive(GameButtons[0], false);
    SetActive(GameButtons[1], false);
    SetActive(GameButtons[2], true);
  }
}

void GameplayScript::Update() {
  if (!check || !isGameStarted) return;
  // The frame that uses up the time only updates the label; the loss follows on a later frame.
  // With 0.01 s left and a 0.02 s frame, currentTime becomes -0.01, the label reads "0 : 00", and
  // the next Update reaches the check below.
  const float t = currentTime;
  if (t > 0 && !PauseMenuScript::isGamePaused) {
    currentTime = t - Time::deltaTime();
    TimeText.With([this](Text& text) { text.text = ToMinuteSeconds(currentTime); });
    return;
  }
  // Winning does not stop the countdown, so it can still reach zero afterwards; isGameComplete
  // keeps that from turning into a loss. After a loss it keeps ShowGameOver from running again on
  // later frames.
  if (!isGameComplete && currentTime <= 0 && !PauseMenuScript::isGamePaused) ShowGameOver();
}

// Shows the whole list first and then takes away what the stored layout does not use, so entries
// from index 3 on appear in either layout. A value other than 1 or 2 leaves everything shown.
void GameplayScript::ShowGameButtons() {
  for (const auto& b : GameButtons)
    SetActive(b, true);
  const int controls = Prefs::GetInt(prefkeys::kControls, 2);
  if (GameButtons.size() < 3) return;
  if (controls == 2) {
    SetActive(GameButtons[2], false);
  } else if (controls == 1) {
    SetActive(GameButtons[0], false);
    SetActive(GameButtons[1], false);
  }
}

void GameplayScript::HideGameButtons() {
  for (const auto& b : GameButtons)
    SetActive(b, false);
}

void GameplayScript::ShowGameComplete() {
  SetActive(completeText, false);
  const int totalLevels = Prefs::GetInt(prefkeys::kTotalLevels, 1);
  const int currentLevel = Prefs::GetInt(prefkeys::kCurrentLevel, 1);
  const int cash = Prefs::GetInt(prefkeys::kUserCash, 0);
  // Winning level 3 with 250 coins gives a reward of 300 and stores 550.
  const int reward = currentLevel * 100;
  RewardText.With([reward](Text& text) { text.text = std::to_string(reward); });
  Prefs::SetInt(prefkeys::kUserCash, cash + reward);
  // Only a win on the highest unlocked level raises the count: with 5 stored, winning level 5
  // stores 6, while replaying level 3 leaves it at 5.
  if (currentLevel == totalLevels) Prefs::SetInt(prefkeys::kTotalLevels, totalLevels + 1);
  isGameComplete = true;
  HideGameButtons();
  SetActive(GameCompleteDialog, true);
  StopSoundOn("GPSound", *this);
  PlaySoundOn("LevelCompleteSound", *this);
}

void GameplayScript::ShowAdGameComplete() {
  Invoke("ShowGameComplete", 2.0f);
}

// The time scale stays at 0 after this returns; the buttons in GameFailScript set it back to 1.
void GameplayScript::ShowGameOver() {
  isGameComplete = true;
  HideGameButtons();
  SetActive(GameFailDialog, true);
  StopSoundOn("GPSound", *this);
  PlaySoundOn("LevelFailsound", *this);
  Time::setTimeScale(0);
}

void GameplayScript::ShowAdGamefail() {
  Invoke("ShowGameOver", 2.0f);
}

// Does not set PauseMenuScript::isGamePaused, so the freeze here rests on the time scale alone.
// PauseMenuScript::ResumeButtonClicked restores the volume, the time scale and the controls.
void GameplayScript::pausebuttonclicked() {
  AudioListener::SetVolume(0);
  Time::setTimeScale(0);
  HideGameButtons();
  SetActive(pausedialouge, true);
}

void GameplayScript::ShowAd() {
  if (AdsPluginScript* ads = AdsPluginScript::Instance()) ads->ShowInterstitial();
}

// Press and release share one flag, so whichever finds no listener first is the one logged, under
// its own handler name. The flag is not cleared when a listener appears later.
void GameplayScript::RaiseNitro(Event& event, const char* handler) {
  if (event.listenerCount() == 0) {
    if (!reportedNoNitro_)
      Log::Write(gameObject().path() + ": GameplayScript." + handler +
                 ": no active VehicleNitro in the scene");
    reportedNoNitro_ = true;
    return;
  }
  event.Raise();
}

void GameplayScript::NitroButtonClickedDown() {
  RaiseNitro(nitroPressed, "NitroButtonClickedDown");
  nitrobuttonsound.With([](AudioSource& s) { s.Play(); });
}

void GameplayScript::NitroButtonClickedUp() {
  RaiseNitro(nitroReleased, "NitroButtonClickedUp");
  nitrobuttonsound.With([](AudioSource& s) { s.Stop(); });
}

// The fraction is dropped, not rounded, and seconds up to 9 get a leading zero: 59.9 gives "0 :
// 59", 60 gives "1 : 00" and 9.99 gives "0 : 09".
std::string GameplayScript::ToMinuteSeconds(float time) {
  const int i = static_cast<int>(time);  // toward zero
  const int minutes = i / 60;
  const int seconds = i - 60 * minutes;
  return std::to_string(minutes) + (seconds <= 9 ? " : 0" : " : ") + std::to_string(seconds);
}

// "ShowGameComplete" and "ShowGameOver" are also passed to Invoke by the two delayed variants, so
// these spellings must stay in step with those calls.
void GameplayScript::Describe(TypeInfo<GameplayScript>& t) {
  t.field("GameButtons", &GameplayScript::GameButtons)
      .staticField("isGameStarted", &GameplayScript::isGameStarted)
      .staticField("isGameComplete", &GameplayScript::isGameComplete)
      .field("TimeText", &GameplayScript::TimeText)
      .field("LevelTime", &GameplayScript::LevelTime, Limits::Unit("s"))
      .field("GameCompleteDialog", &GameplayScript::GameCompleteDialog)
      .field("GameFailDialog", &GameplayScript::GameFailDialog)
      .field("RewardText", &GameplayScript::RewardText)
      .field("completeText", &GameplayScript::completeText)
      .field("pausedialouge", &GameplayScript::pausedialouge)
      .field("nitrobutton", &GameplayScript::nitrobutton)
      .field("resetbutton", &GameplayScript::resetbutton)
      .field("nitrobuttonsound", &GameplayScript::nitrobuttonsound)
      .field("check", &GameplayScript::check)
      .staticField("instance", &GameplayScript::instance)
      .method("ShowGameButtons", &GameplayScript::ShowGameButtons)
      .method("HideGameButtons", &GameplayScript::HideGameButtons)
      .method("ShowGameComplete", &GameplayScript::ShowGameComplete)
      .method("ShowAdGameComplete", &GameplayScript::ShowAdGameComplete)
      .method("ShowGameOver", &GameplayScript::ShowGameOver)
      .method("ShowAdGamefail", &GameplayScript::ShowAdGamefail)
      .method("pausebuttonclicked", &GameplayScript::pausebuttonclicked)
      .method("ShowAd", &GameplayScript::ShowAd)
      .method("NitroButtonClickedDown", &GameplayScript::NitroButtonClickedDown)
      .method("NitroButtonClickedUp", &GameplayScript::NitroButtonClickedUp);
}

}  // namespace busline
