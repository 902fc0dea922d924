// One frame of a scene of 1,000 updating objects, and loading such a scene from its file.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>

#include "platform/core/Engine.h"
#include "platform/core/TypeInfo.h"

namespace busline {
namespace {

class Spinner : public Behaviour {
 public:
  float speed = 90;  // degrees per second
  void Update() override { transform().Rotate({0, speed * Time::deltaTime(), 0}); }
  static void Describe(TypeInfo<Spinner>& t) { t.field("speed", &Spinner::speed); }
};

// The cheapest useful update: what the frame loop itself costs per component.
class Drifter : public Behaviour {
 public:
  void Update() override { transform().localPosition.x += Time::deltaTime(); }
};

std::filesystem::path WriteScene(int objects, const char* type = "Spinner") {
  const auto dir =
      std::filesystem::temp_directory_path() / ("busline-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "scenes");
  std::ofstream(dir / "build.json") << R"({"scenes": ["Big"]})";
  std::ofstream scene(dir / "scenes/Big.json");
  scene << "{\"objects\": [";
  // Ten roots of a hundred children each, as a city block of props would be.
  for (int r = 0; r < objects / 100; ++r) {
    scene << (r ? "," : "") << "{\"id\": \"r" << r << "\", \"components\": [{\"type\": \"" << type
          << "\"}],"
          << " \"children\": [";
    for (int c = 0; c < 99; ++c) {
      scene << (c ? "," : "") << "{\"id\": \"c" << r << "_" << c
            << "\", \"transform\": {\"position\": [" << c << ", 0, " << r
            << "]}, \"components\": [{\"type\": \"" << type << "\"}]}";
    }
    scene << "]}";
  }
  scene << "]}";
  return dir;
}

void FrameOf1000(benchmark::State& state, const char* type) {
  const auto dir = WriteScene(1000, type);
  Engine engine(dir);
  engine.log().SetEcho(false);
  engine.registry().Register<Spinner>("Spinner");
  engine.registry().Register<Drifter>("Drifter");
  std::string error;
  engine.scenes().ReadBuild(error);
  if (!engine.scenes().LoadNow("Big", error)) state.SkipWithError(error.c_str());
  engine.RunFrame(1.0 / 60);  // the Starts
  for (auto _ : state)
    engine.RunFrame(1.0 / 60);
  std::filesystem::remove_all(dir);
}
// Each object turns about its own axis (a quaternion from Euler angles and a product a frame).
BENCHMARK_CAPTURE(FrameOf1000, SpinningObjects, "Spinner")->Unit(benchmark::kMicrosecond);
// Each object moves a little: nearly all of the time is the frame loop's.
BENCHMARK_CAPTURE(FrameOf1000, DriftingObjects, "Drifter")->Unit(benchmark::kMicrosecond);

void LoadSceneOf1000Objects(benchmark::State& state) {
  const auto dir = WriteScene(1000);
  Engine engine(dir);
  engine.log().SetEcho(false);
  engine.registry().Register<Spinner>("Spinner");
  std::string error;
  engine.scenes().ReadBuild(error);
  for (auto _ : state) {
    engine.scenes().loader().Forget("scenes/Big.json");  // read and parse the file every time
    if (!engine.scenes().LoadNow("Big", error)) state.SkipWithError(error.c_str());
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(LoadSceneOf1000Objects)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace busline
