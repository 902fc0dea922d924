/*
 * Stores painters in registration order and runs one over the whole texel grid when its picture is
 * wanted. Add looks the name up through Find first, so a name appears once and existing indices
 * stay put as the list grows; the scene pass derives its texture layers from them. The texel
 * helpers keep no state: Noise blends four Hash values, so equal arguments give equal results.
 */
#include "platform/render/TextureLibrary.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace busline {

namespace {

constexpr int N = TextureLibrary::kSize;

uint8_t Byte(float v) {
  return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

TextureLibrary& TextureLibrary::Shared() {
  static TextureLibrary library;
  return library;
}

void TextureLibrary::Add(std::string name, Painter painter) {
  const int at = Find(name);
  if (at >= 0) {
    entries_[static_cast<size_t>(at)].paint = painter;
    return;
  }
  entries_.push_back({std::move(name), painter});
}

int TextureLibrary::Find(std::string_view name) const {
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

TextureImage TextureLibrary::Generate(int index) const {
  TextureImage image{N, N, std::vector<uint8_t>(static_cast<size_t>(N) * N * 4)};
  const Painter paint = entries_[static_cast<size_t>(index)].paint;
  uint8_t* out = image.rgba.data();
  for (int y = 0; y < N; ++y) {
    for (int x = 0; x < N; ++x) {
      const Rgba c = paint(x, y);
      *out++ = Byte(c.r);
      *out++ = Byte(c.g);
      *out++ = Byte(c.b);
      *out++ = Byte(c.a);
    }
  }
  return image;
}

namespace texel {

float Hash(int x, int y, uint32_t seed) {
  // Unsigned arithmetic wraps by definition, so these products may overflow and negative
  // coordinates are allowed.
  uint32_t h = static_cast<uint32_t>(x) * 0x8da6b343u ^ static_cast<uint32_t>(y) * 0xd8163841u ^
               seed * 0xcb1ab31fu;
  h ^= h >> 16;
  h *= 0x7feb352du;
  h ^= h >> 15;
  h *= 0x846ca68bu;
  h ^= h >> 16;
  return static_cast<float>(h & 0xffffff) / static_cast<float>(0xffffff);
}

float Noise(int px, int py, int cells, uint32_t seed) {
  const float fx = static_cast<float>(px) * static_cast<float>(cells) / N;
  const float fy = static_cast<float>(py) * static_cast<float>(cells) / N;
  const int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
  const float tx = fx - static_cast<float>(x0), ty = fy - static_cast<float>(y0);
  // Eased weights are flat at both ends of a cell, so no crease shows at its border: 0.25 becomes
  // about 0.156.
  const float sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
  // The remainder joins the tile's ends: with 8 cells, column 8 reads column 0 again.
  auto at = [&](int x, int y) { return Hash(x % cells, y % cells, seed); };
  const float top = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * sx;
  const float bottom = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * sx;
  return top + (bottom - top) * sy;
}

float Centre(int px) {
  return (static_cast<float>(px) + 0.5f) / N;
}

}  // namespace texel

}  // namespace busline
