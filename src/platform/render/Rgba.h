#pragma once

namespace busline {

// A colour being painted into a generated picture: straight alpha, each channel 0..1 (values
// out of range are clamped only when the picture is turned into bytes).
struct Rgba {
  float r = 1, g = 1, b = 1, a = 1;
};

inline Rgba Grey(float v, float a = 1) {
  return {v, v, v, a};
}
// p at t = 0, q at t = 1, every channel alike.
inline Rgba Mix(Rgba p, Rgba q, float t) {
  return {p.r + (q.r - p.r) * t, p.g + (q.g - p.g) * t, p.b + (q.b - p.b) * t,
          p.a + (q.a - p.a) * t};
}

}  // namespace busline
