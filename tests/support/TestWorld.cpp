/*
 * Builds a temporary assets folder and an engine over it. Writing a scene also rewrites the build
 * list and has the engine read it, so the scene can be loaded straight afterwards. The destructor
 * takes down the engine, the systems and the folder in that order.
 */
#include "TestWorld.h"

#include <unistd.h>
#include <atomic>
#include <fstream>

namespace busline::test {

namespace {
std::filesystem::path MakeTempDir() {
  static std::atomic<int> counter{0};
  // The process id keeps test programs running side by side apart, and the counter does the same
  // for worlds within one program. Leftovers under a reused id are cleared next.
  auto dir = std::filesystem::temp_directory_path() /
             ("busline-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}
}  // namespace

TestWorld::TestWorld(const std::function<void(TypeRegistry&)>& types, PlatformOptions platform)
    : dir_(MakeTempDir()) {
  systems_ = std::make_unique<PlatformSystems>(std::move(platform));
  engine_ = std::make_unique<Engine>(dir_);
  engine_->log().SetEcho(false);
  // The default argument is an empty function, and calling one would throw.
  if (types) types(engine_->registry());
  systems_->AddTo(*engine_);
}

TestWorld::~TestWorld() {
  engine_.reset();
  systems_.reset();
  std::error_code ec;
  // The overload with an error code does not throw on a failed removal, which in a destructor
  // would end the program.
  std::filesystem::remove_all(dir_, ec);
}

void TestWorld::WriteFile(const std::string& relativePath, const std::string& text) {
  const auto path = dir_ / relativePath;
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

void TestWorld::WriteScene(const std::string& name, const std::string& json) {
  WriteFile("scenes/" + name + ".json", json);
  // A scene written twice keeps its single place in the list.
  if (std::find(scenes_.begin(), scenes_.end(), name) == scenes_.end()) scenes_.push_back(name);
  WriteBuild();
}

void TestWorld::WriteBuild() {
  std::string list;
  for (const auto& s : scenes_)
    list += (list.empty() ? "\"" : ", \"") + s + "\"";
  WriteFile("build.json", "{\"scenes\": [" + list + "]}");
  // The loader caches parsed files; a rewritten build list is read afresh.
  engine_->scenes().loader().Forget("build.json");
  std::string error;
  engine_->scenes().ReadBuild(error);
}

bool TestWorld::Load(const std::string& name) {
  lastError_.clear();
  return engine_->scenes().LoadNow(name, lastError_);
}

void TestWorld::Step(int frames, double dt) {
  for (int i = 0; i < frames; ++i)
    engine_->RunFrame(dt);
}

std::string TestWorld::LogFrom(size_t from) const {
  std::string out;
  for (size_t i = from; i < log().size(); ++i)
    out += (out.empty() ? "" : "\n") + log()[i];
  return out;
}

GameObject* TestWorld::Find(const std::string& path) const {
  // The active scene is searched first, so its object wins when both scenes have the path.
  for (Scene* s : {engine_->activeScene(), &engine_->runWideScene()}) {
    if (!s) continue;
    if (GameObject* o = s->FindPath(path)) return o;
  }
  return nullptr;
}

}  // namespace busline::test
