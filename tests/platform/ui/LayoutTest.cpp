/*
 * Checks where RectTransforms land on the screen and which objects count as visible. Each layout
 * case puts its child into a fixed nest of parents, measures it at 1920x1080, then resizes the
 * screen in the same world and measures again, so layout has to follow the size without a reload.
 * A second test loads one scene with several reasons for being hidden and checks visibility, rects
 * and scaling apart from each other. Rects give the lower-left corner and the size, with y
 * pointing up.
 */
#include <gtest/gtest.h>

#include "UiWorld.h"
#include "platform/ui/RectTransform.h"

namespace busline::test {
namespace {

struct LayoutCase {
  const char* why;
  // Pasted straight after the type and its comma, so it needs at least one field and no comma at
  // the end.
  const char* child;  // the child's RectTransform fields
  // For the off-centre pivot, Parent's centre is (100 + 860, 50 + 490) = (960, 540). A 400 x 200
  // child with pivot (0.25, 0.75) starts at 960 - 100 = 860 and 540 - 150 = 390.
  Rect at1080p;       // at 1920x1080, worked out by hand from the parent rect
  Rect at720p;        // at 1280x720 (scale 2/3)
};

// The child sits in Parent, a stretched rect with a margin of 100 x 50 reference pixels; an
// object without a RectTransform between them passes the parent rect through, and the canvas's
// own RectTransform is ignored. Parent is (100, 50, 1720, 980) at 1920x1080 and
// (66.667, 33.333, 1146.667, 653.333) at 1280x720.
// clang-format off
const LayoutCase kLayouts[] = {
    {"fixed size at the centre",
     R"("sizeDelta": [400, 200])",
     {760, 440, 400, 200}, {506.667f, 293.333f, 266.667f, 133.333f}},
    {"bottom-left anchor and pivot, offset",
     R"("anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "anchoredPosition": [10, 20],
        "sizeDelta": [100, 50])",
     {110, 70, 100, 50}, {73.333f, 46.667f, 66.667f, 33.333f}},
    {"top-right anchor and pivot, inset",
     R"("anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1],
        "anchoredPosition": [-10, -10], "sizeDelta": [100, 100])",
     {1710, 920, 100, 100}, {1140, 613.333f, 66.667f, 66.667f}},
    {"stretched: sizeDelta is a margin",
     R"("anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-20, -40])",
     {110, 70, 1700, 940}, {73.333f, 46.667f, 1133.333f, 626.667f}},
    {"stretched across only, raised",
     R"("anchorMin": [0, 0.5], "anchorMax": [1, 0.5], "anchoredPosition": [0, 25],
        "sizeDelta": [0, 100])",
     {100, 515, 1720, 100}, {66.667f, 343.333f, 1146.667f, 66.667f}},
    {"stretched across with the pivot at the left: the pivot point moves with the span",
     R"("anchorMin": [0, 0.5], "anchorMax": [1, 0.5], "pivot": [0, 0.5],
        "anchoredPosition": [10, 0], "sizeDelta": [-100, 100])",
     {110, 490, 1620, 100}, {73.333f, 326.667f, 1080, 66.667f}},
    {"an off-centre pivot shifts the rect",
     R"("pivot": [0.25, 0.75], "sizeDelta": [400, 200])",
     {860, 390, 400, 200}, {573.333f, 260, 266.667f, 133.333f}},
};
// clang-format on

void PrintTo(const LayoutCase& c, std::ostream* os) {
  *os << c.why;
}

// The tolerance allows for expected values rounded to three decimals, such as 506.667 for 760 * 2
// / 3.
void ExpectRect(const std::optional<Rect>& got, const Rect& expected) {
  // ASSERT leaves this helper before the empty optional is dereferenced; the calling test carries
  // on.
  ASSERT_TRUE(got.has_value());
  EXPECT_NEAR(got->x, expected.x, 1e-3f);
  EXPECT_NEAR(got->y, expected.y, 1e-3f);
  EXPECT_NEAR(got->width, expected.width, 1e-3f);
  EXPECT_NEAR(got->height, expected.height, 1e-3f);
}

class LayoutTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(LayoutTest, PlacesTheRectThroughItsParents) {
  const LayoutCase& c = GetParam();
  UiWorld w;
  ASSERT_TRUE(
      w.Load(std::string(R"([{"id": "canvas", "name": "Canvas", "components": [{"type": "Canvas"},
      {"type": "RectTransform", "anchoredPosition": [300, 300], "sizeDelta": [5, 5]}],
    "children": [{"id": "parent", "name": "Parent", "components": [{"type": "RectTransform",
        "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-200, -100]}],
      "children": [{"id": "group", "name": "Group", "children": [
        {"id": "child", "name": "Child", "components": [{"type": "RectTransform", )") +
             c.child + "}]}]}]}]}]"))
      << w.world.lastError();
  const GameObject& child = w.Get("Canvas/Parent/Group/Child");
  {
    SCOPED_TRACE("1920x1080");
    ExpectRect(w.ui.ScreenRectOf(child), c.at1080p);
  }
  // From here the scale is 1280 / 1920 = 2/3, for margins and offsets as well as sizes.
  w.ui.SetScreenSize(1280, 720);
  {
    SCOPED_TRACE("1280x720");
    ExpectRect(w.ui.ScreenRectOf(child), c.at720p);
  }
  // The rect kept on the component must match the one the query gives after the resize. Comparing
  // with an optional also fails if the query gives nothing.
  EXPECT_EQ(child.GetComponent<RectTransform>()->screenRect(), w.ui.ScreenRectOf(child));
}

INSTANTIATE_TEST_SUITE_P(Cases, LayoutTest, ::testing::ValuesIn(kLayouts));

TEST(UiQueryTest, VisibilityRectsAndScaling) {
  UiWorld w;
  w.ui.SetScreenSize(1280, 720);
  // Shared by most of the objects, so those differ only in what is above them or in their active
  // flag, not in their size.
  const char* box = R"({"type": "RectTransform", "sizeDelta": [300, 150]})";
  ASSERT_TRUE(w.Load(std::string(R"([{"id": "c", "name": "C", "components": [{"type": "Canvas"}],
      "children": [
        {"id": "shown", "name": "Shown", "components": [)") +
                     box + R"(]},
        {"id": "hidden", "name": "Hidden", "active": false, "components": [)" +
                     box + R"(]},
        {"id": "faded", "name": "Faded", "components": [{"type": "CanvasGroup", "alpha": 0}],
         "children": [{"id": "inner", "name": "Inner", "components": [)" +
                     box + R"(]}]},
        {"id": "off", "name": "Off", "components": [{"type": "CanvasGroup", "alpha": 0,
         "enabled": false}], "children": [{"id": "in2", "name": "In", "components": [)" +
                     box +
                     R"(]}]},
        {"id": "flat", "name": "Flat", "components": [{"type": "RectTransform"}]}]},
      {"id": "loose", "name": "Loose", "components": [)" +
                     box + R"(]}])"))
      << w.world.lastError();
  const struct {
    const char* path;
    bool visible;
    const char* why;
  } cases[] = {
      {"C/Shown", true, "active, under a canvas, with a size"},
      {"C/Hidden", false, "inactive"},
      {"C/Faded/Inner", false, "under a CanvasGroup with alpha 0"},
      {"C/Off/In", true, "a disabled CanvasGroup has no effect"},
      {"C/Flat", false, "no size"},
      {"Loose", false, "under no canvas"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(w.ui.IsVisible(w.Get(c.path)), c.visible) << c.path;
  }
  // A hidden object still has a rect. At scale 2/3 the box is 200 x 100, centred on (640, 360), so
  // it starts at (540, 310).
  EXPECT_EQ(w.ui.ScreenRectOf(w.Get("C/Hidden")), (Rect{540, 310, 200, 100}));
  // Without a canvas there is nothing to lay out against: the query is empty and the component's
  // own rect stays at its default.
  EXPECT_FALSE(w.ui.ScreenRectOf(w.Get("Loose")).has_value());
  EXPECT_EQ(w.Get<RectTransform>("Loose").screenRect(), Rect{});
  // Only the scale is applied, with no shift of origin, and negative values keep their sign: -150
  // * 2 / 3 = -100.
  EXPECT_EQ(w.ui.ReferenceToScreen({300, -150}), (Vector2{200, -100}));
  w.ui.SetScreenSize(0, 0);  // a minimised window keeps the last size
  EXPECT_EQ(w.ui.screenSize(), (Vector2{1280, 720}));
  w.ui.SetScreenSize(2560, 1080);  // a wide screen scales by its height
  // The scale is 1080 / 1080 = 1, where the width would have given 2560 / 1920 = 1.333. The box
  // keeps its 300 x 150 and is centred on (1280, 540), so it starts at (1130, 465).
  ExpectRect(w.ui.ScreenRectOf(w.Get("C/Shown")), {1130, 465, 300, 150});
}

}  // namespace
}  // namespace busline::test
