/*
 * Draws a frame's user interface as one batch of textured triangles over whatever is already in
 * the framebuffer. Create loads the glyph atlas, uploads it and the sprite atlas as two textures,
 * and must succeed before Draw. Each Draw rebuilds the batch from the drawables, refreshes the
 * glyph texture if layout changed it, then issues a single draw call. One shader serves both
 * textures, choosing by a per-vertex flag, so images and text can interleave in list order without
 * state changes.
 */
#include "platform/render/gl/GlUiPass.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace busline {

namespace {

// Positions are in pixels with y upward: on a 1280 by 720 screen (0, 0) maps to the lower left
// corner and (640, 360) to the centre.
const char* kUiVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aSprite;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out float vSprite;
void main() {
  vUv = aUv;
  vColor = aColor;
  vSprite = aSprite;
  gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The glyph texture has one channel, used as coverage: it scales alpha only and the vertex
// supplies the colour. Sprites multiply all four channels.
const char* kUiFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
in float vSprite;
uniform sampler2D uAtlas;
uniform sampler2D uSprites;
out vec4 fragColor;
void main() {
  if (vSprite > 0.5)
    fragColor = vColor * texture(uSprites, vUv);
  else
    fragColor = vec4(vColor.rgb, vColor.a * texture(uAtlas, vUv).r);
}
)";

Color WithAlpha(Color c, float alpha) {
  c.a *= alpha;
  return c;
}

// A sprite with no generated picture is a muted colour of its own (from a hash of the name), so
// that white images and the white labels on them stay apart on screen.
Color PlaceholderTint(const std::string& sprite) {
  // This is the 32-bit FNV-1a hash, so a name gets the same colour in every run.
  uint32_t h = 2166136261u;
  for (const unsigned char c : sprite)
    h = (h ^ c) * 16777619u;
  // The remainder is 0 to 359, so hue stays below 6 and sector is a valid row of rgb. A remainder
  // of 90 gives hue 1.5, sector 1 and about (0.43, 0.55, 0.30).
  const float hue = static_cast<float>(h % 360u) / 60.0f;
  const float s = 0.45f, v = 0.55f;
  const float c = v * s, x = c * (1 - std::abs(std::fmod(hue, 2.0f) - 1)), m = v - c;
  const int sector = static_cast<int>(hue);
  const float rgb[6][3] = {{c, x, 0}, {x, c, 0}, {0, c, x}, {0, x, c}, {x, 0, c}, {c, 0, x}};
  return {rgb[sector][0] + m, rgb[sector][1] + m, rgb[sector][2] + m, 1};
}

Color Tinted(Color c, const std::string& sprite) {
  // An image that names no sprite is meant to be plain, so it keeps its own colour.
  if (sprite.empty()) return c;
  const Color t = PlaceholderTint(sprite);
  return {c.r * t.r, c.g * t.g, c.b * t.b, c.a};
}

// The largest rect of the sprite's shape centred in `r`.
Rect Fitted(const Rect& r, const UiSpriteRegion& s) {
  // A square sprite in a 200 by 100 rect gets w = min(200, 100) = 100 and moves 50 to the right.
  // The region's width and height must not be zero.
  const float aspect = static_cast<float>(s.width) / static_cast<float>(s.height);
  const float w = std::min(r.width, r.height * aspect), h = w / aspect;
  return {r.x + (r.width - w) / 2, r.y + (r.height - h) / 2, w, h};
}

// The border is given in texels and is needed twice: as a share of the atlas coordinates and as a
// size on screen. For a sprite 64 texels wide with a border of 16, borderU is a quarter of the u
// span, and at scale 2 borderPx is 32.
UiSpriteUv SpriteUv(const UiSpriteRegion& s, float scale) {
  UiSpriteUv uv{s.u0, s.v0, s.u1, s.v1};
  if (s.border > 0) {
    const float b = static_cast<float>(s.border);
    uv.borderU = (s.u1 - s.u0) * b / static_cast<float>(s.width);
    uv.borderV = (s.v1 - s.v0) * b / static_cast<float>(s.height);
    uv.borderPx = b * scale;
  }
  return uv;
}

// The gamepad's focus: a bright ring just outside the control, edged in black so it shows on
// light and dark screens alike.
void AddFocusRing(UiBatch& batch, const Rect& r, float scale) {
  auto frame = [&](float gap, float width, Color color) {
    const float x0 = r.x - gap - width, y0 = r.y - gap - width;
    const float x1 = r.x + r.width + gap + width, y1 = r.y + r.height + gap + width;
    const float w = x1 - x0, h = y1 - y0;
    // The upright sides are shortened by the width at both ends, so no corner is covered twice;
    // overlap would show as darker squares in the translucent black.
    for (const Rect& side : {Rect{x0, y0, w, width}, Rect{x0, y1 - width, w, width},
                             Rect{x0, y0 + width, width, h - 2 * width},
                             Rect{x1 - width, y0 + width, width, h - 2 * width}}) {
      batch.AddImage(side, FillMethod::None, 1, color);
    }
  };
  // The bright frame spans 3 to 9 units outside the control and the black one 9 to 11, so they
  // touch without overlapping. The unit never drops below one pixel, even at small scales.
  const float px = std::max(1.0f, scale);
  frame(3 * px, 6 * px, {1.0f, 0.84f, 0.1f, 1});
  frame(9 * px, 2 * px, {0, 0, 0, 0.8f});
}

// Degrees counter-clockwise on screen: the element's world roll, in -180..180 (0 when upright).
float ScreenRotation(const GameObject& o) {
  // An angle of 350 becomes -10. Tiny angles become exactly 0, which AddImage tests for to skip
  // the rotation.
  float z = o.transform().eulerAngles().z;
  if (z > 180) z -= 360;
  return std::fabs(z) < 0.01f ? 0.0f : z;
}

// The point an element turns about: its rect transform's pivot, else its centre.
Vector2 PivotOf(const GameObject& o, const Rect& r) {
  const RectTransform* rt = o.GetComponent<RectTransform>();
  const Vector2 p = rt ? rt->pivot : Vector2{0.5f, 0.5f};
  return {r.x + p.x * r.width, r.y + p.y * r.height};
}

}  // namespace

