#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/render/Rgba.h"

namespace busline {

// One generated UI picture: straight-alpha RGBA, row 0 on top. `border` > 0 marks a nine-sliced
// sprite (buttons, panels, bars): that many pixels on each side keep their size when the image
// is stretched, at one sprite pixel per reference pixel.
struct UiSprite {
  int width = 0, height = 0;
  int border = 0;
  std::vector<uint8_t> rgba;  // width * height * 4
};

// Shapes as signed distances in pixels from a pixel centre to the shape's edge, negative inside;
// the canvas turns the distance into an anti-aliased edge.
using Sdf = std::function<float(float x, float y)>;

namespace shape {
Sdf Circle(float cx, float cy, float r);
Sdf Ring(float cx, float cy, float r, float width);
Sdf RoundBox(float x0, float y0, float x1, float y1, float radius);
// A thick line with round caps.
Sdf Line(float ax, float ay, float bx, float by, float width);
// A convex polygon, corners clockwise on screen (y down) as x, y pairs; exact inside, close
// enough outside for a one-pixel edge.
Sdf Polygon(std::vector<float> xy);
Sdf Union(Sdf a, Sdf b);
Sdf Minus(Sdf a, Sdf b);
}  // namespace shape

// A float RGBA picture painted shape over shape with anti-aliased edges; starts see-through.
class SpriteCanvas {
 public:
  SpriteCanvas(int width, int height);

  // Paints `shape` in a colour that may vary with the pixel.
  void Fill(const Sdf& shape, const std::function<Rgba(float x, float y)>& color);
  void Fill(const Sdf& shape, Rgba color);
  // A soft dark halo under a light shape, so it reads over a bright scene too.
  void Shadow(const Sdf& shape, float blur, float alpha, float dy = 2);
  // Top-to-bottom gradient over the whole picture.
  void Gradient(Rgba top, Rgba bottom);

  float w() const { return static_cast<float>(w_); }
  float h() const { return static_cast<float>(h_); }

  // The picture as bytes, nine-sliced by `border` pixels (0: stretched whole).
  UiSprite Finish(int border = 0) const;

 private:
  static void Over(Rgba& dst, Rgba src, float cover);

  int w_, h_;
  std::vector<Rgba> px_;
};

}  // namespace busline
