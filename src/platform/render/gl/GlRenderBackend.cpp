/*
 * Carries a frame from draw list to window and, on request, to a PNG. DrawFrame sizes the
 * offscreen target, clears it, runs the two passes on it and blits the colour to framebuffer 0.
 * ReadPixels later reads that same target, so a screenshot does not depend on what the window's
 * buffers hold after a swap. width_ and height_ describe the target's storage, and 0 in them means
 * that no frame has been drawn.
 */
#include "platform/render/gl/GlRenderBackend.h"

#include <algorithm>
#include <cstring>

#include <stb_image_write.h>

#include "platform/core/Log.h"

namespace busline {

std::unique_ptr<GlRenderBackend> GlRenderBackend::Create(std::string& error,
                                                         const std::string& fontPath) {
  // The constructor is private, which rules out std::make_unique.
  std::unique_ptr<GlRenderBackend> backend(new GlRenderBackend());
  if (!backend->scene_.Create(error) || !backend->ui_.Create(fontPath, error)) return nullptr;
  return backend;
}

GlRenderBackend::~GlRenderBackend() {
  // GL ignores the name 0, so this also works for a backend that never drew.
  glDeleteFramebuffers(1, &framebuffer_);
  glDeleteRenderbuffers(1, &colour_);
  glDeleteRenderbuffers(1, &depth_);
}

void GlRenderBackend::EnsureTarget(int width, int height) {
  // Storage is made again only when the size changes. The size is recorded even for an incomplete
  // target, so its log line comes once per change and not every frame.
  if (framebuffer_ && width == width_ && height == height_) return;
  if (!framebuffer_) {
    glGenFramebuffers(1, &framebuffer_);
    glGenRenderbuffers(1, &colour_);
    glGenRenderbuffers(1, &depth_);
  }
  glBindRenderbuffer(GL_RENDERBUFFER, colour_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, depth_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    Log::Write("GL: the offscreen frame of " + std::to_string(width) + "x" +
               std::to_string(height) + " is incomplete");
  }
  width_ = width;
  height_ = height;
}

void GlRenderBackend::DrawFrame(const RenderFrame& frame) {
  // A frame without area, as from a minimised window, leaves the last picture in place.
  if (frame.width < 1 || frame.height < 1) return;
  EnsureTarget(frame.width, frame.height);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glViewport(0, 0, frame.width, frame.height);
  const Color clear = frame.camera ? frame.camera->clearColor : Color::black();
  glClearColor(clear.r, clear.g, clear.b, 1);
  // glClear obeys the depth mask; with writes off the old depths would stay and hide the new
  // frame.
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  scene_.Draw(frame);
  GlProgram::CheckErrors("the scene pass");
  ui_.Draw(frame.ui, frame.width, frame.height);
  GlProgram::CheckErrors("the UI pass");
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glBlitFramebuffer(0, 0, frame.width, frame.height, 0, 0, frame.width, frame.height,
                    GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  GlProgram::CheckErrors("presenting the frame");
}

std::vector<uint8_t> GlRenderBackend::ReadPixels(int& width, int& height) const {
  width = width_;
  height = height_;
  std::vector<uint8_t> pixels(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4);
  if (pixels.empty()) return pixels;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
  // Rows are packed without padding, as the width * 4 indexing in CaptureScreenshot expects.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  GlProgram::CheckErrors("reading the frame");
  return pixels;
}

bool GlRenderBackend::CaptureScreenshot(const std::string& path, int scale) {
  int w = 0, h = 0;
  const std::vector<uint8_t> pixels = ReadPixels(w, h);
  if (pixels.empty()) {
    Log::Write("CaptureScreenshot " + path + ": nothing has been drawn yet");
    return false;
  }
  // Keeps the divisions below from dividing by zero.
  scale = std::max(scale, 1);
  const size_t outW = static_cast<size_t>(w) * static_cast<size_t>(scale);
  const size_t outH = static_cast<size_t>(h) * static_cast<size_t>(scale);
  // The PNG's first row is the top of the screen; GL's is the bottom.
  std::vector<uint8_t> image(outW * outH * 4);
  for (size_t y = 0; y < outH; ++y) {
    // Flips the rows and repeats each one `scale` times: with h = 100 and scale 2, output rows 0
    // and 1 read row 99, and row 199 reads row 0.
    const size_t srcRow = static_cast<size_t>(h) - 1 - y / static_cast<size_t>(scale);
    uint8_t* out = &image[y * outW * 4];
    const uint8_t* in = &pixels[srcRow * static_cast<size_t>(w) * 4];
    for (size_t x = 0; x < outW; ++x) {
      std::memcpy(out + x * 4, in + (x / static_cast<size_t>(scale)) * 4, 4);
      out[x * 4 + 3] = 255;  // the screen is opaque
    }
  }
  if (!stbi_write_png(path.c_str(), static_cast<int>(outW), static_cast<int>(outH), 4, image.data(),
                      static_cast<int>(outW * 4))) {
    Log::Write("CaptureScreenshot " + path + ": cannot write the file");
    return false;
  }
  return true;
}

}  // namespace busline
