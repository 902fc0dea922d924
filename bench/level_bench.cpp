// One headless frame of the real Level3 (its city, its LevelUI, its roster of six buses) with the
// chosen bus circling under the touch controls, beside the physics step alone; and the same with
// the five other buses active too (parked, braked), as a level that showed them would be.
#include <benchmark/benchmark.h>

#include "BenchLevel.h"

namespace busline {
namespace {

// Level3 as the app runs it headless; bus 6 (the last of the row, nothing ahead of it) circles
// to the right at 0.4 throttle.
struct Level {
  explicit Level(bool allBusesActive)
      // Controls 1, the buttons layout: the wheel would centre the steering.
      : scene(nullptr, "Level3", {{"SelectedBus", 6}, {"SelectedMode", 2}, {"Controls", 1}}) {
    ok = scene.ok();
    error = scene.error();
    if (!ok) return;
    if (allBusesActive) {
      GameObject* cars = FindWithTag("Cars");
      // Parked well behind the circle the chosen bus drives (before their bodies join).
      for (size_t i = 0; cars && i + 1 < cars->childCount(); ++i) {
        cars->child(i)->transform().localPosition.z -= 50;
        cars->child(i)->SetActive(true);
      }
    }
    auto* input = BenchLevel::input();
    driving = input ? input->target.Peek() : nullptr;
    ok = driving != nullptr;
    if (!ok) {
      error = "no bus under the touch input";
      return;
    }
    scene.Frames(60);  // settle on the springs
    input->SetSteerInput(1);
    input->SetRaceInput(0.4f);
    scene.Frames(600);  // into a steady circle at about 21 km/h
  }

  BenchLevel scene;
  VehicleController* driving = nullptr;
  bool ok = false;
  std::string error;
};

// The driving bus's speed at the end, and the physics steps per frame (5/6 at 1/60 s per frame).
void Report(benchmark::State& state, const Level& level, int64_t stepsBefore) {
  state.counters["kmh"] = level.driving ? level.driving->speedKmh() : 0;
  state.counters["steps"] = static_cast<double>(level.scene.physics().stepCount() - stepsBefore) /
                            static_cast<double>(state.iterations());
}

void BM_LevelFrame(benchmark::State& state) {
  Level level(false);
  if (!level.ok) state.SkipWithError(level.error.c_str());
  const int64_t steps = level.scene.physics().stepCount();
  for (auto _ : state)
    level.scene.engine().RunFrame(1.0 / 60);
  Report(state, level, steps);
}
BENCHMARK(BM_LevelFrame)->Unit(benchmark::kMicrosecond);

void BM_LevelPhysicsStep(benchmark::State& state) {
  Level level(false);
  if (!level.ok) state.SkipWithError(level.error.c_str());
  const int64_t steps = level.scene.physics().stepCount();
  for (auto _ : state)
    level.scene.physics().FixedStep();
  Report(state, level, steps);
}
BENCHMARK(BM_LevelPhysicsStep)->Unit(benchmark::kMicrosecond);

void BM_LevelFrameAllBusesActive(benchmark::State& state) {
  Level level(true);
  if (!level.ok) state.SkipWithError(level.error.c_str());
  const int64_t steps = level.scene.physics().stepCount();
  for (auto _ : state)
    level.scene.engine().RunFrame(1.0 / 60);
  Report(state, level, steps);
}
BENCHMARK(BM_LevelFrameAllBusesActive)->Unit(benchmark::kMicrosecond);

void BM_LevelPhysicsStepAllBusesActive(benchmark::State& state) {
  Level level(true);
  if (!level.ok) state.SkipWithError(level.error.c_str());
  const int64_t steps = level.scene.physics().stepCount();
  for (auto _ : state)
    level.scene.physics().FixedStep();
  Report(state, level, steps);
}
BENCHMARK(BM_LevelPhysicsStepAllBusesActive)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace busline
