// The scene pass of the window's renderer on the real Level1 as the bus camera sees it after the
// objective is dismissed: the shadow map, the sky, the instanced meshes and the flares, with the
// GPU's work finished (glFinish) inside each iteration, so on software GL (llvmpipe) it is the
// whole cost. Needs a display: run under xvfb-run -s "-screen 0 1280x720x24". llvmpipe reads
// its thread count when the context opens, so compare thread counts by running the program
// once per LP_NUM_THREADS (1, 2, 8); the counter "lp_threads" echoes it.
//
// With BUSLINE_RENDER_SHOT=FILE.png it writes the full frame (UI included) as a PNG instead;
// BUSLINE_RENDER_VIEW="x y z pitch yaw" moves the camera there first (metres, degrees).
#include <benchmark/benchmark.h>

#include <epoxy/gl.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/App.h"
#include "level/GameplayScript.h"
#include "level/VehicleTouchInput.h"
#include "objectives/ObjectiveDialogScript.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/gl/GlRenderBackend.h"
#include "platform/render/gl/GlWindow.h"
#include "platform/store/Prefs.h"
#include "platform/store/Store.h"
#include "platform/ui/UISystem.h"

namespace busline {
namespace {

constexpr int kWidth = 1280, kHeight = 720;

GlWindow* Window(std::string& error) {
  static std::unique_ptr<GlWindow> window =
      GlWindow::Open({"busline bench", kWidth, kHeight, false, true}, error);
  return window.get();
}

// Level1 drawn by the GL backend; the chosen bus (1) rolls forward a little, so the camera has
// settled behind it.
struct Level {
  Level() {
    GlWindow* window = Window(error);
    if (!window) return;
    auto backend = GlRenderBackend::Create(error);
    if (!backend) return;
    gl = backend.get();
    render = std::make_unique<RenderSystem>(std::move(backend));
    engine.log().SetEcho(false);
    RegisterAllTypes(engine.registry());
    ui.SetScreenSize(kWidth, kHeight);
    for (EngineSystem* s :
         {static_cast<EngineSystem*>(&physics), static_cast<EngineSystem*>(&ui),
          static_cast<EngineSystem*>(&audio), static_cast<EngineSystem*>(render.get())})
      engine.AddSystem(s);
    Prefs::Install(store.get());
    Prefs::SetInt("SelectedBus", 1);
    Prefs::SetInt("SelectedMode", 2);
    Prefs::SetInt("Controls", 1);
    std::string e;
    ok = engine.scenes().ReadBuild(e) && engine.scenes().LoadNow("Level1", e);
    error = e;
    if (!ok) return;
    Frames(2);
    if (auto* dialog = FindObjectOfType<ObjectiveDialogScript>()) dialog->OkButtonClicked();
    if (GameplayScript* controller = GameplayScript::instance.Peek()) controller->check = false;
    if (auto* input = FindObjectOfType<VehicleTouchInput>()) input->SetRaceInput(0.3f);
    Frames(120);
  }
  ~Level() {
    if (!render) return;
    for (EngineSystem* s :
         {static_cast<EngineSystem*>(render.get()), static_cast<EngineSystem*>(&audio),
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
  std::unique_ptr<RenderSystem> render;
  GlRenderBackend* gl = nullptr;
  std::unique_ptr<Store> store = Store::OpenInMemory();
  Engine engine{BUSLINE_ASSETS_DIR};
  bool ok = false;
  std::string error;
};

// Level1's frame as collected, or (range 0) only its camera: the floor of a frame's cost (clear,
// sky, copy to the window).
void BM_ScenePassLevel1(benchmark::State& state) {
  Level level;
  if (!level.ok) {
    state.SkipWithError(level.error.c_str());
    return;
  }
  RenderFrame frame;
  level.render->Collect(frame);
  frame.ui.clear();  // the scene pass alone
  if (state.range(0) == 0) {
    frame.meshes.clear();
    frame.flares.clear();
  }
  for (auto _ : state) {
    level.gl->DrawFrame(frame);
    glFinish();
  }
  const ScenePassStats& stats = level.gl->scenePass().stats();
  state.counters["meshes"] = static_cast<double>(frame.meshes.size());
  state.counters["drawn"] = stats.meshesDrawn;
  state.counters["casters"] = stats.shadowCasters;
  state.counters["calls"] = stats.drawCalls;
  const char* threads = std::getenv("LP_NUM_THREADS");
  state.counters["lp_threads"] = threads ? std::atof(threads) : 0;
}
BENCHMARK(BM_ScenePassLevel1)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(0.5);

int WriteShot(const char* path) {
  Level level;
  if (!level.ok) {
    std::fprintf(stderr, "%s\n", level.error.c_str());
    return 1;
  }
  if (const char* view = std::getenv("BUSLINE_RENDER_VIEW")) {
    float x = 0, y = 0, z = 0, pitch = 0, yaw = 0;
    Camera* camera = Camera::main();
    if (!camera || std::sscanf(view, "%f %f %f %f %f", &x, &y, &z, &pitch, &yaw) != 5) {
      std::fprintf(stderr, "BUSLINE_RENDER_VIEW: expected \"x y z pitch yaw\"\n");
      return 1;
    }
    camera->transform().SetPosition({x, y, z});
    camera->transform().SetRotation(Quaternion::Euler(pitch, yaw, 0));
  }
  level.render->Render();
  return level.render->CaptureScreenshot(path) ? 0 : 1;
}

}  // namespace
}  // namespace busline

int main(int argc, char** argv) {
  if (const char* shot = std::getenv("BUSLINE_RENDER_SHOT")) return busline::WriteShot(shot);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
