/*
 * Runs the engine in a window, one frame at a time. A frame drains the SDL event queue, applies
 * the screen-sleep setting, gives the input its turn, steps the engine, swaps the buffers and then
 * waits if the swap did not. Run repeats that with measured time, while Begin and Frame let a
 * caller supply its own step. Events come before the engine's step so that a closed window ends
 * the run without another frame.
 */
#include "app/WindowRunner.h"

#include <SDL.h>

#include <algorithm>

#include "app/Options.h"
#include "platform/core/Engine.h"
#include "platform/render/gl/GlRenderBackend.h"
#include "platform/services/Screen.h"
#include "platform/store/Store.h"
#include "platform/ui/UISystem.h"

namespace busline {

std::unique_ptr<WindowRunner> WindowRunner::Open(const WindowSettings& settings,
                                                 std::string& error) {
  std::unique_ptr<GlWindow> window = GlWindow::Open(settings, error);
  if (!window) return nullptr;
  // Touches stay touches and the mouse stays the mouse; SdlInput tells them apart.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  // The constructor is private, so make_unique cannot reach it.
  return std::unique_ptr<WindowRunner>(new WindowRunner(std::move(window)));
}

std::unique_ptr<RenderBackend> WindowRunner::CreateBackend(std::string& error) {
  std::unique_ptr<GlRenderBackend> backend = GlRenderBackend::Create(error);
  return backend;
}

void WindowRunner::Resized(UISystem& ui) {
  int ww = 0, wh = 0, pw = 0, ph = 0;
  // The window's size is in points and the drawable's in pixels, which differ on high-density
  // displays; the input gets both, the UI only pixels.
  window_->WindowSize(ww, wh);
  window_->DrawableSize(pw, ph);
  input_.SetWindowGeometry(ww, wh, pw, ph);
  ui.SetScreenSize(pw, ph);
}

void WindowRunner::ToBackground(Engine& engine, Store& store) {
  input_.ReleaseAll(engine.input());
  // Blocks the main thread until the store answers; a failure is logged and the run goes on.
  if (!store.FlushAndWait()) engine.log().Append("settings: not every change reached the disk");
}

bool WindowRunner::PumpEvents(Engine& engine, UISystem& ui, Store& store, bool playerInput) {
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (e.type == SDL_QUIT) return false;
    if (e.type == SDL_APP_WILLENTERBACKGROUND) ToBackground(engine, store);
    if (e.type == SDL_WINDOWEVENT) {
      switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          Resized(ui);
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
          ToBackground(engine, store);
          break;
        default:
          break;
      }
      continue;
    }
    if (playerInput) input_.HandleEvent(e, engine.input());
  }
  return true;
}

void WindowRunner::ApplyScreenSleep() {
  const int wanted = Screen::sleepTimeout();
  // SDL is called only when the setting changes, not every frame.
  if (wanted == screenSleep_) return;
  screenSleep_ = wanted;
  if (wanted == Screen::kNeverSleep) {
    SDL_DisableScreenSaver();
  } else {
    SDL_EnableScreenSaver();
  }
}

// Sleeps to the next 1/60 s step; a late frame starts the steps afresh instead of hurrying.
void WindowRunner::Pace() {
  if (window_->vsync()) return;
  const uint64_t frequency = SDL_GetPerformanceFrequency();
  const auto period = static_cast<uint64_t>(static_cast<double>(frequency) * kPacedFrameSeconds);
  uint64_t now = SDL_GetPerformanceCounter();
  // More than a whole period late, the schedule restarts from now. A smaller delay keeps it: 5 ms
  // late, the next frame is due in 11.7 ms rather than 16.7.
  if (nextFrame_ == 0 || now > nextFrame_ + period) nextFrame_ = now;
  nextFrame_ += period;
  while (now < nextFrame_) {
    const uint64_t ms = (nextFrame_ - now) * 1000 / frequency;
    // Sleeps a millisecond short, because a sleep may overrun, and spins on the counter for the
    // rest.
    if (ms >= 2) SDL_Delay(static_cast<Uint32>(ms - 1));
    now = SDL_GetPerformanceCounter();
  }
}

void WindowRunner::Begin(Engine& engine, UISystem& ui) {
  Resized(ui);
  engine.log().Append("window: " + window_->description() +
                      (window_->vsync() ? "" : ", paced to 60 fps"));
}

bool WindowRunner::Frame(Engine& engine, UISystem& ui, Store& store, double dt, bool playerInput) {
  if (!PumpEvents(engine, ui, store, playerInput)) return false;
  ApplyScreenSleep();
  if (playerInput) input_.BeforeFrame(engine.input(), &ui);
  engine.RunFrame(dt);
  window_->Swap();
  // The mark start-up is measured to (bench/window.sh).
  if (!drawn_) engine.log().Append("window: first frame drawn");
  drawn_ = true;
  if (!engine.quitRequested()) Pace();
  return true;
}

int WindowRunner::Run(Engine& engine, UISystem& ui, Store& store,
                      const std::function<bool()>& launch, std::optional<int64_t> frames) {
  Begin(engine, ui);
  input_.OpenGamepads(LevelPadControls());
  if (!launch()) return 2;
  const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
  uint64_t last = SDL_GetPerformanceCounter();
  for (int64_t frame = 0; !frames || frame < *frames; ++frame) {
    const uint64_t now = SDL_GetPerformanceCounter();
    // The first frame has no earlier one to measure from. Later ones are capped, so a 2 s stall
    // advances the game by 0.1 s.
    const double dt = frame == 0
                          ? kPacedFrameSeconds
                          : std::min(static_cast<double>(now - last) / frequency, kMaxFrameSeconds);
    last = now;
    // A frame in which the game asks to quit is still drawn and swapped before the loop ends.
    if (!Frame(engine, ui, store, dt, true) || engine.quitRequested()) break;
  }
  return 0;
}

}  // namespace busline
