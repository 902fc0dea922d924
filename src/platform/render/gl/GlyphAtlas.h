#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace busline {

// One glyph of one pixel size in the atlas. Offsets and sizes in pixels, y up from the baseline.
struct Glyph {
  float advance = 0;  // pen movement to the next glyph
  float left = 0;     // bitmap's left edge from the pen
  float top = 0;      // bitmap's top edge above the baseline
  int width = 0;      // bitmap size; 0 for a blank glyph (space)
  int height = 0;
  float u0 = 0, v0 = 0;  // atlas texture coordinates of the bitmap's top-left ...
  float u1 = 0, v1 = 0;  // ... and bottom-right
};

// A TrueType font rasterised on demand into one 8-bit coverage atlas, a glyph per (code point,
// whole pixel size), so text is crisp at every size. A small block of full coverage at the
// atlas's corner lets untextured quads share the texture (see solidUv). CPU only: the GL side
// uploads `pixels()` when `dirty()`.
class GlyphAtlas {
 public:
  static constexpr int kSize = 2048;  // atlas width and height, pixels

  // Reads the font file; null with the reason in `error` when it cannot.
  static std::unique_ptr<GlyphAtlas> Load(const std::filesystem::path& ttf, std::string& error);
  ~GlyphAtlas();
  GlyphAtlas(const GlyphAtlas&) = delete;
  GlyphAtlas& operator=(const GlyphAtlas&) = delete;

  // The glyph, rasterised now if new; the reference lasts until the next Get. A full atlas is
  // emptied first: glyphs copied earlier in the same frame may then show the wrong shape for that
  // one frame. `pixelSize` 1..4096.
  const Glyph& Get(char32_t codepoint, int pixelSize);
  // Font metrics at a pixel size (the em square maps to `pixelSize` pixels).
  float ascent(int pixelSize) const;
  float lineHeight(int pixelSize) const;
  float kerning(char32_t left, char32_t right, int pixelSize) const;

  const std::vector<uint8_t>& pixels() const { return pixels_; }  // kSize * kSize, row 0 on top
  bool dirty() const { return dirty_; }
  void MarkClean() { dirty_ = false; }
  // The texture coordinate of the full-coverage block.
  static float solidUv() { return 1.5f / kSize; }

 private:
  struct Font;
  GlyphAtlas() = default;
  void Reset();
  bool Place(int width, int height, int& x, int& y);

  std::unique_ptr<Font> font_;
  std::vector<uint8_t> pixels_;
  std::unordered_map<uint64_t, Glyph> glyphs_;
  int cursorX_ = 0, cursorY_ = 0, rowHeight_ = 0;  // shelf packing
  bool dirty_ = true;
};

}  // namespace busline
