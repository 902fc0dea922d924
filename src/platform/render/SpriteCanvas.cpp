/*
 * Paints small pictures from signed distances. The shape functions return closures that hold their
 * measures by value, and Union and Minus wrap other shapes. Shadow, Gradient and the one-colour
 * Fill all end in the general Fill, which samples the shape at each pixel centre and blends
 * through Over, so later calls lie on top of earlier ones. Finish converts the floats to bytes and
 * leaves the canvas as it was.
 */
#include "platform/render/SpriteCanvas.h"

#include <algorithm>
#include <cmath>

namespace busline {

namespace shape {

Sdf Circle(float cx, float cy, float r) {
  return [=](float x, float y) { return std::hypot(x - cx, y - cy) - r; };
}

Sdf Ring(float cx, float cy, float r, float width) {
  return [=](float x, float y) { return std::abs(std::hypot(x - cx, y - cy) - r) - width / 2; };
}

Sdf RoundBox(float x0, float y0, float x1, float y1, float radius) {
  const float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
  // The half size shrinks by the radius, which the result takes off the distance again: the outer
  // edge stays put and the corners turn round. The radius must not exceed half the shorter side.
  const float hx = (x1 - x0) / 2 - radius, hy = (y1 - y0) / 2 - radius;
  return [=](float x, float y) {
    const float dx = std::abs(x - cx) - hx, dy = std::abs(y - cy) - hy;
    return std::hypot(std::max(dx, 0.0f), std::max(dy, 0.0f)) + std::min(std::max(dx, dy), 0.0f) -
           radius;
  };
}

Sdf Line(float ax, float ay, float bx, float by, float width) {
  return [=](float x, float y) {
    const float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
    const float t = std::clamp((px * dx + py * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
    return std::hypot(px - dx * t, py - dy * t) - width / 2;
  };
}

Sdf Polygon(std::vector<float> xy) {
  return [xy = std::move(xy)](float x, float y) {
    float d = -1e9f;
    const size_t n = xy.size() / 2;
    for (size_t i = 0; i < n; ++i) {
      const float ax = xy[2 * i], ay = xy[2 * i + 1];
      const float bx = xy[2 * ((i + 1) % n)], by = xy[2 * ((i + 1) % n) + 1];
      const float ex = bx - ax, ey = by - ay, len = std::hypot(ex, ey);
      // The cross product over the edge's length is the distance to that edge's line, negative
      // inside for clockwise corners; the largest one decides.
      d = std::max(d, ((x - ax) * ey - (y - ay) * ex) / len);
    }
    return d;
  };
}

Sdf Union(Sdf a, Sdf b) {
  return [=](float x, float y) { return std::min(a(x, y), b(x, y)); };
}

Sdf Minus(Sdf a, Sdf b) {
  return [=](float x, float y) { return std::max(a(x, y), -b(x, y)); };
}

}  // namespace shape

SpriteCanvas::SpriteCanvas(int width, int height)
    : w_(width), h_(height), px_(static_cast<size_t>(width * height), Rgba{1, 1, 1, 0}) {}

void SpriteCanvas::Fill(const Sdf& shape, const std::function<Rgba(float x, float y)>& color) {
  for (int y = 0; y < h_; ++y) {
    for (int x = 0; x < w_; ++x) {
      const float fx = static_cast<float>(x) + 0.5f, fy = static_cast<float>(y) + 0.5f;
      // The edge is one pixel wide: distance 0 covers half, -0.5 or less covers all, 0.5 or more
      // nothing.
      const float cover = std::clamp(0.5f - shape(fx, fy), 0.0f, 1.0f);
      if (cover > 0) Over(px_[static_cast<size_t>(y * w_ + x)], color(fx, fy), cover);
    }
  }
}

void SpriteCanvas::Fill(const Sdf& shape, Rgba color) {
  Fill(shape, [color](float, float) { return color; });
}

void SpriteCanvas::Shadow(const Sdf& shape, float blur, float alpha, float dy) {
  // Taking blur off the distance grows the shape by that many pixels.
  Fill([=](float x, float y) { return shape(x, y - dy) - blur; },
       [=](float x, float y) {
         // d is 0 at the shape's own edge and 1 once blur pixels inside, so the alpha climbs from
         // a quarter to the full value.
         const float d = std::clamp(-shape(x, y - dy) / blur, 0.0f, 1.0f);
         return Grey(0, alpha * (0.25f + 0.75f * d));
       });
}

void SpriteCanvas::Gradient(Rgba top, Rgba bottom) {
  Fill([](float, float) { return -1.0f; },
       [=, this](float, float y) { return Mix(top, bottom, y / static_cast<float>(h_)); });
}

UiSprite SpriteCanvas::Finish(int border) const {
  UiSprite s{w_, h_, border, {}};
  s.rgba.reserve(px_.size() * 4);
  for (const Rgba& p : px_) {
    for (float v : {p.r, p.g, p.b, p.a})
      s.rgba.push_back(static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)));
  }
  return s;
}

void SpriteCanvas::Over(Rgba& dst, Rgba src, float cover) {
  // Straight-alpha "over": an opaque source at half cover on a clear pixel gives out = 0.5 and
  // keeps the source's own colour.
  const float a = src.a * cover, out = a + dst.a * (1 - a);
  if (out <= 0) return;
  auto blend = [&](float s, float d) { return (s * a + d * dst.a * (1 - a)) / out; };
  dst = {blend(src.r, dst.r), blend(src.g, dst.g), blend(src.b, dst.b), out};
}

}  // namespace busline
