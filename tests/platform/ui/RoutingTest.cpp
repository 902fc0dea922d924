/*
 * Drives pointer input through a loaded UI scene and checks which element is hit, which handlers
 * run and in what order things are drawn. One shared scene is loaded afresh for each fixture test;
 * a table of scene changes and a table of gestures run against it, and single tests cover pointer
 * data, two fingers, the pressed look and the modal blocker. Handlers leave their calls in Probe's
 * static list, which the tests compare as one joined string, so a missing, extra or reordered call
 * fails. The canvas order test builds its own scene instead.
 */
#include <gtest/gtest.h>

#include <functional>

#include "UiWorld.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace busline::test {
namespace {

// At 1920x1080: Play (760..1160, 440..640) with a Lock image (910..1010, 490..590) and a label;
// Gas (100..300, 100..300) with an Arrow image at its centre, and Brake (1620..1820, 100..300)
// pedals; a clickable Backdrop behind everything; a hidden full-screen Panel above everything, with
// a Close button at the top right.
const char* kScene = R"([{"id": "c", "name": "C", "components": [{"type": "Canvas"}],
  "children": [
    {"id": "backdrop", "name": "Backdrop", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1]}, {"type": "Image"},
      {"type": "Button", "onClick": [
        {"target": {"ref": "backdrop"}, "component": "Probe", "operation": "Clicked"}]},
      {"type": "Probe"}]},
    {"id": "menu", "name": "Menu", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1]},
      {"type": "CanvasGroup"}],
     "children": [
      {"id": "play", "name": "Play", "components": [
        {"type": "RectTransform", "sizeDelta": [400, 200]}, {"type": "Image"},
        {"type": "Button", "onClick": [
          {"target": {"ref": "play"}, "component": "Probe", "operation": "Clicked"}]},
        {"type": "Probe"}],
       "children": [
        {"id": "lock", "name": "Lock", "components": [
          {"type": "RectTransform", "sizeDelta": [100, 100]}, {"type": "Image"}]},
        {"id": "label", "name": "Label", "components": [
          {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1]},
          {"type": "Text", "text": "Play"}]}]}]},
    {"id": "gas", "name": "Gas", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
       "anchoredPosition": [100, 100], "sizeDelta": [200, 200]},
      {"type": "Image"},
      {"type": "EventTrigger",
       "onPointerDown": [{"target": {"ref": "gas"}, "component": "Probe", "operation": "Down"}],
       "onDrag": [{"target": {"ref": "gas"}, "component": "Probe", "operation": "Drag"}],
       "onPointerUp": [{"target": {"ref": "gas"}, "component": "Probe", "operation": "Up"}]},
      {"type": "Probe"}],
     "children": [{"id": "arrow", "name": "Arrow", "components": [
      {"type": "RectTransform", "sizeDelta": [50, 50]}, {"type": "Image"}]}]},
    {"id": "brake", "name": "Brake", "components": [
      {"type": "RectTransform", "anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0],
       "anchoredPosition": [-100, 100], "sizeDelta": [200, 200]},
      {"type": "Image"},
      {"type": "EventTrigger",
       "onPointerDown": [{"target": {"ref": "brake"}, "component": "Probe", "operation": "Down"}],
       "onPointerUp": [{"target": {"ref": "brake"}, "component": "Probe", "operation": "Up"}]},
      {"type": "Probe"}]},
    {"id": "panel", "name": "Panel", "active": false, "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1]}, {"type": "Image"},
      {"type": "CanvasGroup"}],
     "children": [
      {"id": "close", "name": "Close", "components": [
        {"type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1],
         "sizeDelta": [100, 100]},
        {"type": "Image"},
        {"type": "Button", "onClick": [
          {"target": {"ref": "close"}, "component": "Probe", "operation": "Clicked"},
          {"target": {"ref": "panel"}, "component": "GameObject", "operation": "SetActive",
           "argument": false}]},
        {"type": "Probe"}]}]}]}])";

