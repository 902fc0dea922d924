/*
 * Turns UTF-8 text into glyph quads inside a rectangle, with y up. Add has the text decoded, split
 * at newlines and wrapped to the width, then places the block by its alignment and walks a pen
 * along each line. Measure and Add must advance the pen alike, by glyph advance plus kerning, or
 * centred and right-aligned lines would sit wrong.
 */
#include "platform/render/gl/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "platform/render/gl/GlyphAtlas.h"
#include "platform/render/gl/UiBatch.h"

namespace busline {

std::u32string TextLayout::Decode(std::string_view s) {
  std::u32string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    // The lead byte's high bits tell how many bytes follow. For C3 A9, C3 >> 5 is 6, so one
    // follows: cp starts as 3 and becomes (3 << 6) | 0x29 = 0xE9.
    int extra = b < 0x80           ? 0
                : (b >> 5) == 0x6  ? 1
                : (b >> 4) == 0xE  ? 2
                : (b >> 3) == 0x1E ? 3
                                   : -1;
    char32_t cp = extra == 0 ? b : extra == 1 ? b & 0x1F : extra == 2 ? b & 0x0F : b & 0x07;
    bool ok = extra >= 0 && i + static_cast<size_t>(extra) < s.size();
    for (int k = 1; ok && k <= extra; ++k) {
      const auto c = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
      ok = (c & 0xC0) == 0x80;
      cp = (cp << 6) | (c & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are malformed too.
    static constexpr char32_t kMin[4] = {0, 0x80, 0x800, 0x10000};
    // `ok` must be tested first: with a bad lead byte `extra` is -1 and no index into kMin.
    ok = ok && cp >= kMin[extra] && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
    out.push_back(ok ? cp : U'\uFFFD');
    // Malformed input moves on by one byte only, so a good character after it is kept: E2 82 41
    // gives U+FFFD twice, then 'A'.
    i += ok ? static_cast<size_t>(extra) + 1 : 1;
  }
  return out;
}

float TextLayout::Measure(std::u32string_view line, int px) {
  float w = 0;
  for (size_t i = 0; i < line.size(); ++i) {
    w += atlas_.Get(line[i], px).advance;
    if (i + 1 < line.size()) w += atlas_.kerning(line[i], line[i + 1], px);
  }
  return w;
}

std::vector<TextLayout::Line> TextLayout::Lines(std::string_view text, float width, int px) {
  std::vector<Line> lines;
  const std::u32string all = Decode(text);
  size_t start = 0;
  // With <= a newline at the end still yields a last, empty line: "a\n" gives two lines, and empty
  // text gives one.
  while (start <= all.size()) {
    size_t end = all.find(U'\n', start);
    if (end == std::u32string::npos) end = all.size();
    std::u32string_view paragraph(all.data() + start, end - start);
    // Greedy wrap: take words while they fit; a lone word that does not fit stays whole.
    while (true) {
      size_t cut = paragraph.size();
      // Cuts at the last space whose text before it fits. With glyphs 10 wide and a width of 55,
      // "aa bb cc" measures 80; the cut at index 2 measures 20 and at index 5 measures 50, so "aa
      // bb" is one line and "cc" the next.
      if (Measure(paragraph, px) > width) {
        size_t lastFit = std::u32string_view::npos;
        for (size_t i = paragraph.find(U' '); i != std::u32string_view::npos;
             i = paragraph.find(U' ', i + 1)) {
          if (Measure(paragraph.substr(0, i), px) > width) break;
          lastFit = i;
        }
        if (lastFit == std::u32string_view::npos) lastFit = paragraph.find(U' ');
        if (lastFit != std::u32string_view::npos && lastFit > 0) cut = lastFit;
      }
      std::u32string_view piece = paragraph.substr(0, cut);
      lines.push_back({std::u32string(piece), Measure(piece, px)});
      if (cut >= paragraph.size()) break;
      paragraph.remove_prefix(cut);
      // Spaces at the break are dropped, so they neither indent the next line nor make an empty
      // one.
      while (!paragraph.empty() && paragraph.front() == U' ')
        paragraph.remove_prefix(1);
      if (paragraph.empty()) break;
    }
    start = end + 1;
  }
  return lines;
}

void TextLayout::Add(std::string_view text, const Rect& rect, int px, TextAlignment alignment,
                     Color color, UiBatch& batch) {
  if (text.empty() || color.a <= 0) return;
  px = std::clamp(px, 1, 4096);
  const std::vector<Line> lines = Lines(text, rect.width, px);
  const float lineHeight = atlas_.lineHeight(px);
  const float block = lineHeight * static_cast<float>(lines.size());
  // An alignment of 5 gives column 2 and row 1: right, middle.
  const int column = static_cast<int>(alignment) % 3;  // left, centre, right
  const int row = static_cast<int>(alignment) / 3;     // upper, middle, lower
  // In the middle row, a block 40 high in a rect from y = 0 to 100 gets its top at (100 + 40) / 2
  // = 70 and ends at 30. A block higher than the rect sticks out; nothing is cut here.
  const float top = row == 0   ? rect.y + rect.height
                    : row == 1 ? rect.y + (rect.height + block) * 0.5f
                               : rect.y + block;
  float baseline = top - atlas_.ascent(px);
  for (const Line& line : lines) {
    float pen = column == 0   ? rect.x
                : column == 1 ? rect.x + (rect.width - line.width) * 0.5f
                              : rect.x + rect.width - line.width;
    // Pen and baseline are rounded so that glyph bitmaps land on whole pixels and stay sharp.
    pen = std::round(pen);
    const float y = std::round(baseline);
    for (size_t i = 0; i < line.text.size(); ++i) {
      // Copied, because a reference from Get lasts only until the next Get.
      const Glyph g = atlas_.Get(line.text[i], px);
      if (g.width > 0) {
        const float x0 = std::round(pen + g.left), y1 = y + g.top;
        batch.AddQuad(x0, y1 - static_cast<float>(g.height), x0 + static_cast<float>(g.width), y1,
                      g.u0, g.v0, g.u1, g.v1, color);
      }
      pen += g.advance;
      if (i + 1 < line.text.size()) pen += atlas_.kerning(line.text[i], line.text[i + 1], px);
    }
    baseline -= lineHeight;
  }
}

}  // namespace busline