// Needs the GL context still current.
GlUiPass::~GlUiPass() {
  glDeleteVertexArrays(1, &vao_);
  glDeleteBuffers(1, &buffer_);
  glDeleteTextures(1, &texture_);
  glDeleteTextures(1, &spriteTexture_);
}

bool GlUiPass::Create(const std::string& fontPath, std::string& error) {
  atlas_ = GlyphAtlas::Load(fontPath, error);
  if (!atlas_) return false;
  // The layout is built from the atlas, so the atlas has to be loaded first.
  layout_ = std::make_unique<TextLayout>(*atlas_);
  if (!program_.Build("ui", kUiVertex, kUiFragment, error)) return false;
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &buffer_);
  glBindVertexArray(vao_);
  // glVertexAttribPointer records the buffer bound at the time in the vertex array, so this
  // binding must come before the attribute calls.
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  constexpr GLsizei stride = sizeof(UiVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(UiVertex, u)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(UiVertex, r)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(offsetof(UiVertex, sprite)));
  glBindVertexArray(0);
  // This binds its own texture and changes the unpack alignment, so it runs before the glyph
  // texture is bound and set up.
  CreateSpriteTexture();
  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  // No mipmaps exist here, and the default minifying filter would leave the texture incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Rows are tightly packed single bytes, so the default alignment of 4 would be wrong for widths
  // not divisible by 4.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, GlyphAtlas::kSize, GlyphAtlas::kSize, 0, GL_RED,
               GL_UNSIGNED_BYTE, atlas_->pixels().data());
  atlas_->MarkClean();
  if (!GlProgram::CheckErrors("creating the UI pass")) {
    error = "the UI pass could not be set up (see the log)";
    return false;
  }
  return true;
}

void GlUiPass::CreateSpriteTexture() {
  // The atlas is kept after upload because AddUnturnedImage looks up regions in it.
  sprites_ = SpriteLibrary::Shared().BuildAtlas();
  glGenTextures(1, &spriteTexture_);
  glBindTexture(GL_TEXTURE_2D, spriteTexture_);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Mipmaps keep small icons smooth; a couple of levels, since the sprites sit two texels apart.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 1);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, sprites_.width, sprites_.height, 0, GL_RGBA,
               GL_UNSIGNED_BYTE, sprites_.rgba.data());
  glGenerateMipmap(GL_TEXTURE_2D);
}

