/*
 * Handles the two ways out of the level-complete dialog; each plays the click, sets the time scale
 * to 1 and loads a scene.
 */
#include "level/GameCompleteScript.h"

#include "platform/store/Prefs.h"
#include "state/PrefKeys.h"
#include "state/SceneCatalogue.h"
#include "state/SceneSounds.h"

namespace busline {

void GameCompleteScript::NextButtonClicked() {
  PlayClickSound(*this);
  Time::setTimeScale(1);
  const int next = Prefs::GetInt(prefkeys::kCurrentLevel, 1) + 1;
  // The raised number is stored even past the end: if kLastLevel were 10, leaving level 10 would
  // store 11 and open the main menu.
  Prefs::SetInt(prefkeys::kCurrentLevel, next);
  SceneManager::LoadScene(next > scenes::kLastLevel ? std::string(scenes::kMainMenu)
                                                    : scenes::LevelScene(next));
}

void GameCompleteScript::HomeButtonClicked() {
  PlayClickSound(*this);
  Time::setTimeScale(1);
  SceneManager::LoadScene(scenes::kMainMenu);
}

void GameCompleteScript::Describe(TypeInfo<GameCompleteScript>& t) {
  t.method("NextButtonClicked", &GameCompleteScript::NextButtonClicked)
      .method("HomeButtonClicked", &GameCompleteScript::HomeButtonClicked);
}

}  // namespace busline
