#pragma once

#include <vector>

#include "platform/math/Color.h"
#include "platform/ui/Image.h"
#include "platform/ui/Rect.h"

namespace busline {

// One vertex of the UI pass: screen pixels (y up), atlas coordinates, colour.
struct UiVertex {
  float x = 0, y = 0;
  float u = 0, v = 0;
  float r = 1, g = 1, b = 1, a = 1;
};

// The UI pass's triangles for one frame, in draw order, all over the one glyph atlas texture, so
// the whole UI is a single draw call. CPU only.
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

 private:
  void AddSolid(float x, float y, Color color);
  void AddRadial(const Rect& rect, float fillAmount, Color color);
  std::vector<UiVertex> vertices_;
};

}  // namespace busline