// The centre of the screen, 1920/2 by 1080/2. It lies inside Lock, Play and Label at once, and
// over Backdrop and Panel, so whichever of them is on top decides the hit.
constexpr Vector2 kOnLock{960, 540};
constexpr Vector2 kOnPlay{800, 600};  // on Play, beside the lock
// Left of Play, which starts at x 760, and above Gas, which ends at y 300 (y grows upwards). With
// the Panel hidden, just the Backdrop is under it.
constexpr Vector2 kOnBackdrop{100, 1000};

class RoutingTest : public ::testing::Test {
 protected:
  // A failed ASSERT in SetUp makes Google Test skip the test body, so no test runs on a
  // half-loaded scene; lastError tells why the load failed.
  void SetUp() override { ASSERT_TRUE(w.Load(kScene)) << w.world.lastError(); }
  // Turns a null hit into the word "nothing", so a miss can be compared like any other result.
  std::string HitName(Vector2 p) {
    GameObject* hit = w.ui.HitTest(p);
    return hit ? hit->name() : "nothing";
  }
  // Google Test builds a new fixture object per test, so a test may change the scene freely
  // without affecting the next one.
  UiWorld w;
};

// One scene change and its two expected results. They are kept apart because the element hit and
// the object that handles the touch often differ: a hit on Lock runs the click of its parent Play.
struct SetupCase {
  const char* why;
  std::function<void(UiWorld&)> setup;
  const char* hit;     // HitTest at the lock
  const char* events;  // after a tap there
};

// Google Test finds this by argument-dependent lookup, so it must stay in the namespace of
// SetupCase. Without it a failing parameter would be printed as raw bytes.
void PrintTo(const SetupCase& c, std::ostream* os) {
  *os << c.why;
}

// In the rows that expect no events, the Backdrop's own button is still behind the point. An empty
// string therefore shows that the touch was swallowed, not passed on; a touch that fell through
// would read "click:Backdrop".
const SetupCase kSetups[] = {
    {"the lock image presses its button", [](UiWorld&) {}, "Lock", "click:Play"},
    {"a full-screen panel above takes the touch",
     [](UiWorld& w) { w.Get("C/Panel").SetActive(true); }, "Panel", ""},
    {"a group that does not block raycasts lets it through",
     [](UiWorld& w) {
       // The Panel has to be shown first: it starts inactive, and a hidden one would let the touch
       // through whatever its group says.
       w.Get("C/Panel").SetActive(true);
       w.Get<CanvasGroup>("C/Panel").blocksRaycasts = false;
     },
     "Lock", "click:Play"},
    {"a non-interactable button swallows the touch",
     [](UiWorld& w) { w.Get<Button>("C/Menu/Play").interactable = false; }, "Lock", ""},
    {"so does a non-interactable group above it",
     [](UiWorld& w) { w.Get<CanvasGroup>("C/Menu").interactable = false; }, "Lock", ""},
    {"a hidden button leaves the touch to what is behind",
     [](UiWorld& w) { w.Get("C/Menu/Play").SetActive(false); }, "Backdrop", "click:Backdrop"},
    {"a label that takes touches presses its button too",
     [](UiWorld& w) {
       // Takes Play's own image and the lock out of the running, leaving the label as the one
       // element of Play that can be hit. The click must then travel from the label up to Play's
       // Button, which still works although the Image beside it is disabled.
       w.Get<Image>("C/Menu/Play").SetEnabled(false);
       w.Get<Image>("C/Menu/Play/Lock").raycastTarget = false;
       w.Get<Text>("C/Menu/Play/Label").raycastTarget = true;
     },
     "Label", "click:Play"},
};

class RoutingSetupTest : public RoutingTest, public ::testing::WithParamInterface<SetupCase> {};

// Checks the hit first, then taps the same point and checks the handlers. The setup is followed
// directly by HitTest with no frame in between, so changes to active, enabled, raycastTarget and
// the groups must count at once.
TEST_P(RoutingSetupTest, TheTopmostElementTakesTheTouch) {
  const SetupCase& c = GetParam();
  SCOPED_TRACE(c.why);
  c.setup(w);
  EXPECT_EQ(HitName(kOnLock), c.hit);
  w.Tap(kOnLock);
  EXPECT_EQ(Probe::Joined(), c.events);
}

