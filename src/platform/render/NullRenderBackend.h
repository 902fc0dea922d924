#pragma once

#include "platform/render/RenderBackend.h"

namespace busline {

// Draws nothing and costs nothing: it asks for no frames. Screenshots are refused with the log
// line "CaptureScreenshot PATH: screenshots need the window".
class NullRenderBackend final : public RenderBackend {
 public:
  bool drawsFrames() const override { return false; }
  void DrawFrame(const RenderFrame& /*frame*/) override {}
  bool CaptureScreenshot(const std::string& path, int scale) override;
};

}  // namespace busline
