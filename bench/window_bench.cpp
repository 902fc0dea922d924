// The game in its window on software GL (Mesa llvmpipe under Xvfb). Needs a display: run under
// xvfb-run -s "-screen 0 1280x720x24" (bench/window.sh does, once per LP_NUM_THREADS, since
// llvmpipe reads its thread count when the context opens; the counter "lp_threads" echoes it).
//
// - BM_ColdStartToMainMenu: from starting the real program (`busline --scene MainMenu`) to its
//   log line "window: first frame drawn", the first frame of the main menu shown. The process's
//   exit afterwards is not counted.
// - BM_Level1Frame: one whole frame of Level1 in play at 1280x720 (the engine's frame with the
//   scene and UI passes, then the swap, with the GPU's work finished), the bus rolling forward.
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <epoxy/gl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "BenchLevel.h"
#include "platform/render/gl/GlRenderBackend.h"
#include "platform/render/gl/GlWindow.h"

extern char** environ;

namespace busline {
namespace {

constexpr int kWidth = 1280, kHeight = 720;
constexpr const char* kFirstFrameLine = "window: first frame drawn";

void EchoThreads(benchmark::State& state) {
  const char* threads = std::getenv("LP_NUM_THREADS");
  state.counters["lp_threads"] = threads ? std::atof(threads) : 0;
}

// Starts the game with its standard output on a pipe; -1 when it cannot start.
pid_t StartGame(const std::filesystem::path& dataDir, FILE*& output) {
  int fds[2];
  if (::pipe(fds) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  std::string program = BUSLINE_BINARY, scene = "--scene", menu = "MainMenu", frames = "--frames",
              count = "1", data = "--data-dir", dir = dataDir.string();
  char* argv[] = {program.data(), scene.data(), menu.data(), frames.data(),
                  count.data(),   data.data(),  dir.data(),  nullptr};
  pid_t pid = -1;
  if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  ::close(fds[1]);
  output = ::fdopen(fds[0], "r");
  return pid;
}

void BM_ColdStartToMainMenu(benchmark::State& state) {
  const std::filesystem::path dataDir =
      std::filesystem::temp_directory_path() / ("busline-bench-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dataDir);
  for (auto _ : state) {
    FILE* output = nullptr;
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = StartGame(dataDir, output);
    if (pid < 0 || !output) {
      state.SkipWithError("cannot start " BUSLINE_BINARY);
      break;
    }
    bool drawn = false;
    char line[512];
    while (!drawn && std::fgets(line, sizeof line, output)) {
      drawn = std::string(line).rfind(kFirstFrameLine, 0) == 0;
    }
    const auto end = std::chrono::steady_clock::now();
    while (std::fgets(line, sizeof line, output)) {
    }
    std::fclose(output);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!drawn || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("the game drew no frame (no display? run under xvfb-run)");
      break;
    }
    state.SetIterationTime(std::chrono::duration<double>(end - start).count());
  }
  std::filesystem::remove_all(dataDir);
  EchoThreads(state);
}
// Ten starts, one each: the median says more than the mean of a few slow ones.
BENCHMARK(BM_ColdStartToMainMenu)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

// Level1 in the window as the app runs it: the objective dismissed, the countdown off (a long run
// would otherwise lose the level and freeze time), the bus rolling forward at 0.3 throttle.
struct WindowedLevel {
  WindowedLevel() {
    window = GlWindow::Open({"busline bench", kWidth, kHeight, false, false}, error);
    if (!window) return;
    auto backend = GlRenderBackend::Create(error);
    if (!backend) return;
    // No Controls setting.
    scene = std::make_unique<BenchLevel>(
        std::move(backend), "Level1", BenchLevel::Settings{{"SelectedBus", 1}, {"SelectedMode", 2}},
        BenchLevelOptions{kWidth, kHeight});
    ok = scene->ok();
    error = scene->error();
    if (!ok) return;
    if (auto* input = BenchLevel::input()) input->SetRaceInput(0.3f);
    for (int i = 0; i < 60; ++i)
      Frame();
  }
  // A frame as the window runner draws it, without its pacing to 60 fps. The GPU's work is
  // finished before the swap too, so the time splits into drawing and presenting.
  void Frame() {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    SDL_PumpEvents();
    scene->engine().RunFrame(1.0 / 60);
    glFinish();
    const auto drawn = Clock::now();
    window->Swap();
    glFinish();
    drawSeconds += std::chrono::duration<double>(drawn - start).count();
    swapSeconds += std::chrono::duration<double>(Clock::now() - drawn).count();
  }

  // Declared before the level: the window outlives the renderer.
  std::unique_ptr<GlWindow> window;
  std::unique_ptr<BenchLevel> scene;
  bool ok = false;
  std::string error;
  double drawSeconds = 0, swapSeconds = 0;  // summed over the frames since the last reset
};

void BM_Level1Frame(benchmark::State& state) {
  WindowedLevel level;
  if (!level.ok) {
    state.SkipWithError(level.error.c_str());
    return;
  }
  level.drawSeconds = level.swapSeconds = 0;
  for (auto _ : state)
    level.Frame();
  const auto perFrameMs = [&](double seconds) {
    return seconds * 1000 / static_cast<double>(state.iterations());
  };
  // The engine's frame with both passes drawn, and the swap to the window.
  state.counters["draw_ms"] = perFrameMs(level.drawSeconds);
  state.counters["swap_ms"] = perFrameMs(level.swapSeconds);
  // Frames per second of real time (the benchmark runs on real time).
  state.counters["fps"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  EchoThreads(state);
}
// One load of the level: a fixed count of frames rather than a time to fill.
BENCHMARK(BM_Level1Frame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(300);

}  // namespace
}  // namespace busline
