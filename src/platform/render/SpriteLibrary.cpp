/*
 * Keeps named recipes in a sorted map and runs them on demand; no picture is cached, so Make and
 * BuildAtlas draw afresh on each call. BuildAtlas first draws and sorts the sprites, then chooses
 * a place for each, then copies the rows and records the texture coordinates. The sprites and
 * their places share one index, so the order must not change once places are given.
 */
#include "platform/render/SpriteLibrary.h"

#include <algorithm>
#include <utility>

namespace busline {

const UiSpriteRegion* UiSpriteAtlas::Find(std::string_view name) const {
  const auto it = regions.find(name);
  return it == regions.end() ? nullptr : &it->second;
}

SpriteLibrary& SpriteLibrary::Shared() {
  static SpriteLibrary library;
  return library;
}

void SpriteLibrary::Add(std::string name, Recipe recipe) {
  recipes_[std::move(name)] = std::move(recipe);
}

std::vector<std::string> SpriteLibrary::Names() const {
  std::vector<std::string> names;
  for (const auto& entry : recipes_)
    names.push_back(entry.first);
  return names;
}

std::optional<UiSprite> SpriteLibrary::Make(std::string_view name) const {
  const auto it = recipes_.find(name);
  if (it == recipes_.end()) return std::nullopt;
  return it->second();
}

// Shelves, tallest first, two pixels apart; the height is what the shelves need.
UiSpriteAtlas SpriteLibrary::BuildAtlas() const {
  std::vector<std::pair<std::string, UiSprite>> sprites;
  for (const auto& [name, recipe] : recipes_)
    sprites.emplace_back(name, recipe());
  // With the tallest first, a shelf's first sprite sets its height. The stable sort leaves equal
  // heights in name order, so the layout repeats.
  std::stable_sort(sprites.begin(), sprites.end(),
                   [](const auto& a, const auto& b) { return a.second.height > b.second.height; });
  constexpr int kWidth = 1024, kGap = 2;
  std::vector<std::pair<int, int>> at;
  int x = 0, y = 0, shelf = 0;
  for (const auto& [name, s] : sprites) {
    // At x = 1000 a sprite 40 wide would end at 1040, past 1024, so it opens a new shelf. A single
    // sprite must itself fit in kWidth.
    if (x + s.width > kWidth) x = 0, y += shelf + kGap, shelf = 0;
    at.emplace_back(x, y);
    x += s.width + kGap;
    shelf = std::max(shelf, s.height);
  }
  UiSpriteAtlas atlas;
  atlas.width = kWidth;
  atlas.height = 1;
  // Doubles up to a power of two: shelves needing 300 rows give a height of 512.
  while (atlas.height < y + shelf)
    atlas.height *= 2;
  atlas.rgba.assign(static_cast<size_t>(atlas.width * atlas.height * 4), 0);
  const float tw = static_cast<float>(atlas.width), th = static_cast<float>(atlas.height);
  for (size_t i = 0; i < sprites.size(); ++i) {
    const UiSprite& s = sprites[i].second;
    const auto [ax, ay] = at[i];
    for (int row = 0; row < s.height; ++row) {
      std::copy_n(&s.rgba[static_cast<size_t>(row * s.width * 4)], s.width * 4,
                  &atlas.rgba[static_cast<size_t>(((ay + row) * atlas.width + ax) * 4)]);
    }
    atlas.regions[sprites[i].first] = {(static_cast<float>(ax) + 0.5f) / tw,
                                       (static_cast<float>(ay) + 0.5f) / th,
                                       (static_cast<float>(ax + s.width) - 0.5f) / tw,
                                       (static_cast<float>(ay + s.height) - 0.5f) / th,
                                       s.width,
                                       s.height,
                                       s.border};
  }
  return atlas;
}

}  // namespace busline