INSTANTIATE_TEST_SUITE_P(Cases, RoutingSetupTest, ::testing::ValuesIn(kSetups));

// A gesture as a list of steps, each of which takes one frame. For 'u' the position is ignored,
// since the release happens where the pointer last was; the table writes {} there.
struct GestureCase {
  const char* why;
  std::vector<std::pair<char, Vector2>> steps;  // d: down, m: move, u: up, t: down+up in a frame,
  // r: reported as not held, with no up edge
  const char* events;
};

void PrintTo(const GestureCase& c, std::ostream* os) {
  *os << c.why;
}

// All rows use pointer 0. Where a second down arrives with no up between, the first press must be
// closed without a click: two downs on Play and one up give one "click:Play", not two. A trigger
// in the same position does get its up, at its own last position (200,200) and not at the new down
// on Play.
const GestureCase kGestures[] = {
    {"a tap on the lock", {{'d', kOnLock}, {'u', {}}}, "click:Play"},
    {"a tap beside the lock", {{'d', kOnPlay}, {'u', {}}}, "click:Play"},
    {"down and up within one frame", {{'t', kOnPlay}}, "click:Play"},
    {"moved off before the release", {{'d', kOnLock}, {'m', kOnBackdrop}, {'u', {}}}, ""},
    {"moved off and back before the release",
     {{'d', kOnLock}, {'m', kOnBackdrop}, {'m', kOnPlay}, {'u', {}}},
     "click:Play"},
    {"released by a state that is no longer held", {{'d', kOnLock}, {'r', kOnLock}}, "click:Play"},
    {"a second down of the same pointer ends the first press without its click",
     {{'d', kOnPlay}, {'d', kOnLock}, {'u', {}}},
     "click:Play"},
    {"a second down of the same pointer lets the first trigger go",
     {{'d', {200, 200}}, {'d', kOnPlay}, {'u', {}}},
     "down:Gas #0 at(200,200) from(200,200) d(0,0) | up:Gas #0 at(200,200) from(200,200) d(0,0) "
     "| click:Play"},
    {"pressed on the backdrop, released on the button",
     {{'d', kOnBackdrop}, {'m', kOnPlay}, {'u', {}}},
     ""},
};

class GestureTest : public RoutingTest, public ::testing::WithParamInterface<GestureCase> {};

TEST_P(GestureTest, AClickIsADownAndAnUpOverTheSameButton) {
  const GestureCase& c = GetParam();
  SCOPED_TRACE(c.why);
  // The letters exclude each other, so one of these branches runs per step. A letter that is not
  // listed would do nothing and take no frame.
  for (const auto& [kind, p] : c.steps) {
    if (kind == 'd') w.Down(p);
    if (kind == 'm') w.Move(p);
    if (kind == 'u') w.Up();
    // Bypasses Up() to feed a state with the down, held and up flags all false. The press has to
    // end because the pointer is no longer held, without an up edge to announce it.
    if (kind == 'r') {
      w.world.engine().input().SetPointer({0, p, false, false, false});
      w.world.Step();
    }
    // Both calls come before the single Step, so the down and the up reach the UI in the same
    // frame. Using Down() and Up() here would spread them over two.
    if (kind == 't') {
      w.world.engine().input().SetPointer({0, p, true, true, false});
      w.world.engine().input().ReleasePointer(0);
      w.world.Step();
    }
  }
  EXPECT_EQ(Probe::Joined(), c.events);
}

INSTANTIATE_TEST_SUITE_P(Cases, GestureTest, ::testing::ValuesIn(kGestures));

// Close has two bindings: the first records the click, the second deactivates Panel, which is
// Close's own parent. The point (1870, 1030) is the middle of Close, which covers 1820..1920 by
// 980..1080. The second tap shows that the hidden Panel no longer covers Play.
TEST_F(RoutingTest, ClickBindingsRunInOrderAndMayHideTheirPanel) {
  w.Get("C/Panel").SetActive(true);
  w.Tap({1870, 1030});
  EXPECT_FALSE(w.Get("C/Panel").activeSelf());
  w.Tap(kOnLock);
  EXPECT_EQ(Probe::Joined(), "click:Close | click:Play");
}

