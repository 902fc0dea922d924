/*
 * Paints eight tiling pictures from arithmetic alone, one pixel at a time. Each painter maps a
 * pixel's column and row to a colour and keeps no state, so pixels can be painted in whatever
 * order the library likes. Grain and mottling come from Hash and Noise, with a different last
 * argument for each use so that the patterns do not line up. RegisterTextures pairs the painters
 * with their names and passes them to the library.
 */
#include "content/TextureRecipes.h"

#include <cmath>
#include <utility>

#include "platform/render/TextureLibrary.h"

namespace busline {

namespace {

// Pavement, Windows and Hazard divide N by 4, so it has to be a multiple of 4 for their patterns
// to close at the tile's edge.
constexpr int N = TextureLibrary::kSize;

using texel::Centre;
using texel::Hash;
using texel::Noise;

// Alpha is left alone, so darkening a colour does not make it more see-through.
Rgba Scaled(Rgba c, float s) {
  return {c.r * s, c.g * s, c.b * s, c.a};
}

Rgba Asphalt(int x, int y) {
  const float grit = Hash(x, y, 11) * 0.08f + Noise(x, y, 16, 12) * 0.06f;
  const float v = 0.86f + grit;
  return {v, v, v * 1.02f};
}

Rgba Road(int x, int y) {
  const Rgba base = Scaled(Asphalt(x, y), 0.34f);
  const Rgba paint{0.92f, 0.92f, 0.88f};
  const float u = Centre(x), v = Centre(y);
  const bool edge = (v > 0.055f && v < 0.085f) || (v > 0.915f && v < 0.945f);
  // The dash covers u 0.02 to 0.52, half the tile, so dash and gap come out equally long once the
  // tile repeats.
  const bool centre = v > 0.49f && v < 0.51f && u > 0.02f && u < 0.52f;
  if (!edge && !centre) return base;
  // Worn paint: a little of the asphalt shows through.
  return Mix(paint, base, Hash(x, y, 13) * 0.25f);
}

Rgba Pavement(int x, int y) {
  constexpr int slab = N / 4;
  const int jx = x % slab, jy = y % slab;
  // The joint lies only on the low side of each slab. The next slab, or the next tile, supplies
  // the opposite side, so joints stay two pixels wide across tile edges too.
  if (jx < 2 || jy < 2) return {0.62f, 0.62f, 0.6f};
  // The first Hash takes the slab's indices and gives one shade per slab; the second takes the
  // pixel and adds grain.
  const float tone = 0.9f + Hash(x / slab, y / slab, 21) * 0.08f + Hash(x, y, 22) * 0.03f;
  return {tone, tone, tone * 0.98f};
}

Rgba Windows(int x, int y) {
  constexpr int bay = N / 4;
  const int bx = x / bay, by = y / bay, ix = x % bay, iy = y % bay;
  const Rgba wall{0.95f, 0.94f, 0.9f};
  // The pane: inset from the bay's sides, sill below and lintel above.
  const bool pane = ix >= 10 && ix < bay - 10 && iy >= 14 && iy < bay - 10;
  // Two pixels wider than the pane on each side; what lies in the frame but not in the pane is
  // painted as the dark surround.
  const bool frame = ix >= 8 && ix < bay - 8 && iy >= 12 && iy < bay - 8;
  if (!frame) {
    // The sill is rows 10 and 11, right under the frame, and juts out two pixels past it on both
    // sides. Rows count upwards here.
    const bool sill = iy >= 10 && iy < 12 && ix >= 6 && ix < bay - 6;
    return sill ? Rgba{0.72f, 0.72f, 0.7f} : Scaled(wall, 0.97f + Hash(x, y, 31) * 0.03f);
  }
  if (!pane) return {0.3f, 0.31f, 0.33f};
  // Hashed by bay and floor, not by pixel, so a whole window is either lit or dark.
  const float lit = Hash(bx, by, 32);
  // The pane is bay - 24 rows high (14 below, 10 above), so this climbs from 0 at its lowest row
  // to just under 1 at its top.
  const float sky = static_cast<float>(iy - 14) / static_cast<float>(bay - 24);  // reflection
  Rgba glass = Mix(Rgba{0.16f, 0.22f, 0.3f}, Rgba{0.42f, 0.52f, 0.62f}, sky * 0.7f);
  if (lit > 0.8f) glass = Mix(glass, Rgba{0.95f, 0.85f, 0.55f}, 0.55f);
  // A mullion splits the pane.
  if (ix == bay / 2 || ix == bay / 2 - 1) return {0.3f, 0.31f, 0.33f};
  return glass;
}

Rgba BusWindows(int x, int y) {
  const float u = Centre(x), v = Centre(y);
  if (v < 0.2f) return {0.97f, 0.97f, 0.97f};
  // The side strips of neighbouring tiles meet and form one pillar 0.12 wide.
  if (v < 0.26f || v > 0.94f || u < 0.06f || u > 0.94f) return {0.08f, 0.08f, 0.09f};
  const float sky = (v - 0.26f) / 0.68f;
  // 0.68 is the glass height, 0.94 - 0.26. Squaring keeps the lower part dark: halfway up, at v =
  // 0.6, sky is 0.5 but the mix only 0.25.
  return Mix(Rgba{0.14f, 0.2f, 0.26f}, Rgba{0.45f, 0.56f, 0.64f}, sky * sky);
}

Rgba Arrow(int x, int y) {
  // A chevron of thickness 0.22 (in u) whose tip is at u = 0.75, arms reaching v = 0.1 and 0.9.
  const float u = Centre(x), v = Centre(y);
  const float spread = std::abs(v - 0.5f);
  if (spread > 0.4f) return {1, 1, 1, 0};
  // The front edge slides back as v leaves the middle: 0.75 at the centre line, 0.31 at spread
  // 0.4. The rear edge there is 0.09, so the whole chevron fits within the tile.
  const float back = 0.75f - spread * 1.1f;
  const bool in = u <= back && u >= back - 0.22f;
  return in ? Rgba{1, 1, 1, 1} : Rgba{1, 1, 1, 0};
}

Rgba Grass(int x, int y) {
  const float v = 0.82f + Noise(x, y, 8, 41) * 0.12f + Noise(x, y, 32, 42) * 0.06f;
  return {v, v, v};
}

Rgba Hazard(int x, int y) {
  // x + y is constant along a diagonal, so each stripe is N / 4 wide along x. At x + y = N the
  // stripe index is 4, even like 0, so light meets light where tiles join.
  const bool light = ((x + y) / (N / 4)) % 2 == 0;
  const float grime = 0.94f + Hash(x, y, 51) * 0.06f;
  return light ? Rgba{grime, grime, grime} : Rgba{0.12f, 0.12f, 0.12f};
}

}  // namespace

// In the order of the GL texture layers; a material names its texture, never the layer.
void RegisterTextures(TextureLibrary& library) {
  // Add runs in row order, so a new row belongs at the end: one put in the middle moves the later
  // textures to other layers.
  const std::pair<const char*, TextureLibrary::Painter> rows[] = {
      {"asphalt", Asphalt},       {"road", Road},   {"pavement", Pavement}, {"windows", Windows},
      {"buswindows", BusWindows}, {"arrow", Arrow}, {"grass", Grass},       {"hazard", Hazard}};
  for (const auto& [name, paint] : rows)
    library.Add(name, paint);
}

}  // namespace busline
