#pragma once

#include <memory>
#include <string>
#include <vector>

#include <epoxy/gl.h>

#include "platform/render/RenderBackend.h"
#include "platform/render/gl/GlScenePass.h"
#include "platform/render/gl/GlUiPass.h"

namespace busline {

// Draws the frames on the current GL 3.3 context: the scene pass, then the UI pass, into an
// offscreen colour and depth target of the frame's size, copied to the window's framebuffer at
// the end of DrawFrame (the caller swaps). The offscreen target keeps the last frame for
// screenshots whenever they are asked for. The context must stay current from Create until the
// backend is destroyed.
class GlRenderBackend final : public RenderBackend {
 public:
  static constexpr const char* kDefaultFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

  // Null with the reason in `error` when the font cannot be read or a shader does not build.
  static std::unique_ptr<GlRenderBackend> Create(std::string& error,
                                                 const std::string& fontPath = kDefaultFont);
  ~GlRenderBackend() override;

  bool drawsFrames() const override { return true; }
  void DrawFrame(const RenderFrame& frame) override;
  // Nearest-neighbour enlargement of the last frame; a PNG written with stb_image_write.
  bool CaptureScreenshot(const std::string& path, int scale) override;

  // The last frame's pixels, RGBA, bottom row first (empty before the first frame).
  std::vector<uint8_t> ReadPixels(int& width, int& height) const;
  const GlScenePass& scenePass() const { return scene_; }
  const GlUiPass& uiPass() const { return ui_; }

 private:
  GlRenderBackend() = default;
  void EnsureTarget(int width, int height);

  GlScenePass scene_;
  GlUiPass ui_;
  GLuint framebuffer_ = 0, colour_ = 0, depth_ = 0;
  int width_ = 0, height_ = 0;  // of the offscreen target; 0 before the first frame
};

}  // namespace busline
