// The virtual joystick, touched through the UISystem as a player would: its axes, the dead zone,
// the knob, release, other fingers, screen scaling, and refused scene values.
#include <gtest/gtest.h>

#include "UiWorld.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/VirtualJoystick.h"

namespace busline::test {
namespace {

// A 300 px base centred on (350, 350) at 1920x1080, handle range 100, dead zone 0.2, with a
// knob resting at (5, 0); no EventTrigger: the joystick brings its own.
const char* const kStick = R"([{"id": "c", "name": "C", "components": [{"type": "Canvas"}],
  "children": [{"id": "s", "name": "Stick", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
       "anchoredPosition": [200, 200], "sizeDelta": [300, 300]},
      {"type": "Image"},
      {"type": "VirtualJoystick", "handleRange": 100, "deadZone": 0.2,
       "handle": {"ref": "k"}}],
    "children": [{"id": "k", "name": "Knob", "components": [
      {"type": "RectTransform", "anchoredPosition": [5, 0], "sizeDelta": [80, 80]},
      {"type": "Image"}]}]}]}])";

constexpr Vector2 kCentre{350, 350};

struct DragCase {
  const char* why;
  Vector2 offset;  // screen pixels from the centre
  Vector2 axes;
  Vector2 knob;  // anchoredPosition
};

const DragCase kDrags[] = {
    {"right by half the range", {50, 0}, {0.5f, 0}, {55, 0}},
    {"beyond the range is clamped", {150, 0}, {1, 0}, {105, 0}},
    {"down and left, within the range", {-30, -40}, {-0.3f, -0.4f}, {-25, -40}},
    {"a diagonal is clamped to the circle", {100, 100}, {0.70711f, 0.70711f}, {75.711f, 70.711f}},
    {"inside the dead zone reads 0, the knob still follows", {10, 10}, {0, 0}, {15, 10}},
    {"just past the dead zone reads as it is", {0, 21}, {0, 0.21f}, {5, 21}},
};

TEST(JoystickTest, DragsGiveTheAxesAndReleaseGivesZero) {
  for (const DragCase& c : kDrags) {
    SCOPED_TRACE(c.why);
    UiWorld w;
    ASSERT_TRUE(w.Load(kStick)) << w.world.lastError();
    const VirtualJoystick& stick = w.Get<VirtualJoystick>("C/Stick");
    const RectTransform& knob = w.Get<RectTransform>("C/Stick/Knob");
    w.Down(kCentre);
    EXPECT_TRUE(stick.held());
    w.Move(kCentre + c.offset);
    EXPECT_NEAR(stick.Horizontal(), c.axes.x, 1e-4f);
    EXPECT_NEAR(stick.Vertical(), c.axes.y, 1e-4f);
    EXPECT_NEAR(knob.anchoredPosition.x, c.knob.x, 1e-3f);
    EXPECT_NEAR(knob.anchoredPosition.y, c.knob.y, 1e-3f);
    w.Up();
    EXPECT_EQ(stick.Direction(), Vector2::zero());
    EXPECT_EQ(knob.anchoredPosition, (Vector2{5, 0}));
    EXPECT_FALSE(stick.held());
    EXPECT_EQ(w.world.LogFrom(), "");
  }
}

TEST(JoystickTest, OnlyTheFingerThatTookItMovesItAndHidingItLetsGo) {
  UiWorld w;
  ASSERT_TRUE(w.Load(kStick)) << w.world.lastError();
  const VirtualJoystick& stick = w.Get<VirtualJoystick>("C/Stick");
  w.Down(kCentre + Vector2{50, 0}, 0);  // a press off centre deflects at once
  EXPECT_FLOAT_EQ(stick.Horizontal(), 0.5f);
  w.Down(kCentre + Vector2{0, 60}, 1);  // a second finger on the stick
  w.Move(kCentre + Vector2{0, 100}, 1);
  w.Up(1);
  EXPECT_FLOAT_EQ(stick.Horizontal(), 0.5f);
  EXPECT_FLOAT_EQ(stick.Vertical(), 0);
  w.Move(kCentre + Vector2{0, -100}, 0);  // the first finger drags on, even off the base
  EXPECT_FLOAT_EQ(stick.Vertical(), -1);
  w.Get("C/Stick").SetActive(false);
  EXPECT_EQ(stick.Direction(), Vector2::zero());
  EXPECT_FALSE(stick.held());
}

TEST(JoystickTest, TheRangeIsInReferencePixels) {
  UiWorld w;
  w.ui.SetScreenSize(960, 540);  // half scale: the base is centred on (175, 175), range 50 px
  ASSERT_TRUE(w.Load(kStick)) << w.world.lastError();
  const VirtualJoystick& stick = w.Get<VirtualJoystick>("C/Stick");
  w.Down({175, 175});
  w.Move({175 + 25, 175});
  EXPECT_FLOAT_EQ(stick.Horizontal(), 0.5f);
  EXPECT_NEAR(w.Get<RectTransform>("C/Stick/Knob").anchoredPosition.x, 55, 1e-3f);
}

TEST(JoystickTest, BadValuesStopTheSceneWithThePlace) {
  const struct {
    const char* fields;
    const char* error;
  } cases[] = {
      {R"("handleRange": 0)", "VirtualJoystick.handleRange: expected a value above 0"},
      {R"("deadZone": 1.5)", "VirtualJoystick.deadZone: expected a value from 0 to 1, found 1.5"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fields);
    UiWorld w;
    EXPECT_FALSE(w.Load(R"([{"id": "c", "name": "C", "components": [{"type": "Canvas"}],
      "children": [{"id": "s", "name": "Stick", "components": [
        {"type": "Image"}, {"type": "VirtualJoystick", )" +
                        std::string(c.fields) + "}]}]}]"));
    const std::string place = std::string("scenes/S.json: C/Stick: ") + c.error;
    EXPECT_NE(w.world.lastError().find(place), std::string::npos) << w.world.lastError();
  }
}

}  // namespace
}  // namespace busline::test
