#pragma once

#include <string>

namespace busline {

struct RenderFrame;

// What draws the frames RenderSystem collects: the null backend headless, a GL backend in a
// window. Every call comes from the main thread, from RenderSystem.
class RenderBackend {
 public:
  virtual ~RenderBackend() = default;

  // False for a backend that draws nothing: RenderSystem then collects no frame at all, so a
  // headless frame spends nothing on rendering.
  virtual bool drawsFrames() const = 0;
  // Draws one frame (see RenderFrame for the order). Called once a frame in the engine's Render
  // phase, after LateUpdate; the frame's pointers are valid only during the call.
  virtual void DrawFrame(const RenderFrame& frame) = 0;
  // Writes the screen as last drawn, enlarged `scale` times (1 or more), as a PNG file at `path`.
  // False, with a log line, when it cannot.
  virtual bool CaptureScreenshot(const std::string& path, int scale) = 0;
};

}  // namespace busline
