#pragma once

#include <vector>

#include "platform/math/Color.h"
#include "platform/ui/Image.h"
#include "platform/ui/Rect.h"

namespace busline {

// One vertex of the UI pass: screen pixels (y up), atlas coordinates, colour, and which atlas.
struct UiVertex {
  float x = 0, y = 0;
  float u = 0, v = 0;
  float r = 1, g = 1, b = 1, a = 1;
  float sprite = 0;  // 0: u, v in the glyph atlas (coverage); 1: in the sprite atlas (RGBA)
};

// A sprite's place in the sprite atlas (u0, v0 at its top-left) and its nine-slice border.
struct UiSpriteUv {
  float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
  float borderU = 0, borderV = 0;  // the border in atlas units; 0: stretched whole
  float borderPx = 0;              // the border on screen, pixels
};

// The UI pass's triangles for one frame, in draw order, over the glyph atlas and the sprite atlas
// (both bound at once), so the whole UI is a single draw call. CPU only.
class UiBatch {
 public:
  void Clear() { vertices_.clear(); }
  const std::vector<UiVertex>& vertices() const { return vertices_; }

  // An axis-aligned quad with its atlas rectangle (u0, v0 at the quad's top-left).
  void AddQuad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
               Color color);
  // A plain image: its rect in `color`, cut by fillAmount as FillMethod says (Horizontal from
  // the left, Vertical from the bottom, Radial360 clockwise from the top). Nothing for an empty
  // rect or a fill of 0 (unless the method is None).
  void AddImage(const Rect& rect, FillMethod method, float fillAmount, Color color);
  // A sprite over `rect`, multiplied by `color`, cut by the fill as AddImage is. A nine-sliced
  // sprite (borderPx > 0) keeps its corners (no wider than half the rect) and a linear fill
  // shortens it instead of cutting it; a radial fill maps it whole.
  void AddSprite(const Rect& rect, FillMethod method, float fillAmount, Color color,
                 const UiSpriteUv& uv);
  // Turns the vertices added since `first` by `degrees` counter-clockwise (y up) about `pivot`,
  // screen pixels: a rotated element (the steering wheel, a needle) turns on screen.
  void Rotate(size_t first, float pivotX, float pivotY, float degrees);

 private:
  void AddSolid(float x, float y, Color color);
  void AddRadial(const Rect& rect, float fillAmount, Color color, const UiSpriteUv* uv = nullptr);
  void AddSliced(const Rect& rect, Color color, const UiSpriteUv& uv);
  std::vector<UiVertex> vertices_;
};

}  // namespace busline
