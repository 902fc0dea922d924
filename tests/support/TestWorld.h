#pragma once

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/runtime/PlatformSystems.h"

namespace busline::test {

// A running engine over a temporary assets folder, stepped at a fixed frame step, with its log
// kept in memory (not echoed) and the platform's systems in their headless form, in the game's
// order (a fresh in-memory store in Prefs, silence, the null renderer, the simulated ad
// networks). Scenes are written as files, as the game's are.
class TestWorld {
 public:
  explicit TestWorld(const std::function<void(TypeRegistry&)>& types = {},
                     PlatformOptions platform = {});
  ~TestWorld();

  Engine& engine() { return *engine_; }
  PlatformSystems& systems() { return *systems_; }
  const std::filesystem::path& dir() const { return dir_; }
  // Writes a file below the assets folder (folders made as needed).
  void WriteFile(const std::string& relativePath, const std::string& text);
  // Writes a scene file "scenes/NAME.json" and lists it in build.json with the others written.
  void WriteScene(const std::string& name, const std::string& json);
  // Loads a scene now; false with the error (also kept in lastError()).
  bool Load(const std::string& name);
  const std::string& lastError() const { return lastError_; }
  void Step(int frames = 1, double dt = 1.0 / 60.0);
  const std::vector<std::string>& log() const { return engine_->log().lines(); }
  // Log lines from `from` on, joined with '\n': for one-assertion comparisons.
  std::string LogFrom(size_t from = 0) const;
  GameObject* Find(const std::string& path) const;

 private:
  void WriteBuild();
  std::filesystem::path dir_;
  std::vector<std::string> scenes_;
  std::unique_ptr<PlatformSystems> systems_;  // made before the engine, so that it outlives it
  std::unique_ptr<Engine> engine_;
  std::string lastError_;
};

}  // namespace busline::test
