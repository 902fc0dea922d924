#pragma once

#include <string>

#include "platform/math/Color.h"
#include "platform/math/Vector2.h"

namespace busline {

// How a MeshRenderer colours its mesh: a texture (or none) tinted by a colour and lit by the
// scene's lights. A value held by each renderer; changing one renderer's material changes no
// other. Texture coordinates are mapped as uv * mainTextureScale + mainTextureOffset, and the
// texture repeats outside 0..1, so a growing offset scrolls it.
//
// The texture names are those registered with TextureLibrary::Shared ("road", "windows",
// "arrow", ...; the game's list says what each shows); another name is a load error naming the
// place. The
// colour multiplies the texture; a texel of alpha below one half is not drawn (a cut-out), and
// a colour alpha below 1 blends the whole mesh.
//
// In a scene file it is written inline on the renderer:
//   "material": {"color": [1, 1, 1], "texture": "arrow", "mainTextureOffset": [0, 0],
//                "mainTextureScale": [1, 1]}   (every key optional; unknown keys are errors)
struct Material {
  Color color = Color::white();     // RGBA 0..1, multiplies the texture; default white
  std::string texture;              // a name in TextureLibrary; empty: colour only
  Vector2 mainTextureOffset{0, 0};  // texture widths and heights added to uv; default (0, 0)
  Vector2 mainTextureScale{1, 1};   // repeats per axis; default (1, 1)

  void SetMainTextureOffset(Vector2 offset) { mainTextureOffset = offset; }
  void SetMainTextureScale(Vector2 scale) { mainTextureScale = scale; }
  bool operator==(const Material&) const = default;
};

}  // namespace busline