void GlUiPass::AddImage(const UiDrawable& d) {
  // Marks where this image's vertices begin, so that the turn leaves earlier elements alone.
  const size_t first = batch_.vertices().size();
  AddUnturnedImage(d);
  const float degrees = ScreenRotation(*d.object);
  if (degrees == 0) return;
  // The pivot comes from the element's full rect, not the fitted one, so a picture shrunk to keep
  // its aspect still turns about the element's own pivot.
  const Vector2 pivot = PivotOf(*d.object, d.rect);
  batch_.Rotate(first, pivot.x, pivot.y, degrees);
}

// A held control sinks a little, so a finger sees its press land.
static Color PressedLook(Color c, bool pressed) {
  // Alpha is left alone, so a pressed control gets darker but not more transparent.
  return pressed ? Color{c.r * 0.72f, c.g * 0.72f, c.b * 0.72f, c.a} : c;
}

void GlUiPass::AddUnturnedImage(const UiDrawable& d) {
  const Image& image = *d.image;
  const Color color = PressedLook(image.color, d.pressed);
  const UiSpriteRegion* sprite = image.sprite.empty() ? nullptr : sprites_.Find(image.sprite);
  // Without a known region the whole rect is filled, and preserveAspect has no effect as there is
  // no shape to keep.
  if (!sprite) {
    batch_.AddImage(d.rect, image.fillMethod, image.fillAmount(),
                    WithAlpha(Tinted(color, image.sprite), d.alpha));
    return;
  }
  const Rect rect = image.preserveAspect ? Fitted(d.rect, *sprite) : d.rect;
  batch_.AddSprite(rect, image.fillMethod, image.fillAmount(), WithAlpha(color, d.alpha),
                   SpriteUv(*sprite, d.scale));
}

// Vertices go in list order, so later drawables cover earlier ones. A drawable yields one thing:
// an image wins over text, and text over a focus ring. Only images are turned.
void GlUiPass::Build(const std::vector<UiDrawable>& drawables) {
  batch_.Clear();
  for (const UiDrawable& d : drawables) {
    if (d.image) {
      AddImage(d);
    } else if (d.text) {
      const Text& text = *d.text;
      // Glyphs are laid out at whole pixel sizes: size 15 at scale 1.5 is 22.5 and rounds to 23.
      const int px = static_cast<int>(std::lround(static_cast<float>(text.fontSize) * d.scale));
      layout_->Add(text.text, d.rect, px, text.alignment, WithAlpha(text.color, d.alpha), batch_);
    } else if (d.focusRing) {
      AddFocusRing(batch_, d.rect, d.scale);
    }
  }
}

void GlUiPass::UploadAtlas() {
  if (!atlas_->dirty()) return;
  // Binds on whichever texture unit is active, which does no harm because Draw binds both units
  // afterwards.
  glBindTexture(GL_TEXTURE_2D, texture_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, GlyphAtlas::kSize, GlyphAtlas::kSize, GL_RED,
                  GL_UNSIGNED_BYTE, atlas_->pixels().data());
  atlas_->MarkClean();
}

void GlUiPass::Draw(const std::vector<UiDrawable>& drawables, int width, int height) {
  Build(drawables);
  if (batch_.vertices().empty()) return;
  // Must follow Build, so that glyphs added while laying out text are in the texture before it is
  // sampled.
  UploadAtlas();
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha has its own factors so that drawing over an opaque target keeps it opaque: 0.5 over 1
  // gives 0.5 + 0.5 = 1, where the colour factors would give 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  program_.Use();
  glUniform2f(program_.Uniform("uScreen"), static_cast<float>(width), static_cast<float>(height));
  glUniform1i(program_.Uniform("uAtlas"), 0);
  glUniform1i(program_.Uniform("uSprites"), 1);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, spriteTexture_);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  // Fresh storage each time spares waiting for an earlier draw that may still be reading the old
  // contents.
  glBufferData(GL_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(batch_.vertices().size() * sizeof(UiVertex)),
               batch_.vertices().data(), GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(batch_.vertices().size()));
  glBindVertexArray(0);
  // Depth test and culling stay off on return, so a pass that needs them has to enable them
  // itself.
  glDisable(GL_BLEND);
}

}  // namespace busline
