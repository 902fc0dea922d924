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
// In a scene file it is written inline on the renderer:
//   "material": {"color": [1, 1, 1], "texture": "arrow", "mainTextureOffset": [0, 0],
//                "mainTextureScale": [1, 1]}   (every key optional; unknown keys are errors)
struct Material {
  Color color = Color::white();     // RGBA 0..1, multiplies the texture; default white
  std::string texture;              // texture name, resolved by the backend; empty: colour only
  Vector2 mainTextureOffset{0, 0};  // texture widths and heights added to uv; default (0, 0)
  Vector2 mainTextureScale{1, 1};   // repeats per axis; default (1, 1)

  void SetMainTextureOffset(Vector2 offset) { mainTextureOffset = offset; }
  void SetMainTextureScale(Vector2 scale) { mainTextureScale = scale; }
  bool operator==(const Material&) const = default;
};

}  // namespace busline
