/*
 * Turns the stored progress into unlocked buttons, and a button press into a delayed load of the
 * garage. Start copies the progress into totalLevels, and LevelButtonClicked checks presses
 * against that copy. An accepted press goes through a timed call to LoadBusSelection, which starts
 * the routine that is given slider.
 */
#include "frontend/LevelSelectionScript.h"

#include <algorithm>

#include "frontend/Frontend_internal.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Slider.h"
#include "state/PrefKeys.h"
#include "state/SceneCatalogue.h"
#include "state/SceneLoading.h"
#include "state/SceneSounds.h"

namespace busline {

using frontend_internal::WithAds;

void LevelSelectionScript::OnEnable() {
  WithAds([](AdsPluginScript& ads) { ads.ShowKestrel(); });
}

void LevelSelectionScript::Start() {
  // The delay after a level press runs in game time, so a time scale left at 0 would hold the load
  // back.
  Time::setTimeScale(1);
  totalLevels = Prefs::GetInt(prefkeys::kTotalLevels, prefkeys::kTotalLevelsDefault);
  // Preselects the highest unlocked level until a press overwrites it.
  Prefs::SetInt(prefkeys::kCurrentLevel, totalLevels);
  // A negative stored count is raised to 0 before the cast, which would otherwise make it a huge
  // size_t. With 10 buttons, a stored 3 clears locks 0 to 2, a stored 12 all ten, a stored -1
  // none.
  const size_t unlocked =
      std::min(static_cast<size_t>(std::max(totalLevels, 0)), LevelsBtns.size());
  for (size_t i = 0; i < unlocked; ++i) {
    LevelsBtns[i].With([](GameObject& button) {
      if (GameObject* lock = button.child(0)) lock->SetActive(false);
    });
  }
}

void LevelSelectionScript::LevelButtonClicked(int level) {
  // An index is compared with a count: with 3 levels unlocked, 0 to 2 pass and 3 is refused.
  if (level >= totalLevels) {
    Log::Write("Level Is Locked");
    SetActive(lockdialog, true);
    return;
  }
  PlayClickSound(*this);
  // Here level is below totalLevels, so adding 1 cannot overflow.
  Prefs::SetInt(prefkeys::kCurrentLevel, level + 1);
  SetActive(Loading, true);
  Invoke("LoadBusSelection", kLoadDelaySeconds);
  Log::Write("Currentr Level is " + std::to_string(Prefs::GetInt(prefkeys::kCurrentLevel, 0)));
}

void LevelSelectionScript::LoadBusSelection() {
  StartRoutine(WaitforLoadBusSelection());
}

void LevelSelectionScript::SelectButtonClicked() {
  PlayClickSound(*this);
}

void LevelSelectionScript::BackButtonClicked() {
  PlayClickSound(*this);
  SceneManager::LoadScene(scenes::kModeSelection);
}

void LevelSelectionScript::ShowKestrelAd() {
  Log::Write("KS Called");
}

void LevelSelectionScript::showAd() {}

Routine LevelSelectionScript::WaitforLoadBusSelection() {
  return LoadWithProgress(std::string(scenes::kBusSelection), slider);
}

void LevelSelectionScript::Describe(TypeInfo<LevelSelectionScript>& t) {
  using S = LevelSelectionScript;
  t.field("LevelsBtns", &S::LevelsBtns)
      .field("Loading", &S::Loading)
      .field("slider", &S::slider)
      .field("lockdialog", &S::lockdialog)
      .field("totalLevels", &S::totalLevels)
      .method("LevelButtonClicked", &S::LevelButtonClicked)
      .method("LoadBusSelection", &S::LoadBusSelection)
      .method("SelectButtonClicked", &S::SelectButtonClicked)
      .method("BackButtonClicked", &S::BackButtonClicked)
      .method("ShowKestrelAd", &S::ShowKestrelAd)
      .method("showAd", &S::showAd);
}

}  // namespace busline
