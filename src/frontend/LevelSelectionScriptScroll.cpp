/*
 * Start restores normal time; a press then writes the level number to Prefs, which outlives this
 * scene, before the next scene is requested.
 */
#include "frontend/LevelSelectionScriptScroll.h"

#include "frontend/Frontend_internal.h"
#include "platform/core/FindRequired.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Image.h"
#include "state/PrefKeys.h"
#include "state/SceneCatalogue.h"
#include "state/SceneSounds.h"

namespace busline {

void LevelSelectionScriptScroll::Start() {
  Time::setTimeScale(1);
}

void LevelSelectionScriptScroll::LevelButtonClicked(int level) {
  PlayClickSound(*this);
  // No comparison with a level count comes first, so the sum saturates: index 4 stores 5, and
  // INT_MAX stays INT_MAX.
  Prefs::SetInt(prefkeys::kCurrentLevel, frontend_internal::SaturatingAdd(level, 1));
  // A null result only skips the picture; the load below is requested either way.
  if (auto* picture = RequiredComponent<Image>(FindRequired("Loading", *this), *this))
    picture->SetEnabled(true);
  SceneManager::LoadScene(scenes::kEnvironmentSelection);
}

void LevelSelectionScriptScroll::BackButtonClicked() {
  PlayClickSound(*this);
  SceneManager::LoadScene(scenes::kMainMenu);
}

void LevelSelectionScriptScroll::Describe(TypeInfo<LevelSelectionScriptScroll>& t) {
  using S = LevelSelectionScriptScroll;
  t.method("LevelButtonClicked", &S::LevelButtonClicked)
      .method("BackButtonClicked", &S::BackButtonClicked);
}

}  // namespace busline
