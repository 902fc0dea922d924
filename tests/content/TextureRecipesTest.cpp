#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "ContentHash.h"
#include "content/TextureRecipes.h"
#include "platform/render/TextureLibrary.h"

namespace busline::test {
namespace {

const TextureLibrary& Textures() {
  static const TextureLibrary library = [] {
    TextureLibrary l;
    RegisterTextures(l);
    return l;
  }();
  return library;
}

// Every texture is made the same on every run: twice in one run alike, and equal to the golden
// hash (a change to a picture is a conscious one: update its hash here). Only the arrow has
// see-through texels.
TEST(TextureRecipesTest, EveryTextureIsTheSameOnEveryRun) {
  struct Golden {
    const char* name;
    uint64_t hash;
  };
  const Golden golden[] = {
      {"asphalt", 0x30e30cd7f70ac842ull},   {"road", 0x43675e2030c86e96ull},
      {"pavement", 0xe0ea022825116bd3ull},  {"windows", 0x4dd9df670a1eb00cull},
      {"buswindows", 0xa40709ac0f7bc87ull}, {"arrow", 0x185ce49c5e062e03ull},
      {"grass", 0xed5acd631a26aa88ull},     {"hazard", 0xdb1662e18b2b7c2bull},
  };
  ASSERT_EQ(static_cast<size_t>(Textures().size()), std::size(golden));
  for (const Golden& g : golden) {
    SCOPED_TRACE(g.name);
    const int index = Textures().Find(g.name);
    ASSERT_GE(index, 0);
    const TextureImage a = Textures().Generate(index);
    const TextureImage b = Textures().Generate(index);
    ASSERT_EQ(a.width, TextureLibrary::kSize);
    ASSERT_EQ(a.height, TextureLibrary::kSize);
    ASSERT_EQ(a.rgba.size(), static_cast<size_t>(a.width * a.height * 4));
    EXPECT_EQ(a.rgba, b.rgba);
    EXPECT_EQ(HashBytes(a.rgba), g.hash) << std::hex << HashBytes(a.rgba);
    bool holes = false;
    for (size_t i = 3; i < a.rgba.size(); i += 4)
      holes = holes || a.rgba[i] < 128;
    EXPECT_EQ(holes, std::string(g.name) == "arrow");
  }
  EXPECT_EQ(Textures().Find("brick"), -1);
}

// The road's paint is where its header says: the edge lines near v = 0.07 and 0.93 and the
// centre dash on the first half of the tile are light, the asphalt between them dark.
TEST(TextureRecipesTest, TheRoadsMarkingsAreWhereTheHeaderSays) {
  const TextureImage road = Textures().Generate(Textures().Find("road"));
  auto grey = [&](float u, float v) {
    const int x = static_cast<int>(u * road.width), y = static_cast<int>(v * road.height);
    return road.rgba[(static_cast<size_t>(y) * road.width + x) * 4 + 1];
  };
  EXPECT_GT(grey(0.3f, 0.07f), 180) << "edge line";
  EXPECT_GT(grey(0.3f, 0.93f), 180) << "edge line";
  EXPECT_GT(grey(0.25f, 0.5f), 180) << "centre dash";
  EXPECT_LT(grey(0.75f, 0.5f), 100) << "the gap between dashes";
  EXPECT_LT(grey(0.3f, 0.3f), 100) << "the lane";
}

}  // namespace
}  // namespace busline::test
