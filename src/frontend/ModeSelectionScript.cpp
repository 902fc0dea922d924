/*
 * Each mode handler stores its mode, raises the loading panel and starts a routine that loads the
 * next scene. The two differ only in the stored value and the target scene. Going back skips the
 * panel and switches directly.
 */
#include "frontend/ModeSelectionScript.h"

#include "frontend/Frontend_internal.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Slider.h"
#include "state/PrefKeys.h"
#include "state/SceneCatalogue.h"
#include "state/SceneLoading.h"
#include "state/SceneSounds.h"

namespace busline {

void ModeSelectionScript::cityStuntMode() {
  PlayClickSound(*this);
  // The constants do not follow the method names: cityStuntMode stores kModeStunt, while StuntMode
  // stores kModeLevels.
  Prefs::SetInt(prefkeys::kSelectedMode, prefkeys::kModeStunt);
  // The slider belongs to this panel, so the panel goes up before the routine starts reporting
  // progress.
  SetActive(Loading, true);
  StartRoutine(WaitforcityStuntMode());
}

void ModeSelectionScript::StuntMode() {
  PlayClickSound(*this);
  Prefs::SetInt(prefkeys::kSelectedMode, prefkeys::kModeLevels);
  SetActive(Loading, true);
  StartRoutine(WaitforStuntMode());
}

void ModeSelectionScript::backbuttonclicked() {
  PlayClickSound(*this);
  SceneManager::LoadScene(scenes::kMainMenu);
}

Routine ModeSelectionScript::WaitforcityStuntMode() {
  return LoadWithProgress(std::string(scenes::kBusSelection), slider);
}

Routine ModeSelectionScript::WaitforStuntMode() {
  return LoadWithProgress(std::string(scenes::kLevelSelection), slider);
}

void ModeSelectionScript::Describe(TypeInfo<ModeSelectionScript>& t) {
  using S = ModeSelectionScript;
  t.field("Loading", &S::Loading)
      .field("slider", &S::slider)
      .method("cityStuntMode", &S::cityStuntMode)
      .method("StuntMode", &S::StuntMode)
      .method("backbuttonclicked", &S::backbuttonclicked);
}

}  // namespace busline
