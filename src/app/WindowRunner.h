#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/input/SdlInput.h"
#include "platform/render/gl/GlWindow.h"

namespace busline {

class Engine;
class RenderBackend;
class Store;
class UISystem;

// The windowed runner: real frame time capped at 0.1 s (the engine runs physics at its fixed
// step inside), paced to 60 frames a second when the swap cannot wait for the display, SDL's
// input into the engine, resizes into UISystem::SetScreenSize. Closing the window ends the run;
// losing the focus or being minimised hands the store's changes to disk and waits for them.
// An automation script drives the same frames through Begin and Frame instead of Run: a fixed
// step, and the player's keys, mouse and touches are left out, so the run gives the results a
// headless one gives.
//
// Order of use: Open (before the systems and the engine), CreateBackend (for the RenderSystem),
// then Run once, or Begin once and Frame per frame. The runner must outlive the backend.
class WindowRunner {
 public:
  static constexpr double kMaxFrameSeconds = 0.1;
  static constexpr double kPacedFrameSeconds = 1.0 / 60.0;

  // Null with one line of reason in `error` (no display, no GL 3.3).
  static std::unique_ptr<WindowRunner> Open(const WindowSettings& settings, std::string& error);
  // The GL backend on the window's context; null with the reason.
  std::unique_ptr<RenderBackend> CreateBackend(std::string& error);

  // Launches, then runs frames until the window closes, the game quits or `frames` have run.
  // 2 when the launch fails, else 0.
  int Run(Engine& engine, UISystem& ui, Store& store, const std::function<bool()>& launch,
          std::optional<int64_t> frames);

  // Before the first frame: the screen's size for the UI, the window's line in the log.
  void Begin(Engine& engine, UISystem& ui);
  // One frame of `dt` seconds: the window's events (the player's input only with `playerInput`),
  // the frame, the swap, the pacing. False when the window has closed (no frame ran).
  bool Frame(Engine& engine, UISystem& ui, Store& store, double dt, bool playerInput);
  GlWindow& window() { return *window_; }

 private:
  explicit WindowRunner(std::unique_ptr<GlWindow> window) : window_(std::move(window)) {}
  // False: the window closed. Input events reach the engine only with `playerInput`.
  bool PumpEvents(Engine& engine, UISystem& ui, Store& store, bool playerInput);
  void Resized(UISystem& ui);
  void ToBackground(Engine& engine, Store& store);
  void ApplyScreenSleep();
  void Pace();

  std::unique_ptr<GlWindow> window_;
  SdlInput input_;
  uint64_t nextFrame_ = 0;  // performance-counter time the paced frame is due
  int screenSleep_ = 0;     // the Screen setting last applied; 0: none yet
  bool drawn_ = false;      // the first frame has been shown (and said so in the log)
};

}  // namespace busline
