/*
 * Paints the built-in textures texel by texel. Generate picks a painter from kPainters by index
 * and calls it for each texel from the bottom row up, and Byte turns the float colours into RGBA8.
 * The painters are pure functions of the texel position: their irregularity comes from Hash and
 * Noise with fixed seeds, so a texture comes out the same each time it is generated. Different
 * seeds keep the patterns layered in one texture independent of each other.
 */
#include "platform/render/ProceduralTextures.h"

#include <algorithm>
#include <cmath>

namespace busline {

namespace {

constexpr int N = ProceduralTextures::kSize;

struct Rgba {
  float r, g, b, a = 1;
};

// Blends all four channels, alpha included; t = 0 gives a and t = 1 gives b, and t is not clamped.
Rgba Mix(Rgba a, Rgba b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
          a.a + (b.a - a.a) * t};
}

Rgba Scaled(Rgba c, float s) {
  return {c.r * s, c.g * s, c.b * s, c.a};
}

// A well-mixed 32-bit hash of a lattice point, as 0..1.
float Hash(int x, int y, uint32_t seed) {
  uint32_t h = static_cast<uint32_t>(x) * 0x8da6b343u ^ static_cast<uint32_t>(y) * 0xd8163841u ^
               seed * 0xcb1ab31fu;
  h ^= h >> 16;
  h *= 0x7feb352du;
  h ^= h >> 15;
  h *= 0x846ca68bu;
  h ^= h >> 16;
  // Keeps the low 24 bits, which a float holds exactly; both 0 and 1 can occur.
  return static_cast<float>(h & 0xffffff) / static_cast<float>(0xffffff);
}

// Smooth value noise with `cells` lattice cells across the tile, wrapping so the tile repeats.
float Noise(int px, int py, int cells, uint32_t seed) {
  // Position in lattice cells: px = 24 with 16 cells gives 1.5, halfway through cell 1.
  const float fx = static_cast<float>(px) * static_cast<float>(cells) / N;
  const float fy = static_cast<float>(py) * static_cast<float>(cells) / N;
  const int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
  const float tx = fx - static_cast<float>(x0), ty = fy - static_cast<float>(y0);
  // The smoothstep curve is flat at 0 and 1, so no creases show along the lattice lines.
  const float sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
  // The modulo makes the last cell blend towards lattice point 0, which is what lets the tile
  // repeat without a seam.
  auto at = [&](int x, int y) { return Hash(x % cells, y % cells, seed); };
  const float top = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * sx;
  const float bottom = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * sx;
  return top + (bottom - top) * sy;
}

// Texel centre as uv.
float U(int px) {
  return (static_cast<float>(px) + 0.5f) / N;
}

Rgba Asphalt(int x, int y) {
  const float grit = Hash(x, y, 11) * 0.08f + Noise(x, y, 16, 12) * 0.06f;
  const float v = 0.86f + grit;
  // The blue channel can reach about 1.02; Byte clamps it.
  return {v, v, v * 1.02f};
}

Rgba Road(int x, int y) {
  const Rgba base = Scaled(Asphalt(x, y), 0.34f);
  const Rgba paint{0.92f, 0.92f, 0.88f};
  const float u = U(x), v = U(y);
  const bool edge = (v > 0.055f && v < 0.085f) || (v > 0.915f && v < 0.945f);
  // The dash covers half of u, from 0.02 to 0.52, so dash and gap are equally long when the tile
  // repeats.
  const bool centre = v > 0.49f && v < 0.51f && u > 0.02f && u < 0.52f;
  if (!edge && !centre) return base;
  // Worn paint: a little of the asphalt shows through.
  return Mix(paint, base, Hash(x, y, 13) * 0.25f);
}

Rgba Pavement(int x, int y) {
  constexpr int slab = N / 4;
  const int jx = x % slab, jy = y % slab;
  // The joint takes the first two texels of each 64-texel slab on both axes, so the next slab, or
  // the next tile, closes the far side.
  if (jx < 2 || jy < 2) return {0.62f, 0.62f, 0.6f};
  // Hashing the slab index gives a whole slab one tone; hashing the texel adds fine grain on top.
  const float tone = 0.9f + Hash(x / slab, y / slab, 21) * 0.08f + Hash(x, y, 22) * 0.03f;
  return {tone, tone, tone * 0.98f};
}

Rgba Windows(int x, int y) {
  constexpr int bay = N / 4;
  const int bx = x / bay, by = y / bay, ix = x % bay, iy = y % bay;
  const Rgba wall{0.95f, 0.94f, 0.9f};
  // The pane: inset from the bay's sides, sill below and lintel above.
  const bool pane = ix >= 10 && ix < bay - 10 && iy >= 14 && iy < bay - 10;
  // The frame is two texels wider than the pane on each side: with a bay of 64, frame texels run
  // 8..55 across and pane texels 10..53.
  const bool frame = ix >= 8 && ix < bay - 8 && iy >= 12 && iy < bay - 8;
  if (!frame) {
    const bool sill = iy >= 10 && iy < 12 && ix >= 6 && ix < bay - 6;
    return sill ? Rgba{0.72f, 0.72f, 0.7f} : Scaled(wall, 0.97f + Hash(x, y, 31) * 0.03f);
  }
  if (!pane) return {0.3f, 0.31f, 0.33f};
  // Hashed by bay, not by texel, so a window is lit or dark as a whole.
  const float lit = Hash(bx, by, 32);
  const float sky = static_cast<float>(iy - 14) / static_cast<float>(bay - 24);  // reflection
  Rgba glass = Mix(Rgba{0.16f, 0.22f, 0.3f}, Rgba{0.42f, 0.52f, 0.62f}, sky * 0.7f);
  if (lit > 0.8f) glass = Mix(glass, Rgba{0.95f, 0.85f, 0.55f}, 0.55f);
  // A mullion splits the pane.
  if (ix == bay / 2 || ix == bay / 2 - 1) return {0.3f, 0.31f, 0.33f};
  return glass;
}

Rgba BusWindows(int x, int y) {
  const float u = U(x), v = U(y);
  if (v < 0.2f) return {0.97f, 0.97f, 0.97f};
  if (v < 0.26f || v > 0.94f || u < 0.06f || u > 0.94f) return {0.08f, 0.08f, 0.09f};
  const float sky = (v - 0.26f) / 0.68f;
  return Mix(Rgba{0.14f, 0.2f, 0.26f}, Rgba{0.45f, 0.56f, 0.64f}, sky * sky);
}

Rgba Arrow(int x, int y) {
  // A chevron of thickness 0.22 (in u) whose tip is at u = 0.75, arms reaching v = 0.1 and 0.9.
  const float u = U(x), v = U(y);
  const float spread = std::abs(v - 0.5f);
  if (spread > 0.4f) return {1, 1, 1, 0};
  // The back edge recedes as v leaves the middle: the band spans u 0.53..0.75 at v = 0.5 and about
  // 0.09..0.31 at the arm ends.
  const float back = 0.75f - spread * 1.1f;
  const bool in = u <= back && u >= back - 0.22f;
  return in ? Rgba{1, 1, 1, 1} : Rgba{1, 1, 1, 0};
}

Rgba Grass(int x, int y) {
  const float v = 0.82f + Noise(x, y, 8, 41) * 0.12f + Noise(x, y, 32, 42) * 0.06f;
  return {v, v, v};
}

Rgba Hazard(int x, int y) {
  // Bands are 64 texels wide along x + y. Crossing the tile adds 256, an even four bands, so the
  // stripes continue across its edges.
  const bool light = ((x + y) / (N / 4)) % 2 == 0;
  const float grime = 0.94f + Hash(x, y, 51) * 0.06f;
  return light ? Rgba{grime, grime, grime} : Rgba{0.12f, 0.12f, 0.12f};
}

using Painter = Rgba (*)(int, int);
// Must stay in the order of kNames, because the index from Find selects the painter here.
constexpr std::array<Painter, ProceduralTextures::kNames.size()> kPainters{
    Asphalt, Road, Pavement, Windows, BusWindows, Arrow, Grass, Hazard};

uint8_t Byte(float v) {
  // Rounds to nearest instead of truncating: 0.5 becomes 127.5 and is stored as 128.
  return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

int ProceduralTextures::Find(std::string_view name) {
  for (size_t i = 0; i < kNames.size(); ++i) {
    if (kNames[i] == name) return static_cast<int>(i);
  }
  return -1;
}

TextureImage ProceduralTextures::Generate(int index) {
  TextureImage image{N, N, std::vector<uint8_t>(static_cast<size_t>(N) * N * 4)};
  // The index is not checked here, so a caller must handle the -1 from Find first.
  const Painter paint = kPainters[static_cast<size_t>(index)];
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

}  // namespace busline
