#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace busline {

// One generated UI picture: straight-alpha RGBA, row 0 on top. Mostly white and grey, so an
// Image's colour tints it. `border` > 0 marks a nine-sliced sprite (buttons, panels, bars): that
// many pixels on each side keep their size when the image is stretched, at one sprite pixel per
// reference pixel.
struct UiSprite {
  int width = 0, height = 0;
  int border = 0;
  std::vector<uint8_t> rgba;  // width * height * 4
};

// Every sprite name the UI uses that has a generated picture, sorted.
const std::vector<std::string>& UiSpriteNames();
// Draws the named sprite, the same pixels on every call; nothing for an unknown name.
std::optional<UiSprite> MakeUiSprite(std::string_view name);

// Where a sprite lies in the atlas, in texture coordinates (u0, v0 at its top-left, already
// inset by half a texel so linear filtering never reads a neighbour).
struct UiSpriteRegion {
  float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
  int width = 0, height = 0, border = 0;  // the sprite's pixels, as in UiSprite
};

// All the sprites packed into one RGBA texture of width x height pixels.
struct UiSpriteAtlas {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
  std::map<std::string, UiSpriteRegion, std::less<>> regions;

  const UiSpriteRegion* Find(std::string_view name) const;
};

// Generates and packs every sprite of UiSpriteNames. CPU only; a few milliseconds.
UiSpriteAtlas BuildUiSpriteAtlas();

}  // namespace busline
