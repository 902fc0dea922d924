#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/Rgba.h"

namespace busline {

// An RGBA8 picture, rows from v = 0 (the bottom, GL's first row) up.
struct TextureImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // width * height * 4 bytes
};

// The textures meshes are drawn with, made at start-up from code, so the same on every run and
// machine (integer hashing, no random generator). A Material names one in its "texture"; the
// material's colour multiplies it. A texel of alpha below one half is a hole: the surface is not
// drawn there. The game registers its textures before it loads a scene (a material naming an
// unregistered texture is a load error) and before the window opens.
class TextureLibrary {
 public:
  static constexpr int kSize = 256;  // every texture is kSize x kSize
  // The colour of texel (x, y), each 0..kSize-1; the same on every call.
  using Painter = Rgba (*)(int x, int y);

  // The library materials and the window's scene pass read; empty until the game registers.
  static TextureLibrary& Shared();

  // Adds a texture at the end, or replaces the painter of a name already there (keeping its
  // index); not while a window is open.
  void Add(std::string name, Painter painter);
  // Index of `name` in registration order, or -1 when there is no such texture.
  int Find(std::string_view name) const;
  int size() const { return static_cast<int>(entries_.size()); }
  const std::string& NameOf(int index) const { return entries_[static_cast<size_t>(index)].name; }
  // Paints texture `index` (0 <= index < size()).
  TextureImage Generate(int index) const;

 private:
  struct Entry {
    std::string name;  // "road"
    Painter paint;
  };
  std::vector<Entry> entries_;  // few, so a list
};

// Tools for painters: tileable, repeatable noise over the kSize x kSize texel grid.
namespace texel {
// A well-mixed 32-bit hash of a lattice point, as 0..1.
float Hash(int x, int y, uint32_t seed);
// Smooth value noise with `cells` lattice cells across the tile, wrapping so the tile repeats.
float Noise(int px, int py, int cells, uint32_t seed);
// Texel centre as a texture coordinate, 0..1.
float Centre(int px);
}  // namespace texel

}  // namespace busline
