/*
 * Checks the vertex data that the render code builds on the CPU: mesh shapes, UI image fills and
 * sprites, decoded text and laid-out glyphs. The tests read positions straight from the returned
 * vertex lists and compare extents, areas and edges, so no backend object is created. UI
 * coordinates grow upward, so the top of a rect has the larger y. The text tests share a fixture
 * that loads a font atlas first and skips them when the font cannot be loaded.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/Vector3.h"
#include "platform/render/gl/GlRenderBackend.h"
#include "platform/render/gl/GlyphAtlas.h"
#include "platform/render/gl/MeshBuilder.h"
#include "platform/render/gl/TextLayout.h"
#include "platform/render/gl/UiBatch.h"

namespace busline::test {
namespace {

// The vertex array is flat, so vertex i starts at i * kFloatsPerVertex and its first three floats
// are the position. Pass a vertex index, not a float offset.
Vector3 Position(const MeshData& m, uint32_t i) {
  const float* f = &m.vertices[i * MeshData::kFloatsPerVertex];
  return {f[0], f[1], f[2]};
}

// The shapes have MeshKind's sizes, and every triangle winds about its outward side (the side
// away from the centre for the closed shapes), which the backend's culling depends on.
TEST(MeshBuilderTest, ShapesHaveTheirSizesAndWindOutwards) {
  struct Case {
    MeshKind kind;
    Vector3 extent;  // half-size on each axis
    bool closed;     // outward = away from the origin
    Vector3 facing;  // for an open shape, the side it faces
  };
  const Case cases[] = {{MeshKind::Box, {0.5f, 0.5f, 0.5f}, true, {}},
                        {MeshKind::Cylinder, {0.5f, 1, 0.5f}, true, {}},
                        {MeshKind::Sphere, {0.5f, 0.5f, 0.5f}, true, {}},
                        {MeshKind::Plane, {5, 0, 5}, false, {0, 1, 0}},
                        {MeshKind::Quad, {0.5f, 0.5f, 0}, false, {0, 0, -1}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(EnumNames<MeshKind>::names[static_cast<size_t>(c.kind)]);
    const MeshData m = MeshBuilder::Build(c.kind);
    // A mesh with vertices but no indices would pass the winding check below without a single
    // triangle tested.
    ASSERT_FALSE(m.indices.empty());
    // Holds the farthest reach from the origin on each axis, so an off-centre shape fails too: a
    // unit box shifted by 0.1 gives 0.6 instead of 0.5.
    Vector3 max{0, 0, 0};
    for (size_t i = 0; i < m.vertexCount(); ++i) {
      const Vector3 p = Position(m, static_cast<uint32_t>(i));
      max = {std::max(max.x, std::abs(p.x)), std::max(max.y, std::abs(p.y)),
             std::max(max.z, std::abs(p.z))};
    }
    EXPECT_NEAR(max.x, c.extent.x, 1e-5f);
    EXPECT_NEAR(max.y, c.extent.y, 1e-5f);
    EXPECT_NEAR(max.z, c.extent.z, 1e-5f);
    int inward = 0;
    for (size_t t = 0; t < m.indices.size(); t += 3) {
      const Vector3 a = Position(m, m.indices[t]), b = Position(m, m.indices[t + 1]),
                    d = Position(m, m.indices[t + 2]);
      // The order of the corners decides the sign: a (0,0,0), b (0,0,1), d (1,0,0) gives (0,1,0),
      // the way the plane must face.
      const Vector3 cross = Vector3::Cross(b - a, d - a);
      // The closed shapes are convex and centred on the origin, so a triangle's centroid also
      // serves as its outward direction.
      const Vector3 out = c.closed ? (a + b + d) * (1.0f / 3) : c.facing;
      // Zero counts as wrong as well, which catches triangles collapsed to a line or a point.
      if (Vector3::Dot(cross, out) <= 0) ++inward;
    }
    EXPECT_EQ(inward, 0);
  }
}

// Sums a triangle list's area whatever the winding; (0,0), (10,0), (0,10) gives 50. Overlapping
// triangles count twice, so a fill that covers a spot twice comes out too large.
float Area(const std::vector<UiVertex>& v) {
  float area = 0;
  for (size_t i = 0; i + 2 < v.size(); i += 3) {
    area += std::abs((v[i + 1].x - v[i].x) * (v[i + 2].y - v[i].y) -
                     (v[i + 2].x - v[i].x) * (v[i + 1].y - v[i].y)) *
            0.5f;
  }
  return area;
}

// A straight fill covers its share of the rect. A radial one sweeps its share of the full turn,
// which covers the same share of the area at every quarter turn, and on a square at every
// eighth (the corners); so its fan really stops at the rect's edges and corners.
TEST(UiBatchTest, AFillCoversItsShareOfTheRect) {
  struct Case {
    FillMethod method;
    Rect rect;
    std::vector<float> fills;
  };
  const Rect wide{10, 20, 300, 100}, square{0, 0, 100, 100};
  const std::vector<float> any = {0.0f, 0.1f, 0.25f, 0.5f, 0.6f, 0.875f, 1.0f};
  // The wide rect gets only quarter turns for the radial fill. An eighth of a turn there would
  // cover a 50 by 50 half-square, 1250, and not an eighth of 30000, which is 3750.
  const Case cases[] = {{FillMethod::None, wide, any},
                        {FillMethod::Horizontal, wide, any},
                        {FillMethod::Vertical, wide, any},
                        {FillMethod::Radial360, wide, {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}},
                        {FillMethod::Radial360, square, {0.125f, 0.375f, 0.625f, 0.875f}}};
  for (const Case& c : cases) {
    for (float fill : c.fills) {
      SCOPED_TRACE(std::string(EnumNames<FillMethod>::names[static_cast<size_t>(c.method)]) + " " +
                   std::to_string(fill));
      UiBatch batch;
      batch.AddImage(c.rect, c.method, fill, Color::white());
      // Without a fill method the amount is ignored, so even 0 draws the whole rect.
      const float expected = c.method == FillMethod::None ? 1.0f : fill;
      EXPECT_NEAR(Area(batch.vertices()), expected * c.rect.width * c.rect.height, 1.0f);
    }
  }
}

// With y upward, the first clockwise quarter is x and y from 50 to 100. Turning the other way
// would put x below 50, and starting at the right would put y below 50.
TEST(UiBatchTest, RadialFillStartsAtTheTopAndTurnsClockwise) {
  UiBatch batch;
  batch.AddImage({0, 0, 100, 100}, FillMethod::Radial360, 0.25f, Color::white());
  for (const UiVertex& v : batch.vertices()) {
    EXPECT_GE(v.x, 50 - 1e-3f) << "the right half only";
    EXPECT_GE(v.y, 50 - 1e-3f) << "the top half only";
  }
}

TEST(UiBatchTest, ASlicedSpriteKeepsItsCornersAndAFillShortensIt) {
  const UiSpriteUv uv{0.0f, 0.0f, 0.5f, 0.5f, 0.1f, 0.1f, 10};
  UiBatch batch;
  batch.AddSprite({0, 0, 200, 40}, FillMethod::Horizontal, 0.5f, Color::white(), uv);
  // Nine cells of two triangles, with three vertices each, make 54.
  ASSERT_EQ(batch.vertices().size(), 9u * 6u) << "three columns by three rows";
  float right = 0;
  for (const UiVertex& v : batch.vertices()) {
    EXPECT_EQ(v.sprite, 1);
    right = std::max(right, v.x);
    if (std::abs(v.x - 10) < 1e-4f) {
      EXPECT_NEAR(v.u, 0.1f, 1e-6f) << "the corner is 10 pixels";
    }
    // The fill shortens the sprite to 100 pixels, so the right corner starts at 100 - 10 = 90,
    // where u is 0.5 - 0.1 = 0.4. Cutting the full-width sprite at 100 would lose that corner.
    if (std::abs(v.x - 90) < 1e-4f) {
      EXPECT_NEAR(v.u, 0.4f, 1e-6f);
    }
  }
  EXPECT_NEAR(right, 100, 1e-4f) << "half the width, corners and all";
}

// A quarter fill from the top turned a quarter turn counter-clockwise about the centre lies in
// the top-left quarter; what was added before the turn stays where it was.
TEST(UiBatchTest, RotateTurnsOnlyWhatWasAddedSinceAboutThePivot) {
  UiBatch batch;
  batch.AddImage({200, 200, 10, 10}, FillMethod::None, 1, Color::white());
  const size_t first = batch.vertices().size();
  batch.AddImage({0, 0, 100, 100}, FillMethod::Radial360, 0.25f, Color::white());
  // The corner (100, 100) goes to (0, 100). Had the first image been turned too, its corner (200,
  // 200) would land at (-100, 200) and fail the first loop.
  batch.Rotate(first, 50, 50, 90);
  for (size_t i = 0; i < first; ++i)
    EXPECT_GE(batch.vertices()[i].x, 200);
  for (size_t i = first; i < batch.vertices().size(); ++i) {
    EXPECT_LE(batch.vertices()[i].x, 50 + 1e-3f) << "the left half only";
    EXPECT_GE(batch.vertices()[i].y, 50 - 1e-3f) << "the top half only";
  }
  EXPECT_NEAR(Area(batch.vertices()), 100 + 0.25f * 100 * 100, 1.0f) << "turning keeps the area";
}

TEST(TextLayoutTest, Utf8DecodesAndReplacesWhatIsMalformed) {
  EXPECT_EQ(TextLayout::Decode("Bus"), U"Bus");
  EXPECT_EQ(TextLayout::Decode("\xC3\xA9t\xC3\xA9"), U"\u00E9t\u00E9");
  EXPECT_EQ(TextLayout::Decode("\xE2\x82\xAC"), U"\u20AC");
  EXPECT_EQ(TextLayout::Decode("\xF0\x9F\x9A\x8C"), U"\U0001F68C");
  EXPECT_EQ(TextLayout::Decode("a\xFFz"), U"a\uFFFDz") << "a stray byte";
  // These two bytes would spell U+002F in a longer form than needed, which UTF-8 forbids. Each
  // rejected byte gets its own replacement character, as in the truncated case below.
  EXPECT_EQ(TextLayout::Decode("\xC0\xAF"), U"\uFFFD\uFFFD") << "an overlong slash";
  EXPECT_EQ(TextLayout::Decode("\xE2\x82"), U"\uFFFD\uFFFD") << "cut short";
}

class TextFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    atlas_ = GlyphAtlas::Load(GlRenderBackend::kDefaultFont, error);
    // A skip in SetUp keeps the test body from running, so the bodies can use atlas_ without a
    // null check.
    if (!atlas_) GTEST_SKIP() << error << " (scripts/bootstrap installs fonts-dejavu-core)";
  }
  std::unique_ptr<GlyphAtlas> atlas_;
};

TEST_F(TextFixture, LinesBreakAtNewlinesAndWrapAtSpaces) {
  TextLayout layout(*atlas_);
  const auto wide = layout.Lines("LEVEL 1\nSTART", 10000, 40);
  ASSERT_EQ(wide.size(), 2u);
  EXPECT_EQ(wide[0].text, U"LEVEL 1");
  // The limit is measured from the loaded font, so the test does not depend on exact glyph widths:
  // one and a half times "ahead" holds that word but not a neighbour as well.
  const float word = layout.Lines("ahead", 10000, 40)[0].width;
  const auto narrow = layout.Lines("stop ahead now", word * 1.5f, 40);
  ASSERT_EQ(narrow.size(), 3u);
  EXPECT_EQ(narrow[1].text, U"ahead");
  EXPECT_EQ(layout.Lines("overlong", 5, 40).size(), 1u) << "a word is never split";
}

TEST_F(TextFixture, AlignmentPlacesTheLineInItsRect) {
  TextLayout layout(*atlas_);
  const Rect rect{0, 0, 1000, 200};
  // Returns the box around the drawn glyph quads, not the line's box. With nothing drawn, x would
  // stay at 1e9 and fail the upper-left check.
  auto bounds = [&](TextAlignment a) {
    UiBatch batch;
    layout.Add("Go", rect, 40, a, Color::black(), batch);
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (const UiVertex& v : batch.vertices()) {
      minX = std::min(minX, v.x), maxX = std::max(maxX, v.x);
      minY = std::min(minY, v.y), maxY = std::max(maxY, v.y);
    }
    return Rect{minX, minY, maxX - minX, maxY - minY};
  };
  const Rect ul = bounds(TextAlignment::UpperLeft), mc = bounds(TextAlignment::MiddleCenter),
             lr = bounds(TextAlignment::LowerRight);
  EXPECT_LT(ul.x, 10);
  EXPECT_GT(ul.y + ul.height, 150);
  EXPECT_NEAR(mc.center().x, 500, 5);
  EXPECT_NEAR(mc.center().y, 100, 15);
  EXPECT_GT(lr.x + lr.width, 990);
  EXPECT_LT(lr.y, 50);
}

TEST_F(TextFixture, GlyphsAreCachedPerSize) {
  const Glyph small = atlas_->Get(U'A', 20);
  const Glyph large = atlas_->Get(U'A', 80);
  // The size ratio is 4; asking only for more than 3 leaves room for rounding to whole pixels.
  EXPECT_GT(large.height, small.height * 3);
  EXPECT_EQ(atlas_->Get(U'A', 20).u0, small.u0) << "the same place the second time";
  EXPECT_EQ(atlas_->Get(U' ', 20).width, 0) << "a space has no bitmap";
}

}  // namespace
}  // namespace busline::test
