// One headless frame of the real Level3 (its city, its LevelUI, its roster of six buses) with the
// chosen bus circling under the touch controls, beside the physics step alone; and the same with
// the five other buses active too (parked, braked), as a level that showed them would be.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/App.h"
#include "level/GameplayScript.h"
#include "level/VehicleTouchInput.h"
#include "objectives/ObjectiveDialogScript.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/RenderSystem.h"
#include "platform/store/Prefs.h"
#include "platform/store/Store.h"
#include "platform/ui/UISystem.h"
#include "platform/vehicles/VehicleController.h"

namespace busline {
namespace {

// Level3 as the app runs it headless; bus 6 (the last of the row, nothing ahead of it) circles
// to the right at 0.4 throttle.
struct Level {
  explicit Level(bool allBusesActive) {
    engine.log().SetEcho(false);
    RegisterAllTypes(engine.registry());
    for (EngineSystem* s :
         {static_cast<EngineSystem*>(&physics), static_cast<EngineSystem*>(&ui),
          static_cast<EngineSystem*>(&audio), static_cast<EngineSystem*>(&render)})
      engine.AddSystem(s);
    Prefs::Install(store.get());
    Prefs::SetInt("SelectedBus", 6);
    Prefs::SetInt("SelectedMode", 2);
    Prefs::SetInt("Controls", 1);  // the buttons layout: the wheel would centre the steering
    std::string e;
    ok = engine.scenes().ReadBuild(e) && engine.scenes().LoadNow("Level3", e);
    error = e;
    if (!ok) return;
    Frames(2);
    if (auto* dialog = FindObjectOfType<ObjectiveDialogScript>()) dialog->OkButtonClicked();
    // The countdown off, as in an untimed level: a long run would otherwise lose the level and
    // freeze time, and the frames would measure a paused level.
    if (GameplayScript* controller = GameplayScript::instance.Peek()) controller->check = false;
    if (allBusesActive) {
      GameObject* cars = FindWithTag("Cars");
      // Parked well behind the circle the chosen bus drives (before their bodies join).
      for (size_t i = 0; cars && i + 1 < cars->childCount(); ++i) {
        cars->child(i)->transform().localPosition.z -= 50;
        cars->child(i)->SetActive(true);
      }
    }
    auto* input = FindObjectOfType<VehicleTouchInput>();
    driving = input ? input->target.Peek() : nullptr;
    ok = driving != nullptr;
    if (!ok) {
      error = "no bus under the touch input";
      return;
    }
    Frames(60);  // settle on the springs
    input->SetSteerInput(1);
    input->SetRaceInput(0.4f);
    Frames(600);  // into a steady circle at about 21 km/h
  }
  ~Level() {
    for (EngineSystem* s : {static_cast<EngineSystem*>(&render), static_cast<EngineSystem*>(&audio),
                            static_cast<EngineSystem*>(&ui), static_cast<EngineSystem*>(&physics)})
      engine.RemoveSystem(s);
    Prefs::Install(nullptr);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i)
      engine.RunFrame(1.0 / 60);
  }

  // Declared before the engine, so that they outlive it.
  PhysicsWorld physics;
  UISystem ui;
  AudioSystem audio;
  RenderSystem render;  // the null backend
  std::unique_ptr<Store> store = Store::OpenInMemory();
  Engine engine{BUSLINE_ASSETS_DIR};
  VehicleController* driving = nullptr;
  bool ok = false;
  std::string error;
};

// The driving bus's speed at the end, and the physics steps per frame (5/6 at 1/60 s per frame).
void Report(benchmark::State& state, const Level& level, int64_t stepsBefore) {
  state.counters["kmh"] = level.driving ? level.driving->speedKmh() : 0;
  state.counters["steps"] = static_cast<double>(level.physics.stepCount() - stepsBefore) /
                            static_cast<double>(state.iterations());
}

void BM_LevelFrame(benchmark::State& state) {
  Level level(false);
  if (!level.ok) state.SkipWithError(level.error.c_str());
  const int64_t steps = level.physics.stepCount();
  for (auto _ : state)
    level.engine.RunFrame(1.0 / 60);
  Report(state, level, steps);
}
BENCHMARK(BM_LevelFrame)->Unit(benchmark::kMicrosecond);

void BM_LevelPhysicsStep(benchmark::State& state) {
  Level level(false);
  if (!level.ok) state.SkipWithError(level.error.c_str());
  const int64_t steps = level.physics.stepCount();
  for (auto _ : state)
    level.physics.FixedStep();
  Report(state, level, steps);
}
BENCHMARK(BM_LevelPhysicsStep)->Unit(benchmark::kMicrosecond);

void BM_LevelFrameAllBusesActive(benchmark::State& state) {
  Level level(true);
  if (!level.ok) state.SkipWithError(level.error.c_str());
  const int64_t steps = level.physics.stepCount();
  for (auto _ : state)
    level.engine.RunFrame(1.0 / 60);
  Report(state, level, steps);
}
BENCHMARK(BM_LevelFrameAllBusesActive)->Unit(benchmark::kMicrosecond);

void BM_LevelPhysicsStepAllBusesActive(benchmark::State& state) {
  Level level(true);
  if (!level.ok) state.SkipWithError(level.error.c_str());
  const int64_t steps = level.physics.stepCount();
  for (auto _ : state)
    level.physics.FixedStep();
  Report(state, level, steps);
}
BENCHMARK(BM_LevelPhysicsStepAllBusesActive)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace busline
