/*
 * Both handlers end in a scene load; the chosen index is left in GameConstants::enviormentNo,
 * outside this component, and is written before the load is requested.
 */
#include "frontend/EnvironmentHandler.h"

#include "state/GameConstants.h"
#include "state/SceneCatalogue.h"

namespace busline {

void EnvironmentHandler::EnvironmentButtonClicked(int index) {
  GameConstants::enviormentNo = index;
  SceneManager::LoadScene(scenes::kBusSelection);
}

void EnvironmentHandler::BackButtonClicked() {
  SceneManager::LoadScene(scenes::kMainMenu);
}

void EnvironmentHandler::Describe(TypeInfo<EnvironmentHandler>& t) {
  t.method("EnvironmentButtonClicked", &EnvironmentHandler::EnvironmentButtonClicked)
      .method("BackButtonClicked", &EnvironmentHandler::BackButtonClicked);
}

}  // namespace busline
