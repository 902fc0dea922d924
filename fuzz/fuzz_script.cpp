// The automation-script reader on fuzzed text, as the headless runner and the window read it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "app/script/ScriptParser.h"
#include "platform/core/Engine.h"

using namespace busline;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Engine& engine = fuzz::GameEngine();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (bool window : {false, true}) {
    Script script;
    std::string error;
    ScriptParser(engine.registry(), window).Parse(text, "fuzz.script", script, error);
  }
  return 0;
}
