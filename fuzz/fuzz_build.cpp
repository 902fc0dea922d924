// The build list: assets/build.json of fuzzed bytes, read by a scene manager of its own.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"

using namespace busline;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Engine& engine = fuzz::GameEngine();
  const std::filesystem::path assets = fuzz::WorkDir() / "assets";
  fuzz::WriteFile(assets / "build.json", data, size);

  SceneManager scenes(engine, assets);
  std::string error;
  if (scenes.ReadBuild(error)) {
    for (const std::string& name : scenes.buildScenes())
      if (scenes.BuildIndexOf(name) < 0) __builtin_trap();  // a listed scene must be found
  }
  return 0;
}
