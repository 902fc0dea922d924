// One physics step of six buses on a ground, one of them driving (alone, and beside 2,000 static
// boxes), and one headless frame of the same scene with its follow camera: what the bus roster of
// a level costs per step and per frame.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <memory>

#include "platform/core/Engine.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/runtime/PlatformSystems.h"
#include "platform/vehicles/VehicleController.h"
#include "platform/vehicles/VehicleTypes.h"

namespace busline {
namespace {

constexpr const char* kBus = R"({"object": {"id": "bus", "name": "Bus",
  "components": [
    {"type": "Rigidbody", "mass": 12000, "centerOfMass": [0, 1.1, -0.3]},
    {"type": "VehicleController", "cameraPivot": {"ref": "pivot"}},
    {"type": "VehicleTelemetry"}, {"type": "VehicleDamage"}, {"type": "VehicleInput"}],
  "children": [
    {"id": "body", "name": "body", "transform": {"position": [0, 1.8, 0]},
     "components": [{"type": "BoxCollider", "size": [2.55, 2.8, 12]}]},
    {"id": "sit", "name": "Door", "transform": {"position": [1.6, 1.2, 4]},
     "components": [{"type": "BoxCollider", "isTrigger": true, "size": [1, 2, 2]}]},
    {"id": "fl", "transform": {"position": [-1.05, 0.85, 3.3]},
     "components": [{"type": "WheelCollider", "steered": true}]},
    {"id": "fr", "transform": {"position": [1.05, 0.85, 3.3]},
     "components": [{"type": "WheelCollider", "steered": true}]},
    {"id": "rl", "transform": {"position": [-1.05, 0.85, -2.6]},
     "components": [{"type": "WheelCollider", "driven": true, "handbrake": true}]},
    {"id": "rr", "transform": {"position": [1.05, 0.85, -2.6]},
     "components": [{"type": "WheelCollider", "driven": true, "handbrake": true}]},
    {"id": "pivot", "transform": {"position": [0, 2, 0]}}]}})";

std::filesystem::path WriteFiles(int cityBlocks) {
  const auto dir = std::filesystem::temp_directory_path() /
                   ("busline-bench-physics-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "scenes");
  std::filesystem::create_directories(dir / "prefabs");
  std::ofstream(dir / "build.json") << R"({"scenes": ["Depot"]})";
  std::ofstream(dir / "prefabs/Bus.json") << kBus;
  std::ofstream scene(dir / "scenes/Depot.json");
  scene << R"({"objects": [{"id": "ground", "transform": {"position": [0, -0.5, 0]},
      "components": [{"type": "BoxCollider", "size": [2000, 1, 2000]}]},
    {"id": "stop", "transform": {"position": [0, 1, 30]},
      "components": [{"type": "BoxCollider", "isTrigger": true, "size": [8, 2, 14]}]},
    {"id": "camera", "components": [{"type": "FollowCameraController",
      "target": {"ref": "b0/pivot"}, "followVelocity": true}]})";
  // City blocks: a root each, with a hundred static boxes (kerbs, walls, buildings) below it.
  for (int b = 0; b < cityBlocks; ++b) {
    scene << R"(, {"id": "block)" << b << R"(", "transform": {"position": [)" << 100 + 60 * (b % 10)
          << ", 0, " << 60 * (b / 10) << R"(]}, "children": [)";
    for (int i = 0; i < 100; ++i) {
      scene << (i ? "," : "") << R"({"id": "p)" << b << "_" << i
            << R"(", "transform": {"position": [)" << 5 * (i % 10) << ", 2, " << 5 * (i / 10)
            << R"(]}, "components": [{"type": "BoxCollider", "size": [3, 4, 3]}]})";
    }
    scene << "]}";
  }
  for (int i = 0; i < 6; ++i) {
    scene << R"(, {"prefab": "prefabs/Bus.json", "id": "b)" << i << R"(", "name": "b)" << i
          << R"(", "transform": {"position": [)" << 8 * i << ", 0.05, 0]}}";
  }
  scene << "]}";
  return dir;
}

// A loaded depot: bus 0 drives a tight circle to the left, the others stand braked beside it.
struct Depot {
  explicit Depot(int cityBlocks = 0) : dir(WriteFiles(cityBlocks)), engine(dir) {
    engine.log().SetEcho(false);
    RegisterPhysicsTypes(engine.registry());
    RegisterVehicleTypes(engine.registry());
    systems.AddTo(engine);
    std::string error;
    engine.scenes().ReadBuild(error);
    ok = engine.scenes().LoadNow("Depot", error);
    if (!ok) this->error = error;
    engine.ForEachObject(
        [&](GameObject& o) {
          if (auto* v = o.GetComponent<VehicleController>()) {
            v->SetInputs(0, 0, 1, 0);
            if (o.name() == "b0") driving = v;
          }
          return true;
        },
        false);
    for (int i = 0; i < 120; ++i)
      engine.RunFrame(1.0 / 60);                      // settle on the springs
    if (driving) driving->SetInputs(-1, 0.4f, 0, 0);  // left, away from the others
    for (int i = 0; i < 300; ++i)
      engine.RunFrame(1.0 / 60);  // into the circle
  }
  ~Depot() { std::filesystem::remove_all(dir); }
  std::filesystem::path dir;
  PlatformSystems systems;  // declared before the engine, so that it outlives it
  PhysicsWorld& physics = systems.physics();
  Engine engine;
  VehicleController* driving = nullptr;
  bool ok = false;
  std::string error;
};

void BM_PhysicsStepSixBuses(benchmark::State& state) {
  Depot depot;
  if (!depot.ok || !depot.driving) state.SkipWithError(depot.error.c_str());
  for (auto _ : state)
    depot.physics.FixedStep();
  state.counters["kmh"] = depot.driving ? depot.driving->speedKmh() : 0;
}
BENCHMARK(BM_PhysicsStepSixBuses)->Unit(benchmark::kMicrosecond);

// The same beside twenty city blocks of a hundred static boxes each: what standing scenery costs.
void BM_PhysicsStepSixBusesInACity(benchmark::State& state) {
  Depot depot(20);
  if (!depot.ok || !depot.driving) state.SkipWithError(depot.error.c_str());
  for (auto _ : state)
    depot.physics.FixedStep();
  state.counters["kmh"] = depot.driving ? depot.driving->speedKmh() : 0;
}
BENCHMARK(BM_PhysicsStepSixBusesInACity)->Unit(benchmark::kMicrosecond);

void BM_HeadlessFrameSixBuses(benchmark::State& state) {
  Depot depot;
  if (!depot.ok || !depot.driving) state.SkipWithError(depot.error.c_str());
  for (auto _ : state)
    depot.engine.RunFrame(1.0 / 60);
  state.counters["kmh"] = depot.driving ? depot.driving->speedKmh() : 0;
}
BENCHMARK(BM_HeadlessFrameSixBuses)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace busline
