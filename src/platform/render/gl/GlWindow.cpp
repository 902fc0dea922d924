/*
 * Opens an SDL window with an OpenGL 3.3 core context and keeps both in one object. After SDL
 * starts, Open fills that object step by step, so a failure at a later step lets the destructor
 * undo just what was reached. The context goes before the window it was made for, and SDL's
 * subsystems go last.
 */
#include "platform/render/gl/GlWindow.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <cstring>

namespace busline {

std::unique_ptr<GlWindow> GlWindow::Open(const WindowSettings& settings, std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = std::string("no display to open the window on (") + SDL_GetError() + ")";
    return nullptr;
  }
  // Made only once SDL_InitSubSystem has succeeded, because its destructor quits those subsystems,
  // and SDL counts starts against quits.
  std::unique_ptr<GlWindow> window(new GlWindow());
  // With no display SDL falls back to drivers that show nothing; a player would get an invisible
  // game, so those are taken only when asked for by name.
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  if (driver && (!std::strcmp(driver, "offscreen") || !std::strcmp(driver, "dummy")) &&
      !(asked && !std::strcmp(asked, driver))) {
    error = "no display to open the window on (DISPLAY and WAYLAND_DISPLAY are not usable)";
    return nullptr;
  }
  // SDL reads these attributes while it creates the window and the context, so they must be set
  // before both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);  // the backend draws into its own target
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  flags |= settings.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  window->window_ =
      SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                       settings.width, settings.height, flags);
  if (!window->window_) {
    error = std::string("cannot open the window (") + SDL_GetError() + ")";
    return nullptr;
  }
  window->context_ = SDL_GL_CreateContext(window->window_);
  if (!window->context_) {
    error = std::string("no OpenGL 3.3 core context (") + SDL_GetError() + ")";
    return nullptr;
  }
  // The version is ten times the major number plus the minor, so 31 is reported as "3.1". It is
  // asked of the current context, which SDL_GL_CreateContext has just set.
  if (epoxy_gl_version() < 33) {
    error = "OpenGL 3.3 is needed but the driver gives " + std::to_string(epoxy_gl_version() / 10) +
            "." + std::to_string(epoxy_gl_version() % 10);
    return nullptr;
  }
  // A refused swap interval is no failure: vsync_ is then false and the caller paces the frames.
  window->vsync_ = SDL_GL_SetSwapInterval(1) == 0;
  return window;
}

GlWindow::~GlWindow() {
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  // The last subsystem gone: SDL_Quit also lets go of its D-Bus connection.
  if (SDL_WasInit(0) == 0) SDL_Quit();
}

void GlWindow::Swap() {
  SDL_GL_SwapWindow(window_);
}

void GlWindow::DrawableSize(int& width, int& height) const {
  SDL_GL_GetDrawableSize(window_, &width, &height);
}

void GlWindow::WindowSize(int& width, int& height) const {
  SDL_GetWindowSize(window_, &width, &height);
}

std::string GlWindow::description() const {
  // glGetString gives null on an error, and a std::string cannot be built from null.
  auto str = [](GLenum name) {
    const auto* s = reinterpret_cast<const char*>(glGetString(name));
    return std::string(s ? s : "?");
  };
  return "OpenGL " + str(GL_VERSION) + " on " + str(GL_RENDERER);
}

}  // namespace busline
