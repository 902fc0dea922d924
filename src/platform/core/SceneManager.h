#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/AsyncOperation.h"
#include "platform/core/SceneLoader.h"

namespace busline {

class Engine;
class Scene;

// The build's scene list and scene loading. Loads are requests: the switch happens at the end of
// the frame, and the last request of the frame wins. A scene that fails to build is reported
// (file, object, component, field) and the current scene stays.
class SceneManager {
 public:
  SceneManager(Engine& engine, std::filesystem::path assetsDir);

  // For game code, on the running engine.
  static void LoadScene(std::string_view name);
  static void LoadScene(int buildIndex);
  // Starts an asynchronous load; the scene replaces the current one once loaded and allowed.
  // Never done in the frame it was started. A name outside the build is logged and gives an
  // operation that never completes.
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
  static Scene& GetActiveScene();

  // Reads assets/build.json: {"scenes": ["Splash", "MainMenu", ...]}, files scenes/NAME.json.
  bool ReadBuild(std::string& error);
  const std::vector<std::string>& buildScenes() const { return build_; }
  int BuildIndexOf(std::string_view name) const;  // -1 when not in the build
  // Loads a scene now, outside the frame loop (the runner's first scene); false with the error.
  bool LoadNow(std::string_view name, std::string& error);

  void RequestLoad(std::string_view name);
  void RequestLoad(int buildIndex);
  std::shared_ptr<AsyncOperation> RequestLoadAsync(std::string_view name);
  // Frames an asynchronous load of this scene takes: depends only on its file.
  static int AsyncFrames(size_t objectCount);
  // At the end of a frame: advances loads and performs the switch that is due.
  void EndOfFrame();
  SceneLoader& loader() { return loader_; }

 private:
  struct PendingAsync {
    std::shared_ptr<AsyncOperation> operation;
    std::string name;
    int framesNeeded = 0;
    int framesDone = 0;
  };
  bool Switch(const std::string& name, std::string& error);
  std::string FileOf(std::string_view name) const {
    return "scenes/" + std::string(name) + ".json";
  }

  Engine& engine_;
  SceneLoader loader_;
  std::vector<std::string> build_;  // scene names in build order; the first opens at launch
  std::string pendingName_;         // immediate request of this frame, empty for none
  std::vector<PendingAsync> async_;
};

}  // namespace busline
