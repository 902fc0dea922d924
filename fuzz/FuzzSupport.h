#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>

namespace busline {

class Engine;

namespace fuzz {

// A folder of this process's own, made on first use and removed at exit; harnesses write the
// fuzzed bytes below it.
const std::filesystem::path& WorkDir();
// The engine every harness reads against, made on first use: the game's types all registered,
// the log kept quiet, its assets folder WorkDir().
Engine& GameEngine();
// Writes the bytes as the whole file, creating its folder.
void WriteFile(const std::filesystem::path& file, const std::uint8_t* data, std::size_t size);

}  // namespace fuzz
}  // namespace busline
