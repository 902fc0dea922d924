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
//
// Order of use: Open (before the systems and the engine), CreateBackend (for the RenderSystem),
// then Run once. The runner must outlive the backend.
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

 private:
  explicit WindowRunner(std::unique_ptr<GlWindow> window) : window_(std::move(window)) {}
  bool PumpEvents(Engine& engine, UISystem& ui, Store& store);  // false: the window closed
  void Resized(UISystem& ui);
  void ToBackground(Engine& engine, Store& store);
  void ApplyScreenSleep();
  void Pace();

  std::unique_ptr<GlWindow> window_;
  SdlInput input_;
  uint64_t nextFrame_ = 0;  // performance-counter time the paced frame is due
  int screenSleep_ = 0;     // the Screen setting last applied; 0: none yet
};

}  // namespace busline
