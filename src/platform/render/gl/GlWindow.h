#pragma once

#include <memory>
#include <string>

struct SDL_Window;

namespace busline {

// What the window is opened with.
struct WindowSettings {
  std::string title = "Busline";
  int width = 1280;  // pixels (points on a high-density screen), at least 1
  int height = 720;
  bool fullscreen = false;  // the desktop's resolution, borderless
  bool hidden = false;      // never shown (tests draw offscreen)
};

// The SDL window and its OpenGL 3.3 core context, current on the calling thread while the
// window lives. SDL's video is started by Open and stopped by the destructor. Main thread only.
class GlWindow {
 public:
  // Null with the reason in `error` when there is no display or no GL 3.3.
  static std::unique_ptr<GlWindow> Open(const WindowSettings& settings, std::string& error);
  ~GlWindow();
  GlWindow(const GlWindow&) = delete;
  GlWindow& operator=(const GlWindow&) = delete;

  // Shows the frame drawn since the last swap.
  void Swap();
  // True when the swap waits for the display's refresh; otherwise the caller paces frames.
  bool vsync() const { return vsync_; }
  // The drawable in pixels and the window in points (they differ on high-density screens).
  void DrawableSize(int& width, int& height) const;
  void WindowSize(int& width, int& height) const;
  SDL_Window* sdl() const { return window_; }
  // "4.5 (Core Profile) Mesa ..." and the renderer's name, for the log.
  std::string description() const;

 private:
  GlWindow() = default;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;  // SDL_GLContext
  bool vsync_ = false;
};

}  // namespace busline
