#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace busline {

// An RGBA8 picture, rows from v = 0 (the bottom, GL's first row) up.
struct TextureImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // width * height * 4 bytes
};

// The textures the game draws with, made at start-up from code, so the same on every run and
// machine (integer hashing, no random generator). A Material names one in its "texture"; the
// material's colour multiplies it, so the light ones are meant to be tinted. A texel of alpha
// below one half is a hole: the surface is not drawn there.
//
// Names and what one tile (uv 0..1) shows:
// - "asphalt":    fine grey grit; tile it about every 8 m.
// - "road":       a two-lane road seen from above: u runs along the road (a 6 m dash and a 6 m
//                 gap of the centre line per tile, so tile every 12 m), v across it, edge lines
//                 near v = 0.07 and 0.93.
// - "pavement":    4 x 4 light paving slabs with dark joints; tile every 8 m.
// - "windows":    a facade of 4 bays by 4 floors: light wall (takes the tint), dark glass with a
//                 few lit panes; tile every 12.5 m across and 12 m up.
// - "buswindows": one bay of a bus side: a light livery stripe along the bottom fifth, dark
//                 glass above it with a pillar at the tile's edge; tile once per window.
// - "arrow":      one white chevron pointing along +u on a see-through ground; repeats in u.
// - "grass":      soft light mottling for lawns and anything that should not look flat.
// - "hazard":     diagonal light and dark stripes (ramps, barrels, barriers).
class ProceduralTextures {
 public:
  static constexpr int kSize = 256;  // every texture is kSize x kSize
  static constexpr std::array<std::string_view, 8> kNames{
      "asphalt", "road", "pavement", "windows", "buswindows", "arrow", "grass", "hazard"};

  // Index of `name` in kNames, or -1 when there is no such texture.
  static int Find(std::string_view name);
  // The texture kNames[index] (index in range).
  static TextureImage Generate(int index);
};

}  // namespace busline
