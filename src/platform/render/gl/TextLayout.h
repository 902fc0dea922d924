#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Color.h"
#include "platform/ui/Rect.h"
#include "platform/ui/Text.h"

namespace busline {

class GlyphAtlas;
class UiBatch;

// Lays a Text out in its rect: UTF-8 decoded, '\n' breaks lines, a line longer than the rect is
// wrapped at spaces (a single word wider than the rect stays whole and overflows), the block of
// lines placed by the alignment, glyphs snapped to whole pixels. Overflow is drawn, not cut.
class TextLayout {
 public:
  explicit TextLayout(GlyphAtlas& atlas) : atlas_(atlas) {}

  // Adds the text's glyph quads to `batch`. `pixelSize` is the font's em in screen pixels
  // (Text::fontSize times the canvas scale), at least 1.
  void Add(std::string_view text, const Rect& rect, int pixelSize, TextAlignment alignment,
           Color color, UiBatch& batch);
  // The lines `text` breaks into in a rect `width` pixels wide, with each line's width.
  struct Line {
    std::u32string text;
    float width = 0;
  };
  std::vector<Line> Lines(std::string_view text, float width, int pixelSize);

  // UTF-8 to code points; a malformed byte becomes U+FFFD.
  static std::u32string Decode(std::string_view utf8);

 private:
  float Measure(std::u32string_view line, int pixelSize);
  GlyphAtlas& atlas_;
};

}  // namespace busline
