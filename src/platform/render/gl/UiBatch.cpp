/*
 * Turns filled rectangles and atlas sprites into one flat list of triangles, six vertices to a
 * quad and three to a radial slice. AddImage and AddSprite work out the fill, then hand over to
 * AddQuad, AddSliced or AddRadial, which append to vertices_. The sprite paths note the vertex
 * count before appending and afterwards mark what was added with sprite = 1, since a vertex starts
 * out pointing at the glyph atlas. Rotate rewrites vertices already appended, so it must follow
 * the calls it turns.
 */
#include "platform/render/gl/UiBatch.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/render/gl/GlyphAtlas.h"

namespace busline {

void UiBatch::AddQuad(float x0, float y0, float x1, float y1, float u0, float v0, float u1,
                      float v1, Color c) {
  // y0 is the bottom edge, so its texture row is v1.
  const UiVertex bl{x0, y0, u0, v1, c.r, c.g, c.b, c.a}, br{x1, y0, u1, v1, c.r, c.g, c.b, c.a},
      tr{x1, y1, u1, v0, c.r, c.g, c.b, c.a}, tl{x0, y1, u0, v0, c.r, c.g, c.b, c.a};
  // Both triangles share the diagonal from bl to tr and run counter-clockwise with y up.
  vertices_.insert(vertices_.end(), {bl, br, tr, bl, tr, tl});
}

// Take `first` from vertices().size() before adding the element, and call this before adding the
// next one, because everything from `first` to the end turns. Atlas coordinates stay put, so the
// picture turns with its shape. At 90 degrees an offset of (10, 0) from the pivot becomes (0, 10).
void UiBatch::Rotate(size_t first, float pivotX, float pivotY, float degrees) {
  const float rad = degrees * std::numbers::pi_v<float> / 180;
  const float c = std::cos(rad), s = std::sin(rad);
  for (size_t i = first; i < vertices_.size(); ++i) {
    // Both offsets are read before x is overwritten; y would otherwise be worked out from the
    // turned x.
    const float dx = vertices_[i].x - pivotX, dy = vertices_[i].y - pivotY;
    vertices_[i].x = pivotX + dx * c - dy * s;
    vertices_[i].y = pivotY + dx * s + dy * c;
  }
}

void UiBatch::AddSolid(float x, float y, Color c) {
  const float s = GlyphAtlas::solidUv();
  vertices_.push_back({x, y, s, s, c.r, c.g, c.b, c.a});
}

void UiBatch::AddImage(const Rect& rect, FillMethod method, float fillAmount, Color color) {
  if (rect.empty()) return;
  // A fillAmount of 1.4 counts as 1 and one of -0.2 draws nothing; None ignores the amount
  // altogether.
  const float fill = method == FillMethod::None ? 1.0f : std::clamp(fillAmount, 0.0f, 1.0f);
  if (fill <= 0) return;
  const float s = GlyphAtlas::solidUv();
  const float x0 = rect.x, y0 = rect.y;
  float x1 = rect.x + rect.width, y1 = rect.y + rect.height;
  switch (method) {
    case FillMethod::Radial360:
      // A full turn covers the whole rect, so it leaves the switch and becomes a single quad.
      if (fill < 1) return AddRadial(rect, fill, color);
      break;
    case FillMethod::Horizontal:
      x1 = x0 + rect.width * fill;
      break;
    case FillMethod::Vertical:
      y1 = y0 + rect.height * fill;
      break;
    case FillMethod::None:
      break;
  }
  AddQuad(x0, y0, x1, y1, s, s, s, s, color);
}

void UiBatch::AddSprite(const Rect& rect, FillMethod method, float fillAmount, Color color,
                        const UiSpriteUv& uv) {
  if (rect.empty()) return;
  const float fill = method == FillMethod::None ? 1.0f : std::clamp(fillAmount, 0.0f, 1.0f);
  if (fill <= 0) return;
  if (method == FillMethod::Radial360 && fill < 1) return AddRadial(rect, fill, color, &uv);
  Rect r = rect;
  float u1 = uv.u1, v0 = uv.v0;
  if (method == FillMethod::Horizontal) {
    r.width *= fill;
    // The texture is cut by the same fraction as the rect, so the sprite isn't squeezed: u from
    // 0.2 to 0.6 at fill 0.25 ends at 0.3.
    u1 = uv.u0 + (uv.u1 - uv.u0) * fill;
  } else if (method == FillMethod::Vertical) {
    r.height *= fill;
    // The bottom stays and the top comes down, so v0 moves towards v1: v from 0 to 0.8 at fill
    // 0.25 starts at 0.6.
    v0 = uv.v1 - (uv.v1 - uv.v0) * fill;
  }
  // The slices get the shortened rect but the uncut `uv`, so the far border is still drawn at a
  // partial fill.
  if (uv.borderPx > 0) return AddSliced(r, color, uv);
  const size_t first = vertices_.size();
  AddQuad(r.x, r.y, r.x + r.width, r.y + r.height, uv.u0, v0, u1, uv.v1, color);
  for (size_t i = first; i < vertices_.size(); ++i)
    vertices_[i].sprite = 1;
}

// Three columns by three rows: fixed corners, stretched edges and middle.
void UiBatch::AddSliced(const Rect& r, Color color, const UiSpriteUv& uv) {
  // A 20 pixel border on a rect 30 wide and 100 high shrinks to 15, so opposite corners meet
  // instead of overlapping.
  const float b = std::min({uv.borderPx, r.width / 2, r.height / 2});
  const float xs[4] = {r.x, r.x + b, r.x + r.width - b, r.x + r.width};
  const float ys[4] = {r.y + r.height, r.y + r.height - b, r.y + b, r.y};  // top down
  const float us[4] = {uv.u0, uv.u0 + uv.borderU, uv.u1 - uv.borderU, uv.u1};
  const float vs[4] = {uv.v0, uv.v0 + uv.borderV, uv.v1 - uv.borderV, uv.v1};
  const size_t first = vertices_.size();
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) {
      // Columns or rows without size, such as the middle column when b is half the width, add no
      // vertices.
      if (xs[col + 1] <= xs[col] || ys[row] <= ys[row + 1]) continue;
      AddQuad(xs[col], ys[row + 1], xs[col + 1], ys[row], us[col], vs[row], us[col + 1],
              vs[row + 1], color);
    }
  }
  for (size_t i = first; i < vertices_.size(); ++i)
    vertices_[i].sprite = 1;
}

