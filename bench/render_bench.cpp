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

#include "BenchLevel.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/gl/GlRenderBackend.h"
#include "platform/render/gl/GlWindow.h"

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
    scene = std::make_unique<BenchLevel>(
        std::move(backend), "Level1",
        BenchLevel::Settings{{"SelectedBus", 1}, {"SelectedMode", 2}, {"Controls", 1}},
        BenchLevelOptions{kWidth, kHeight});
    ok = scene->ok();
    error = scene->error();
    if (!ok) return;
    if (auto* input = BenchLevel::input()) input->SetRaceInput(0.3f);
    scene->Frames(120);
  }

  std::unique_ptr<BenchLevel> scene;
  GlRenderBackend* gl = nullptr;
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
  level.scene->render().Collect(frame);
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
  level.scene->render().Render();
  return level.scene->render().CaptureScreenshot(path) ? 0 : 1;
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
