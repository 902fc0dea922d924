/*
 * Builds level scene names and reloads the active scene through its build index, not its name.
 */
#include "state/SceneCatalogue.h"

#include "platform/core/Engine.h"

namespace busline::scenes {

std::string LevelScene(int level) {
  return "Level" + std::to_string(level);
}

void ReloadActiveScene() {
  SceneManager::LoadScene(SceneManager::GetActiveScene().buildIndex());
}

}  // namespace busline::scenes
