#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/SpriteCanvas.h"

namespace busline {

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

// The UI's pictures by the name an Image's `sprite` gives, each drawn by a recipe at start-up.
// The game hands its recipes over before the first window opens; the window's UI pass packs
// them into one atlas. An Image naming no recipe is drawn as a plain tinted rectangle.
class SpriteLibrary {
 public:
  // Draws one sprite, the same pixels on every call.
  using Recipe = std::function<UiSprite()>;

  // The library the window's UI pass reads; empty until the game registers its sprites.
  static SpriteLibrary& Shared();

  // Adds or replaces the recipe of `name`; not while a window is being opened.
  void Add(std::string name, Recipe recipe);
  // Every sprite name with a recipe, sorted.
  std::vector<std::string> Names() const;
  // Draws the named sprite; nothing for a name without a recipe.
  std::optional<UiSprite> Make(std::string_view name) const;
  // Draws and packs every sprite. CPU only; a few milliseconds.
  UiSpriteAtlas BuildAtlas() const;

 private:
  std::map<std::string, Recipe, std::less<>> recipes_;  // by name, so packing order is fixed
};

}  // namespace busline
