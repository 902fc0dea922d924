/*
 * Runs a scene load as a coroutine, with both parameters taken by value so that they live on in
 * its frame between resumptions.
 */
#include "state/SceneLoading.h"

#include "platform/core/Engine.h"
#include "platform/ui/Slider.h"

namespace busline {

Routine LoadWithProgress(std::string scene, Ref<Slider> slider) {
  std::shared_ptr<AsyncOperation> op = SceneManager::LoadSceneAsync(scene);
  op->allowSceneActivation = true;
  while (!op->isDone()) {
    slider.With([&op](Slider& s) { s.SetValue(op->progress() * 100.0f); });
    co_await NextFrame();
  }
}

}  // namespace busline
