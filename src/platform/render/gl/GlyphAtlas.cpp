/*
 * Rasterises glyphs with stb_truetype into one square coverage image and remembers where each one
 * lies. Get looks in the cache first; on a miss it measures the glyph, has Place find a spot, and
 * draws it there. When Place finds no room, Reset empties image and cache together, so that no
 * cached entry points at erased pixels.
 */
#include "platform/render/gl/GlyphAtlas.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

#include <stb_truetype.h>

namespace busline {

struct GlyphAtlas::Font {
  std::vector<unsigned char> data;  // stb_truetype reads the file in place
  stbtt_fontinfo info{};
  int ascent = 0, descent = 0, lineGap = 0;  // font units
};

namespace {
constexpr int kSolid = 4;    // side of the full-coverage block
constexpr int kPadding = 1;  // between glyphs, so linear filtering never bleeds
}  // namespace

std::unique_ptr<GlyphAtlas> GlyphAtlas::Load(const std::filesystem::path& ttf, std::string& error) {
  std::ifstream in(ttf, std::ios::binary);
  if (!in) {
    error = "cannot read the font " + ttf.string();
    return nullptr;
  }
  auto font = std::make_unique<Font>();
  font->data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  const int offset = stbtt_GetFontOffsetForIndex(font->data.data(), 0);
  if (offset < 0 || !stbtt_InitFont(&font->info, font->data.data(), offset)) {
    error = "the font " + ttf.string() + " is not a TrueType font";
    return nullptr;
  }
  stbtt_GetFontVMetrics(&font->info, &font->ascent, &font->descent, &font->lineGap);
  std::unique_ptr<GlyphAtlas> atlas(new GlyphAtlas());
  // Moves only the pointer: the font's bytes stay where they are, which matters because `info`
  // points into them.
  atlas->font_ = std::move(font);
  atlas->pixels_.assign(static_cast<size_t>(kSize) * kSize, 0);
  atlas->Reset();
  return atlas;
}

GlyphAtlas::~GlyphAtlas() = default;

// Image, cache and packing cursor must be reset together. The cursor starts at x = 5 in a row
// already 4 high, so no glyph lands on the solid block in the corner.
void GlyphAtlas::Reset() {
  std::fill(pixels_.begin(), pixels_.end(), 0);
  for (int y = 0; y < kSolid; ++y)
    std::memset(&pixels_[static_cast<size_t>(y) * kSize], 255, kSolid);
  glyphs_.clear();
  cursorX_ = kSolid + kPadding;
  cursorY_ = 0;
  rowHeight_ = kSolid;
  dirty_ = true;
}

// Fills rows from left to right, each as high as its tallest glyph. At cursorX_ 2040 a glyph 10
// wide needs 2040 + 10 + 1 = 2051, more than 2048, so it opens a new row at x = 0. False may leave
// the cursor on that new row; Get then calls Reset.
bool GlyphAtlas::Place(int width, int height, int& x, int& y) {
  if (width + kPadding > kSize || height + kPadding > kSize) return false;
  if (cursorX_ + width + kPadding > kSize) {
    cursorX_ = 0;
    cursorY_ += rowHeight_ + kPadding;
    rowHeight_ = 0;
  }
  if (cursorY_ + height + kPadding > kSize) return false;
  x = cursorX_;
  y = cursorY_;
  cursorX_ += width + kPadding;
  rowHeight_ = std::max(rowHeight_, height);
  return true;
}

const Glyph& GlyphAtlas::Get(char32_t codepoint, int pixelSize) {
  // The size takes the low 16 bits: 'A' (65) at 20 pixels gives 65 * 65536 + 20 = 4259860.
  const uint64_t key = (static_cast<uint64_t>(codepoint) << 16) | static_cast<uint16_t>(pixelSize);
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;

  const stbtt_fontinfo& info = font_->info;
  const float scale = stbtt_ScaleForMappingEmToPixels(&info, static_cast<float>(pixelSize));
  // A code point the font lacks gives index 0, the font's own missing-glyph shape.
  const int index = stbtt_FindGlyphIndex(&info, static_cast<int>(codepoint));
  int advance = 0, bearing = 0;
  stbtt_GetGlyphHMetrics(&info, index, &advance, &bearing);
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  stbtt_GetGlyphBitmapBox(&info, index, scale, scale, &x0, &y0, &x1, &y1);
  Glyph g;
  g.advance = static_cast<float>(advance) * scale;
  g.left = static_cast<float>(x0);
  // The box has y down from the baseline: a glyph reaching 12 pixels up has y0 = -12, so top = 12.
  g.top = static_cast<float>(-y0);
  const int w = x1 - x0, h = y1 - y0;
  int ax = 0, ay = 0;
  if (w > 0 && h > 0) {
    if (!Place(w, h, ax, ay)) {
      Reset();
      // Caching the blank keeps the next Get of this glyph from emptying the atlas again.
      if (!Place(w, h, ax, ay)) return glyphs_[key] = g;  // larger than the atlas: blank
    }
    stbtt_MakeGlyphBitmap(&info, &pixels_[static_cast<size_t>(ay) * kSize + ax], w, h, kSize, scale,
                          scale, index);
    g.width = w;
    g.height = h;
    g.u0 = static_cast<float>(ax) / kSize;
    g.v0 = static_cast<float>(ay) / kSize;
    g.u1 = static_cast<float>(ax + w) / kSize;
    g.v1 = static_cast<float>(ay + h) / kSize;
    dirty_ = true;
  }
  return glyphs_[key] = g;
}

float GlyphAtlas::ascent(int pixelSize) const {
  return static_cast<float>(font_->ascent) *
         stbtt_ScaleForMappingEmToPixels(&font_->info, static_cast<float>(pixelSize));
}

float GlyphAtlas::lineHeight(int pixelSize) const {
  // The descent is normally negative, so subtracting it adds to the height: 1900 - (-500) + 0 =
  // 2400 font units.
  return static_cast<float>(font_->ascent - font_->descent + font_->lineGap) *
         stbtt_ScaleForMappingEmToPixels(&font_->info, static_cast<float>(pixelSize));
}

float GlyphAtlas::kerning(char32_t left, char32_t right, int pixelSize) const {
  return static_cast<float>(stbtt_GetCodepointKernAdvance(&font_->info, static_cast<int>(left),
                                                          static_cast<int>(right))) *
         stbtt_ScaleForMappingEmToPixels(&font_->info, static_cast<float>(pixelSize));
}

}  // namespace busline
