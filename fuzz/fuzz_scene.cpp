// The scene and prefab reader over one file of fuzzed bytes, read both as a scene and as a
// prefab, next to copies of the game's own prefabs so that instances of them are built too.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneLoader.h"

#ifndef BUSLINE_ASSETS_DIR
#error "BUSLINE_ASSETS_DIR must name the game's assets folder"
#endif

using namespace busline;

namespace {

const std::filesystem::path& AssetsCopy() {
  static const std::filesystem::path dir = [] {
    const std::filesystem::path made = fuzz::WorkDir() / "assets";
    std::filesystem::create_directories(made / "scenes");
    std::filesystem::copy(std::filesystem::path(BUSLINE_ASSETS_DIR) / "prefabs", made / "prefabs",
                          std::filesystem::copy_options::recursive);
    return made;
  }();
  return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Engine& engine = fuzz::GameEngine();
  const std::filesystem::path& assets = AssetsCopy();
  fuzz::WriteFile(assets / "scenes" / "Fuzz.json", data, size);
  fuzz::WriteFile(assets / "prefabs" / "Fuzz.json", data, size);

  SceneLoader loader(engine.registry(), assets);  // afresh, so nothing is read from the cache
  std::string error;
  std::vector<std::unique_ptr<GameObject>> roots;
  loader.CountObjects("scenes/Fuzz.json", error);
  loader.BuildScene("scenes/Fuzz.json", "Fuzz", roots, error);
  roots.clear();
  std::unique_ptr<GameObject> prefab = loader.BuildPrefab("prefabs/Fuzz.json", error);
  return 0;
}
