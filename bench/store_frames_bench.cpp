// Frames of a scene while the store's writer commits, beside the same frames with no writer:
// the writer must not show in the frame times (median and 99th percentile per frame).
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/core/Engine.h"
#include "platform/core/TypeInfo.h"
#include "platform/runtime/PlatformSystems.h"
#include "platform/store/Prefs.h"
#include "platform/store/Store.h"

namespace busline {
namespace {

// What the game does to the store while driving: a live channel every frame, and a rare key
// (coins) now and then.
class Publisher : public Behaviour {
 public:
  void Update() override {
    Prefs::SetFloat("BusSpeed", static_cast<float>(Time::frameCount() % 90));
    if (Time::frameCount() % 30 == 0)
      Prefs::SetInt("UserCash", static_cast<int>(Time::frameCount()));
    transform().localPosition.x += Time::deltaTime();
  }
};

std::filesystem::path Folder() {
  auto dir = std::filesystem::temp_directory_path() /
             ("busline-bench-frames-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir / "scenes");
  std::ofstream(dir / "build.json") << R"({"scenes": ["City"]})";
  std::ofstream scene(dir / "scenes/City.json");
  scene << "{\"objects\": [";
  for (int i = 0; i < 500; ++i) {
    scene << (i ? "," : "") << "{\"id\": \"o" << i
          << "\", \"components\": [{\"type\": \"Publisher\"}]}";
  }
  scene << "]}";
  return dir;
}

void Frames(benchmark::State& state, bool withWriter) {
  const auto dir = Folder();
  {
    PlatformOptions platform;
    platform.store = withWriter ? Store::Open(dir / "settings.db") : Store::OpenInMemory();
    PlatformSystems systems(std::move(platform));
    Engine engine(dir);
    systems.AddTo(engine);
    engine.log().SetEcho(false);
    engine.registry().Register<Publisher>("Publisher");
    std::string error;
    engine.scenes().ReadBuild(error);
    if (!engine.scenes().LoadNow("City", error)) state.SkipWithError(error.c_str());
    std::vector<double> micros;
    for (auto _ : state) {
      const auto t0 = std::chrono::steady_clock::now();
      engine.RunFrame(1.0 / 60);
      micros.push_back(
          std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
      // A gap between frames, as a paced game has, so that the writer's batches (every 250 ms
      // of real time while a key is hot) fall among the frames measured.
      state.PauseTiming();
      std::this_thread::sleep_for(std::chrono::milliseconds(4));
      state.ResumeTiming();
    }
    std::sort(micros.begin(), micros.end());
    state.counters["median_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] = micros[micros.size() * 99 / 100];
  }
  std::filesystem::remove_all(dir);
}

void FramesWithoutWriter(benchmark::State& state) {
  Frames(state, false);
}
void FramesWhileWriterCommits(benchmark::State& state) {
  Frames(state, true);
}
// A fixed count keeps both runs over the same stretch of play (about 13 s each).
BENCHMARK(FramesWithoutWriter)->Iterations(3000)->Unit(benchmark::kMicrosecond);
BENCHMARK(FramesWhileWriterCommits)->Iterations(3000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace busline
