/*
 * Holds the list of scenes in the build and swaps the active scene, so ReadBuild has to succeed
 * before a name can be accepted. Requests during a frame only record a name or a pending
 * operation; EndOfFrame acts on them, an immediate request first. Switch builds the whole new
 * scene before the engine is touched, which is why a failed load leaves the current scene in
 * place. LoadNow goes straight to Switch.
 */
#include "platform/core/SceneManager.h"

#include <algorithm>
#include <set>

#include "platform/core/Engine.h"
#include "platform/core/TypeInfo.h"

namespace busline {

namespace {
constexpr int kObjectsPerLoadFrame = 256;  // how much of a scene an asynchronous load reads a frame
}  // namespace

SceneManager::SceneManager(Engine& engine, std::filesystem::path assetsDir)
    : engine_(engine), loader_(engine.registry(), std::move(assetsDir)) {}

void SceneManager::LoadScene(std::string_view name) {
  Engine::Get().scenes().RequestLoad(name);
}
void SceneManager::LoadScene(int buildIndex) {
  Engine::Get().scenes().RequestLoad(buildIndex);
}
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
  return Engine::Get().scenes().RequestLoadAsync(name);
}
Scene& SceneManager::GetActiveScene() {
  Scene* s = Engine::Get().activeScene();
  if (!s) EngineFatal("GetActiveScene before any scene was loaded");
  return *s;
}

// build_ is replaced only after the whole list has passed, so a failed read keeps the previous
// list.
bool SceneManager::ReadBuild(std::string& error) {
  const nlohmann::json* doc = loader_.Document("build.json", error);
  if (!doc) return false;
  const std::string where = loader_.DisplayPath("build.json");
  if (!doc->is_object() || !doc->contains("scenes") || !(*doc)["scenes"].is_array() ||
      (*doc)["scenes"].empty()) {
    error = where + ": needs a non-empty \"scenes\" array of scene names";
    return false;
  }
  std::vector<std::string> names;
  std::set<std::string> seen;
  for (const auto& s : (*doc)["scenes"]) {
    if (!s.is_string() || s.get<std::string>().empty()) {
      error =
          where + ": scene names must be non-empty strings, found " + type_internal::Describe(s);
      return false;
    }
    if (!seen.insert(s.get<std::string>()).second) {
      error = where + ": scene " + type_internal::Describe(s) + " is listed twice";
      return false;
    }
    names.push_back(s.get<std::string>());
  }
  build_ = std::move(names);
  return true;
}

int SceneManager::BuildIndexOf(std::string_view name) const {
  auto it = std::find(build_.begin(), build_.end(), name);
  return it == build_.end() ? -1 : static_cast<int>(it - build_.begin());
}

bool SceneManager::LoadNow(std::string_view name, std::string& error) {
  if (BuildIndexOf(name) < 0) {
    error = "scene \"" + std::string(name) + "\" is not in the build list (" +
            loader_.DisplayPath("build.json") + ")";
    return false;
  }
  return Switch(std::string(name), error);
}

void SceneManager::RequestLoad(std::string_view name) {
  if (BuildIndexOf(name) < 0) {
    engine_.log().Append("LoadScene: scene \"" + std::string(name) +
                         "\" is not in the build list (" + loader_.DisplayPath("build.json") + ")");
    return;
  }
  // Overwrites an earlier request of the frame; a rejected name returns before this and leaves the
  // earlier one standing.
  pendingName_ = name;
}

void SceneManager::RequestLoad(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= static_cast<int>(build_.size())) {
    engine_.log().Append("LoadScene: build position " + std::to_string(buildIndex) +
                         " is outside the build list (0 to " +
                         std::to_string(static_cast<int>(build_.size()) - 1) + ")");
    return;
  }
  pendingName_ = build_[static_cast<size_t>(buildIndex)];
}

// 600 objects give 2 + 600 / 256 = 4 frames. The minimum of 2 keeps a load from finishing at the
// end of the frame that started it.
int SceneManager::AsyncFrames(size_t objectCount) {
  return 2 + static_cast<int>(objectCount / kObjectsPerLoadFrame);
}

std::shared_ptr<AsyncOperation> SceneManager::RequestLoadAsync(std::string_view name) {
  auto op = std::make_shared<AsyncOperation>();
  if (BuildIndexOf(name) < 0) {
    engine_.log().Append("LoadSceneAsync: scene \"" + std::string(name) +
                         "\" is not in the build list (" + loader_.DisplayPath("build.json") + ")");
    return op;
  }
  std::string error;
  // Counting parses the scene and its prefabs into the loader's cache now; the later frames only
  // wait, and Switch builds the objects in one go.
  const int count = loader_.CountObjects(FileOf(name), error);
  if (count < 0) {
    engine_.log().Append("LoadSceneAsync: " + error);
    return op;
  }
  async_.push_back({op, std::string(name), AsyncFrames(static_cast<size_t>(count)), 0});
  return op;
}

void SceneManager::EndOfFrame() {
  if (!pendingName_.empty()) {
    // Emptied before Switch, so a request made during the switch is kept for the next frame. The
    // waiting asynchronous loads are dropped even if Switch fails, and their operations do not
    // complete.
    const std::string name = std::exchange(pendingName_, {});
    async_.clear();
    std::string error;
    if (!Switch(name, error)) engine_.log().Append(error);
    return;
  }
  // With 4 frames needed, progress goes 0.225, 0.45, 0.675, 0.9 and then holds at 0.9 while
  // activation is not allowed.
  for (PendingAsync& p : async_) {
    p.framesDone = std::min(p.framesDone + 1, p.framesNeeded);
    p.operation->progress_ =
        0.9f * static_cast<float>(p.framesDone) / static_cast<float>(p.framesNeeded);
  }
  auto ready = std::find_if(async_.begin(), async_.end(), [](const PendingAsync& p) {
    return p.framesDone >= p.framesNeeded && p.operation->allowSceneActivation;
  });
  if (ready == async_.end()) return;
  // Copied because clear() destroys the entry that ready points to. If Switch then fails, the
  // operation stays at 0.9 and is not marked done.
  const PendingAsync load = *ready;
  async_.clear();  // the new scene replaces everything, other loads included
  std::string error;
  if (!Switch(load.name, error)) {
    engine_.log().Append(error);
    return;
  }
  load.operation->progress_ = 1.0f;
  load.operation->done_ = true;
}

bool SceneManager::Switch(const std::string& name, std::string& error) {
  std::vector<std::unique_ptr<GameObject>> roots;
  if (!loader_.BuildScene(FileOf(name), name, roots, error)) return false;
  auto scene = std::make_unique<Scene>(name, BuildIndexOf(name));
  for (auto& r : roots)
    scene->AddRoot(std::move(r));
  engine_.ReplaceActiveScene(std::move(scene));
  return true;
}

}  // namespace busline
