#pragma once

#include <memory>

#include "platform/core/EngineSystem.h"
#include "platform/store/Store.h"

namespace busline {

// The run's store at the frame boundary: while added it is the store Prefs forwards to, its
// writer's news reaches the log on the main thread, and a scene switch hands every change to the
// writer.
class StoreSystem final : public EngineSystem {
 public:
  explicit StoreSystem(std::unique_ptr<Store> store) : store_(std::move(store)) {}
  Store& store() { return *store_; }
  // Puts `store` in the old one's place, in Prefs too while added (a test starting afresh); the
  // old one is closed, having flushed as its destructor does.
  void Replace(std::unique_ptr<Store> store);

  void OnAdded() override;    // installs the store in Prefs
  void OnRemoved() override;  // uninstalls it
  void BeforeSceneSwitch() override;
  void EndOfFrame() override;
  // Moves pending news into the log now (at start-up and on quit).
  void DrainNews();

 private:
  std::unique_ptr<Store> store_;  // never null
};

}  // namespace busline
