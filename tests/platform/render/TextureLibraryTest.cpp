/*
 * Checks that a texture library keeps a stable index per name and turns a per-texel colour
 * function into bytes, and that the noise used for texels repeats without a seam. Two small
 * generators stand in for real textures: one constant, one that varies along both axes so that
 * swapped rows and columns would show.
 */
#include <gtest/gtest.h>

#include "platform/render/TextureLibrary.h"

namespace busline::test {
namespace {

Rgba Black(int, int) {
  return {0, 0, 0, 1};
}
// Red rising along x, a hole in the top half.
Rgba Ramp(int x, int y) {
  return {static_cast<float>(x) / (TextureLibrary::kSize - 1), 0, 0,
          y < TextureLibrary::kSize / 2 ? 1.0f : 0.0f};
}

TEST(TextureLibraryTest, TexturesKeepTheirIndexAndAreGeneratedAsBytesRowByRow) {
  TextureLibrary library;
  library.Add("a", Black);
  library.Add("b", Black);
  library.Add("a", Ramp);  // replaced in place
  EXPECT_EQ(library.size(), 2);
  EXPECT_EQ(library.Find("a"), 0);
  EXPECT_EQ(library.Find("b"), 1);
  EXPECT_EQ(library.Find("c"), -1);
  EXPECT_EQ(library.NameOf(1), "b");

  const TextureImage image = library.Generate(0);
  constexpr int n = TextureLibrary::kSize;
  ASSERT_EQ(image.width, n);
  ASSERT_EQ(image.rgba.size(), static_cast<size_t>(n * n * 4));
  auto texel = [&](int x, int y, int channel) {
    return image.rgba[(static_cast<size_t>(y) * n + static_cast<size_t>(x)) * 4 +
                      static_cast<size_t>(channel)];
  };
  EXPECT_EQ(texel(0, 0, 0), 0);
  EXPECT_EQ(texel(n - 1, 0, 0), 255);
  // The exact value is 127.5 * n / (n - 1), a little over 127.5, so on a large texture cutting off
  // the fraction would give 127.
  EXPECT_EQ(texel(n / 2, 0, 0), 128) << "rounded to the nearest byte";
  EXPECT_EQ(texel(0, 0, 3), 255);
  EXPECT_EQ(texel(0, n - 1, 3), 0) << "the hole, in the later rows";
}

TEST(TextureLibraryTest, NoiseTilesAcrossTheTextureEdge) {
  for (int cells : {4, 16}) {
    SCOPED_TRACE(cells);
    for (int y = 0; y < TextureLibrary::kSize; y += 37) {
      // When the texture repeats, the last column lies next to column 0, so the two may differ no
      // more than neighbours do.
      const float last = texel::Noise(TextureLibrary::kSize - 1, y, cells, 7);
      const float first = texel::Noise(0, y, cells, 7);
      EXPECT_LT(std::abs(last - first), 0.1f) << "neighbours across the seam";
    }
  }
  // The same numbers in another order must hash differently, or the noise would mirror along the
  // diagonal.
  EXPECT_NE(texel::Hash(1, 2, 3), texel::Hash(2, 1, 3));
  EXPECT_EQ(texel::Centre(0), 0.5f / TextureLibrary::kSize);
}

}  // namespace
}  // namespace busline::test
