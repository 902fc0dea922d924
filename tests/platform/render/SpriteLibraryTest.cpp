/*
 * Checks that a SpriteLibrary runs the recipe registered under a name and packs the results into
 * one atlas. The sprites are flat grey squares, so one pixel is enough to tell which recipe drew
 * it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/render/SpriteLibrary.h"

namespace busline::test {
namespace {

// A square of one flat grey, `size` pixels wide, drawn on the canvas.
UiSprite Square(int size, float grey) {
  SpriteCanvas c(size, size);
  c.Fill(shape::RoundBox(0, 0, c.w(), c.h(), 0), Grey(grey));
  // The border is a whole-number quarter of the size, so the 6 pixel square below has a border of
  // 1.
  return c.Finish(size / 4);
}

TEST(SpriteLibraryTest, RecipesAreFoundByNameAndALaterOneReplacesAnEarlier) {
  SpriteLibrary library;
  library.Add("b", [] { return Square(8, 0.5f); });
  library.Add("a", [] { return Square(4, 0.2f); });
  library.Add("b", [] { return Square(6, 1.0f); });
  EXPECT_EQ(library.Names(), (std::vector<std::string>{"a", "b"})) << "sorted, once each";
  // Make returns an empty result for an unknown name, so it is tested before use.
  const auto b = library.Make("b");
  ASSERT_TRUE(b);
  EXPECT_EQ(b->width, 6);
  EXPECT_EQ(b->border, 1);
  EXPECT_EQ(b->rgba[0], 255) << "the later recipe's grey";
  EXPECT_EQ(b->rgba[3], 255) << "opaque inside the shape";
  EXPECT_FALSE(library.Make("c"));
}

TEST(SpriteLibraryTest, TheAtlasCopiesEachSpriteWhereItsRegionSays) {
  SpriteLibrary library;
  library.Add("dark", [] { return Square(10, 0.0f); });
  library.Add("light", [] { return Square(20, 1.0f); });
  const UiSpriteAtlas atlas = library.BuildAtlas();
  EXPECT_EQ(atlas.width, 1024);
  EXPECT_EQ(atlas.height, 32) << "the tallest shelf, rounded up to a power of two";
  for (const auto& [name, grey] : {std::pair{"dark", 0}, std::pair{"light", 255}}) {
    SCOPED_TRACE(name);
    const UiSpriteRegion* r = atlas.Find(name);
    ASSERT_NE(r, nullptr);
    // Regions hold fractions of the atlas, so multiplying by its size gives the sprite's first
    // pixel.
    const int x = static_cast<int>(r->u0 * static_cast<float>(atlas.width));
    const int y = static_cast<int>(r->v0 * static_cast<float>(atlas.height));
    // Pixels are stored row by row with four bytes each; alpha is the fourth, at + 3.
    const size_t at =
        (static_cast<size_t>(y) * static_cast<size_t>(atlas.width) + static_cast<size_t>(x)) * 4;
    EXPECT_EQ(atlas.rgba[at], grey);
    EXPECT_EQ(atlas.rgba[at + 3], 255);
  }
  EXPECT_EQ(atlas.Find("none"), nullptr);
}

}  // namespace
}  // namespace busline::test
