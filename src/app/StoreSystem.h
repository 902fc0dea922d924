#pragma once

#include "platform/core/EngineSystem.h"

namespace busline {

class Store;

// The store at the frame boundary: its writer's news reaches the log on the main thread, and a
// scene switch hands every change to the writer.
class StoreSystem final : public EngineSystem {
 public:
  explicit StoreSystem(Store& store) : store_(store) {}
  void BeforeSceneSwitch() override;
  void EndOfFrame() override;
  // Moves pending news into the log now (at start-up and on quit).
  void DrainNews();

 private:
  Store& store_;
};

}  // namespace busline
