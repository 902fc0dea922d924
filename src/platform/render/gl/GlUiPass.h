#pragma once

#include <memory>
#include <string>
#include <vector>

#include <epoxy/gl.h>

#include "platform/render/SpriteLibrary.h"
#include "platform/render/gl/GlProgram.h"
#include "platform/render/gl/GlyphAtlas.h"
#include "platform/render/gl/TextLayout.h"
#include "platform/render/gl/UiBatch.h"
#include "platform/ui/UISystem.h"

namespace busline {

// The UI on top of the scene: every Image as its sprite (generated at start-up from
// SpriteLibrary::Shared) times its colour, or a plain rect of its colour, cut by its fill, a
// preserveAspect sprite fitted unstretched in the middle of its rect (a sprite name with no picture
// multiplies the colour by a muted shade of its own, from a hash of the name, so that white buttons
// and their white labels stay readable), every Text through the glyph atlas at fontSize times the
// canvas scale, each multiplied by its CanvasGroups' alpha, and the focus ring (yellow, edged in
// black, just outside the focused control), in UISystem's order, as one batched draw call. Needs a
// current GL 3.3 context from Create to destruction.
class GlUiPass {
 public:
  GlUiPass() = default;
  ~GlUiPass();
  GlUiPass(const GlUiPass&) = delete;
  GlUiPass& operator=(const GlUiPass&) = delete;

  // Loads the font (a TrueType file) and sets up the GL objects; false with the reason.
  bool Create(const std::string& fontPath, std::string& error);
  // Draws over the bound framebuffer of `width` x `height` pixels, without depth.
  void Draw(const std::vector<UiDrawable>& drawables, int width, int height);

  // The last Draw's triangles, for tests.
  const UiBatch& batch() const { return batch_; }

 private:
  void Build(const std::vector<UiDrawable>& drawables);
  void UploadAtlas();
  void CreateSpriteTexture();
  void AddImage(const UiDrawable& d);  // turned as its object is rolled
  void AddUnturnedImage(const UiDrawable& d);

  std::unique_ptr<GlyphAtlas> atlas_;
  std::unique_ptr<TextLayout> layout_;
  UiSpriteAtlas sprites_;
  UiBatch batch_;
  GlProgram program_;
  GLuint vao_ = 0, buffer_ = 0, texture_ = 0, spriteTexture_ = 0;
};

}  // namespace busline
