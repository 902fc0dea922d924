/*
 * Handles the two ways out of the fail dialog; GameplayScript::ShowGameOver leaves time at scale
 * 0, so both set it back to 1 before loading a scene.
 */
#include "level/GameFailScript.h"

#include "state/SceneCatalogue.h"
#include "state/SceneSounds.h"

namespace busline {

void GameFailScript::RestartButtonClicked() {
  Time::setTimeScale(1);
  PlayClickSound(*this);
  scenes::ReloadActiveScene();
}

void GameFailScript::HomeButtonClicked() {
  PlayClickSound(*this);
  Time::setTimeScale(1);
  SceneManager::LoadScene(scenes::kMainMenu);
}

void GameFailScript::Describe(TypeInfo<GameFailScript>& t) {
  t.method("RestartButtonClicked", &GameFailScript::RestartButtonClicked)
      .method("HomeButtonClicked", &GameFailScript::HomeButtonClicked);
}

}  // namespace busline