// Each drag carries the step since the last position, not since the press: from (210,220) to
// (450,650) is (240,430), while "from" stays at (200,200). The up has a zero delta and the last
// position.
TEST_F(RoutingTest, EventTriggerGetsDownDragsAndUpWithThePointerData) {
  w.Down({200, 200});  // on the Arrow image: its parent's trigger takes it
  w.Move({210, 220});
  w.Move({210, 220});  // no movement: no drag
  w.Move({450, 650});  // off the pedal: drags still come to it
  w.Up();              // released off it: up still comes, and nothing clicks
  EXPECT_EQ(Probe::Joined(),
            "down:Gas #0 at(200,200) from(200,200) d(0,0) | "
            "drag:Gas #0 at(210,220) from(200,200) d(10,20) | "
            "drag:Gas #0 at(450,650) from(200,200) d(240,430) | "
            "up:Gas #0 at(450,650) from(200,200) d(0,0)");
}

// Each pointer keeps its own target. Gas also listens for drags, yet gets none in the frames where
// pointer 1 goes down or where nothing moves, and lifting pointer 0 leaves Brake held until
// pointer 1 lifts.
TEST_F(RoutingTest, TwoPointersHoldTwoControlsApart) {
  w.Down({150, 150}, 0);
  w.Down({1700, 200}, 1);
  w.Up(0);
  w.Up(1);
  EXPECT_EQ(Probe::Joined(),
            "down:Gas #0 at(150,150) from(150,150) d(0,0) | "
            "down:Brake #1 at(1700,200) from(1700,200) d(0,0) | "
            "up:Gas #0 at(150,150) from(150,150) d(0,0) | "
            "up:Brake #1 at(1700,200) from(1700,200) d(0,0)");
}

// The renderer shows a held control pressed: only while a finger holds it.
TEST_F(RoutingTest, AHeldControlIsDrawnPressedUntilItsFingerLifts) {
  // Looks through the drawables for an image on an object of this name. A name that is not drawn
  // also gives false, so the true result for Gas is what shows that the lookup works.
  auto pressed = [&](const std::string& name) {
    bool found = false;
    w.ui.ForEachDrawable([&](const UiDrawable& d) {
      if (d.image && d.object->name() == name) found = found || d.pressed;
    });
    return found;
  };
  // (150,150) is on Gas but clear of the Arrow, which covers 175..225 both ways, so the pedal
  // itself is hit.
  w.Down({150, 150}, 0);
  EXPECT_TRUE(pressed("Gas"));
  EXPECT_FALSE(pressed("Brake"));
  w.Up(0);
  EXPECT_FALSE(pressed("Gas"));
}

TEST_F(RoutingTest, TheModalBlockerKeepsEveryTouchFromTheElements) {
  // The blocker captures this flag by reference, so changing it switches the ad on and off without
  // installing the blocker again.
  bool adShowing = true;
  w.ui.SetModalBlocker([&] { return adShowing; });
  EXPECT_EQ(HitName(kOnLock), "nothing");
  w.Tap(kOnLock);
  w.Tap({150, 150});
  EXPECT_EQ(Probe::Joined(), "");

  // A pedal held when the ad appears lets go at once; its later moves and release are the ad's.
  adShowing = false;
  // The pedal's up must come from the bare Step below, before any new pointer input. It reports
  // (150,150); the later move to (160,160) gives neither a drag nor another up.
  w.Down({150, 150});
  adShowing = true;
  w.world.Step();
  w.Move({160, 160});
  w.Up();
  // A press cut by the ad does not click once the ad has gone.
  adShowing = false;
  // Here the ad comes and goes while the finger stays down. The blocked frame has to drop the
  // press for good, or the Up over Play would add a click to the expected string.
  w.Down(kOnLock);
  adShowing = true;
  w.world.Step();
  adShowing = false;
  w.Up();
  EXPECT_EQ(Probe::Joined(),
            "down:Gas #0 at(150,150) from(150,150) d(0,0) | "
            "up:Gas #0 at(150,150) from(150,150) d(0,0)");

  // Removes the callback before adShowing goes out of scope, because the fixture's world outlives
  // this function and would hold a dangling reference. The tap then shows that touches reach the
  // elements again.
  w.ui.SetModalBlocker(nullptr);
  w.Tap(kOnLock);
  EXPECT_EQ(Probe::events.back(), "click:Play");
}

