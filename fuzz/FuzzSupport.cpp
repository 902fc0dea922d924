/*
 * Sets up, once per process, the scratch folder and the engine that the fuzz harnesses share, and
 * puts their input bytes on disk. GameEngine asks WorkDir for the folder itself, so a harness may
 * call either one first.
 */
#include "FuzzSupport.h"

#include <unistd.h>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "app/App.h"
#include "platform/core/Engine.h"

namespace busline::fuzz {

namespace {

std::filesystem::path MakeWorkDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "busline-fuzz-XXXXXX").string();
  // mkdtemp fills in the six X's in place, so the string must be writable and holds the real path
  // afterwards.
  if (!mkdtemp(pattern.data())) std::abort();
  return pattern;
}

}  // namespace

const std::filesystem::path& WorkDir() {
  static const std::filesystem::path dir = [] {
    std::filesystem::path made = MakeWorkDir();
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(WorkDir(), ignored);
    });
    return made;
  }();
  return dir;
}

Engine& GameEngine() {
  static Engine* engine = [] {
    auto* e = new Engine(WorkDir());  // kept to the end: objects built later refer to its types
    e->log().SetEcho(false);
    RegisterAllTypes(e->registry());
    return e;
  }();
  return *engine;
}

void WriteFile(const std::filesystem::path& file, const std::uint8_t* data, std::size_t size) {
  std::filesystem::create_directories(file.parent_path());
  // Truncating matters: a shorter input must not keep the tail of the one before.
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  if (!out) std::abort();
}

}  // namespace busline::fuzz