// A fan from the centre whose spokes stop at the rect's edge; the corners are spokes too, so
// every triangle's outer edge lies on one side of the rect and the cut is exact. With a sprite,
// each corner of the fan takes the sprite's texel under it.
void UiBatch::AddRadial(const Rect& rect, float fill, Color color, const UiSpriteUv* uv) {
  constexpr float kPi = std::numbers::pi_v<float>;
  const float hw = rect.width * 0.5f, hh = rect.height * 0.5f;
  const Vector2 c = rect.center();
  // The width comes first because the angle is measured from the vertical: a 200 by 100 rect gives
  // about 63 degrees, a square 45.
  const float corner = std::atan2(hw, hh);  // clockwise from the top to the top-right corner
  const float end = fill * 2 * kPi;
  float angles[6];
  int n = 0;
  angles[n++] = 0;
  // The corners come in rising order and those past the end are dropped. A square at fill 0.5
  // keeps 0, 45, 135 and 180 degrees, which makes three triangles; with all four corners the
  // array's six places are just filled.
  for (float a : {corner, kPi - corner, kPi + corner, 2 * kPi - corner})
    if (a < end) angles[n++] = a;
  angles[n++] = end;
  auto edge = [&](float a) {
    const float dx = std::sin(a), dy = std::cos(a);
    // A spoke along one axis never meets the sides parallel to it; infinity leaves the choice to
    // the other distance and avoids dividing by almost zero.
    const float tx = std::abs(dx) > 1e-6f ? hw / std::abs(dx) : INFINITY;
    const float ty = std::abs(dy) > 1e-6f ? hh / std::abs(dy) : INFINITY;
    const float t = std::min(tx, ty);
    return Vector2{c.x + dx * t, c.y + dy * t};
  };
  const size_t first = vertices_.size();
  for (int i = 0; i + 1 < n; ++i) {
    const Vector2 p0 = edge(angles[i]), p1 = edge(angles[i + 1]);
    // These triangles run clockwise, opposite to AddQuad's, so culling by winding would drop one
    // kind or the other.
    AddSolid(c.x, c.y, color);
    AddSolid(p0.x, p0.y, color);
    AddSolid(p1.x, p1.y, color);
  }
  if (!uv) return;
  for (size_t i = first; i < vertices_.size(); ++i) {
    UiVertex& v = vertices_[i];
    // Positions map linearly onto the sprite: the rect's left edge gets u0 and its bottom edge v1.
    v.u = uv->u0 + (uv->u1 - uv->u0) * (v.x - rect.x) / rect.width;
    v.v = uv->v1 - (uv->v1 - uv->v0) * (v.y - rect.y) / rect.height;
    v.sprite = 1;
  }
}

}  // namespace busline