// Canvases are ordered by sortingOrder; among equals, those of the scene keep their scene order
// and a run-wide canvas comes after them. Every image spans its whole canvas, so (10,10) is over
// all of them and the hit shows which is last in that order.
TEST(UiOrderTest, CanvasesDrawAndTakeTouchesBySortingOrderThenScene) {
  UiWorld w;
  const char* full = R"({"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1]})";
  // The extra text goes straight after the Canvas component, so it must bring its own leading
  // comma.
  auto canvas = [&](const char* name, int order, const std::string& extra,
                    const std::string& children) {
    return std::string(R"({"id": ")") + name + R"(", "name": ")" + name +
           R"(", "components": [{"type": "Canvas", "sortingOrder": )" + std::to_string(order) +
           "}" + extra + R"(], "children": [)" + children + "]}";
  };
  // Every image object is named "Img" and differs by id and canvas, which is why the checks below
  // compare paths and not names.
  auto image = [&](const char* id, const std::string& extra = "", const std::string& kids = "") {
    return std::string(R"({"id": ")") + id + R"(", "name": "Img", "components": [)" + full +
           R"(, {"type": "Image"})" + extra + R"(], "children": [)" + kids + "]}";
  };
  const std::string label = R"({"id": "label", "name": "Label", "components": [)" +
                            std::string(full) + R"(, {"type": "Text"}]})";
  // Top is listed first but has order 1, so it must come out last. The inactive Off, Hud's second,
  // disabled Image and all of Faded must be missing from the drawn list; Menu's alpha of 0.5 must
  // reach both its image and the label inside it.
  ASSERT_TRUE(
      w.Load("[" + canvas("Top", 1, "", image("a")) + ", " +
             canvas("Menu", 0, R"(, {"type": "CanvasGroup", "alpha": 0.5})",
                    image("b", "", label) + R"(, {"id": "off", "name": "Off", "active": false,
               "components": [{"type": "Image"}]})") +
             ", " + canvas("Overlay", 0, "", image("c")) + ", " +
             canvas("Hud", 0, "", image("d", R"(, {"type": "Image", "enabled": false})")) + ", " +
             canvas("Faded", 0, R"(, {"type": "CanvasGroup", "alpha": 0})", image("e")) + "]"))
      << w.world.lastError();
  // Overlay stands before Hud in the scene with the same order. Marking it to survive scene loads
  // moves it behind Hud in the draw order, so it is drawn over Hud.
  w.world.engine().DontDestroyOnLoad(&w.Get("Overlay"));

  std::string drawn;
  w.ui.ForEachDrawable([&](const UiDrawable& d) {
    // std::to_string writes six decimals, as in "0.500000"; the first three characters leave
    // "0.5".
    drawn += (drawn.empty() ? "" : " ") + d.object->path() + (d.image ? ":image" : ":text") + "@" +
             std::to_string(d.alpha).substr(0, 3);
  });
  EXPECT_EQ(drawn,
            "Menu/Img:image@0.5 Menu/Img/Label:text@0.5 Hud/Img:image@1.0 "
            "Overlay/Img:image@1.0 Top/Img:image@1.0");
  EXPECT_EQ(w.ui.HitTest({10, 10})->path(), "Top/Img");
  w.Get("Top").SetActive(false);
  EXPECT_EQ(w.ui.HitTest({10, 10})->path(), "Overlay/Img") << "the run-wide canvas is on top";
  w.Get("Overlay").SetActive(false);
  EXPECT_EQ(w.ui.HitTest({10, 10})->path(), "Faded/Img") << "alpha 0 still takes touches";
}

}  // namespace
}  // namespace busline::test
