// Each city level played by the autopilot, headless with real physics, as the e2e scripts play
// it: the game seconds from the objective dialog's OK to the level-complete dialog (counter
// "game_s"), beside the level's LevelTime ("LevelTime_s") and the share of it left ("left").
// Untimed levels report their LevelTime too; it is never counted down there.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/App.h"
#include "app/script/ScriptParser.h"
#include "app/script/ScriptRunner.h"
#include "level/GameplayScript.h"
#include "objectives/ObjectiveFreeMode.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/runtime/PlatformSystems.h"
#include "platform/store/Prefs.h"
#include "platform/vehicles/WalkingCharacter.h"

namespace busline {
namespace {

struct Run {
  double seconds = 0;  // game seconds from OK to the complete dialog
  float levelTime = 0;
  std::string error;
};

class Level {
 public:
  Level() {
    engine_.log().SetEcho(false);
    RegisterAllTypes(engine_.registry());
    systems_.AddTo(engine_);
  }
  Level(const Level&) = delete;
  Level& operator=(const Level&) = delete;

  Run Play(int number) {
    Run run;
    const std::string scene = "Level" + std::to_string(number);
    std::string error;
    if (!engine_.scenes().ReadBuild(error)) return {0, 0, error};
    const std::string prefs =
        "pref int SelectedBus 1\npref int SelectedMode 2\n"
        "pref int CurrentLevel " +
        std::to_string(number) + "\nframes 1\n";
    if (!Script(
            prefs, [&] { return engine_.scenes().LoadNow(scene, error); }, run))
      return run;
    const bool untimed = FindObjectOfType<ObjectiveFreeMode>(true) != nullptr;
    const std::string dialog = untimed ? "ObjectiveFreeMode" : "ObjectiveDialogScript";
    if (!Script("tap @" + dialog + ".OkButtonClicked\n", {}, run)) return run;
    const double ok = Time::time();
    std::string drive;
    if (FindObjectOfType<WalkingCharacter>() != nullptr) {
      drive =
          "walk-to Cars/Bus1/SitCar 60\nuntil 1 active @PlayerSitInCar.enterCarButton\n"
          "tap @PlayerSitInCar.EnterButtonClicked\n";
    }
    drive +=
        "drive-to PickupStop 400\n"
        "until 2 field @ParkingPositionScript.isReadyTostartParking true\n"
        "tap StopUI/DoorButton\nuntil 15 active FinalStop\ndrive-to FinalStop 600\n"
        "until 15 active @GameplayScript.GameCompleteDialog\n";
    if (!Script(drive, {}, run)) return run;
    run.seconds = Time::time() - ok;
    if (const GameplayScript* controller = GameplayScript::instance.Peek())
      run.levelTime = controller->LevelTime;
    return run;
  }

 private:
  // Runs script text on the engine; the first part launches the scene with `launch`.
  bool Script(const std::string& text, std::function<bool()> launch, Run& run) {
    busline::Script script;
    if (!ScriptParser(engine_.registry()).Parse(text, "bench.script", script, run.error))
      return false;
    ScriptRunner runner(
        engine_, systems_.store(), script, ScriptOptions{1.0 / 60.0, {}, {}},
        launch ? launch : [] { return true; });
    const ScriptResult result = runner.Run();
    run.error = result.message;
    return result.exitCode == 0;
  }

  PlatformSystems systems_;  // declared before the engine, so that it outlives it
  Engine engine_{BUSLINE_ASSETS_DIR};
};

void BM_AutopilotLevel(benchmark::State& state) {
  const int number = static_cast<int>(state.range(0));
  Run run;
  for (auto _ : state) {
    Level level;
    run = level.Play(number);
  }
  if (!run.error.empty()) {
    state.SkipWithError(run.error.c_str());
    return;
  }
  state.counters["game_s"] = run.seconds;
  state.counters["LevelTime_s"] = run.levelTime;
  state.counters["left"] = run.levelTime > 0 ? 1 - run.seconds / run.levelTime : 0;
}
BENCHMARK(BM_AutopilotLevel)->DenseRange(1, 15)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace busline
