// The gamepad's focus over a screen's buttons: which way a move goes, what it skips, where it
// starts, and the ring the UI pass is handed.
#include <gtest/gtest.h>

#include "UiWorld.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/UIFocus.h"

namespace busline::test {
namespace {

// A button centred on (x, y) in reference pixels (1920x1080, so screen pixels too), 200 x 100.
std::string Btn(const std::string& name, int x, int y, const std::string& extra = "",
                const std::string& button = "") {
  // Both optional parts are pasted into the JSON as they are: `extra` comes before "components"
  // and must end with a comma, while `button` follows the Button's type and must begin with one.
  return R"({"id": ")" + name + R"(", "name": ")" + name + R"(", )" + extra +
         R"("components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0],
          "anchoredPosition": [)" +
         std::to_string(x) + ", " + std::to_string(y) + R"(], "sizeDelta": [200, 100]},
          {"type": "Image"}, {"type": "Button")" +
         button + "}]}";
}

// Six buttons that take the focus:      and five that never do:
//   A (300,800) B (700,800) C (1100,800)   I (300,600) not interactable  K (700,600) disabled
//   D (300,400) E (700,400) F (1500,500)   G (1100,400) inactive   H (1500,800) alpha 0
//                                          J (300,100) under a panel that takes touches
std::string Layout() {
  // The order of siblings matters: the panel comes after J, so it lies on top. It spans 100 to 500
  // by 25 to 175 and covers the whole of J, 200 to 400 by 50 to 150. Fade stretches over the
  // canvas, so H's position is still measured from the same corner.
  return R"([{"id": "c", "name": "C", "components": [{"type": "Canvas"}], "children": [)" +
         Btn("A", 300, 800) + "," + Btn("B", 700, 800) + "," + Btn("C", 1100, 800) + "," +
         Btn("D", 300, 400) + "," + Btn("E", 700, 400) + "," + Btn("F", 1500, 500) + "," +
         Btn("I", 300, 600, "", R"(, "interactable": false)") + "," +
         Btn("K", 700, 600, "", R"(, "enabled": false)") + "," +
         Btn("G", 1100, 400, R"("active": false, )") + "," +
         R"({"id": "fade", "name": "Fade", "components": [{"type": "RectTransform",
            "anchorMin": [0, 0], "anchorMax": [1, 1]}, {"type": "CanvasGroup", "alpha": 0}],
            "children": [)" +
         Btn("H", 1500, 800) + "]}," + Btn("J", 300, 100) + "," +
         R"({"id": "panel", "name": "Panel", "components": [{"type": "RectTransform",
            "anchorMin": [0, 0], "anchorMax": [0, 0], "anchoredPosition": [300, 100],
            "sizeDelta": [400, 150]}, {"type": "Image"}]}]}])";
}

struct MoveCase {
  const char* why;
  const char* from;  // focused before; "" for none
  FocusDirection direction;
  const char* to;
};

// Measured between centres, E to the right shows the weighting: C is 400 ahead and 400 aside,
// costing 400 + 2 * 400 = 1200, while F is 800 ahead and 100 aside, costing 1000, so F wins.
const MoveCase kMoves[] = {
    {"the next in the row", "A", FocusDirection::Right, "B"},
    {"back along the row", "B", FocusDirection::Left, "A"},
    {"down past a button that cannot click", "A", FocusDirection::Down, "D"},
    {"down past a disabled Button", "B", FocusDirection::Down, "E"},
    {"straight up rather than diagonally", "E", FocusDirection::Up, "B"},
    {"right past an inactive button, to one lower down", "E", FocusDirection::Right, "F"},
    {"right past a button faded out by its group", "C", FocusDirection::Right, "F"},
    {"down onto a button under a panel: none, the focus stays", "D", FocusDirection::Down, "D"},
    {"off the edge: the focus stays", "A", FocusDirection::Left, "A"},
    {"no focus yet: the first in reading order", "", FocusDirection::Down, "A"},
};

TEST(FocusTest, MovesGoToTheNearestPressableButtonInTheDirection) {
  for (const MoveCase& c : kMoves) {
    SCOPED_TRACE(c.why);
    // A new world for each case keeps the focus left by one move out of the next.
    UiWorld w;
    ASSERT_TRUE(w.Load(Layout())) << w.world.lastError();
    // An empty `from` starts with the null character, which selects no focus.
    w.ui.SetFocus(*c.from ? &w.Get<Button>(std::string("C/") + c.from) : nullptr);
    const Button* now = UIFocus::Move(w.ui, c.direction);
    // Move returns the button focused afterwards, whether or not it moved, so the cases that stay
    // put expect their own starting button. Null would make the next line crash, hence the ASSERT.
    ASSERT_TRUE(now);
    EXPECT_EQ(now->gameObject().name(), c.to);
  }
}

TEST(FocusTest, OnlyPressableButtonsAreCandidates) {
  UiWorld w;
  ASSERT_TRUE(w.Load(Layout())) << w.world.lastError();
  std::string names;
  for (const FocusCandidate& c : UIFocus::Candidates(w.ui))
    names += c.button->gameObject().name();
  // This pins the order as well as the members. It is the scene's order: sorted by height, F at
  // 500 would come before D and E at 400.
  EXPECT_EQ(names, "ABCDEF");
  w.ui.SetModalBlocker([] { return true; });
  EXPECT_TRUE(UIFocus::Candidates(w.ui).empty()) << "a full-screen ad takes every press";
}

// Sideways distance costs twice the distance ahead.
TEST(FocusTest, StraightAheadBeatsANearerButtonOffToTheSide) {
  // The buttons are null because only the rects matter here. Their centres are (100, 60) and (200,
  // 0). To the right the first costs 100 + 2 * 60 = 220 and the second 200, so the second wins
  // although the first is closer in a straight line.
  const std::vector<FocusCandidate> candidates = {{nullptr, {90, 50, 20, 20}},
                                                  {nullptr, {190, -10, 20, 20}}};
  const Rect from{-10, -10, 20, 20};  // centred on the origin
  EXPECT_EQ(UIFocus::Nearest(candidates, from, FocusDirection::Right), 1u);
  // Only the first lies above the origin; the second is level with it, so it is no candidate for
  // Up.
  EXPECT_EQ(UIFocus::Nearest(candidates, from, FocusDirection::Up), 0u);
  EXPECT_EQ(UIFocus::Nearest(candidates, from, FocusDirection::Left), std::nullopt);
}

TEST(FocusTest, AHiddenFocusMovesOnFromWhereItWasOrStartsAgain) {
  UiWorld w;
  ASSERT_TRUE(w.Load(Layout())) << w.world.lastError();
  w.ui.SetFocus(&w.Get<Button>("C/F"));
  w.Get("C/F").SetActive(false);  // its dialog closed
  // Pressable also changes state: finding the focus hidden, it returns null and moves the focus to
  // the first button, so the press that finds it hidden clicks nothing.
  EXPECT_EQ(UIFocus::Pressable(w.ui), nullptr) << "nothing to press: the focus starts again";
  EXPECT_EQ(w.ui.focus(), &w.Get<Button>("C/A"));

  w.ui.SetFocus(&w.Get<Button>("C/F"));
  // The hidden F still serves as the starting point, at (1500, 500). E and D are both 100 below
  // it, but E is 800 aside and D 1200, so E wins. Starting again would have given A.
  EXPECT_EQ(UIFocus::Move(w.ui, FocusDirection::Down), &w.Get<Button>("C/E"));
  w.ui.SetFocus(&w.Get<Button>("C/F"));
  // A visible focus would stay where it is at the edge; a hidden one cannot, so the move falls
  // back to the first button.
  EXPECT_EQ(UIFocus::Move(w.ui, FocusDirection::Right), &w.Get<Button>("C/A"))
      << "nothing right of a hidden focus: the first button";
}

TEST(FocusTest, TheRingIsDrawnLastAroundTheFocusWhileItShows) {
  UiWorld w;
  ASSERT_TRUE(w.Load(Layout())) << w.world.lastError();
  // Each drawable overwrites the one before, so this returns whatever is drawn last, on top of the
  // rest.
  auto last = [&] {
    UiDrawable out;
    w.ui.ForEachDrawable([&](const UiDrawable& d) { out = d; });
    return out;
  };
  EXPECT_FALSE(last().focusRing);
  w.ui.SetFocus(&w.Get<Button>("C/B"));
  const UiDrawable ring = last();
  EXPECT_TRUE(ring.focusRing);
  EXPECT_EQ(ring.image, nullptr);
  // B is centred on (700, 800) and measures 200 x 100, so its lower-left corner is (600, 750).
  EXPECT_EQ(ring.rect, (Rect{600, 750, 200, 100}));
  w.Get("C/B").SetActive(false);
  EXPECT_FALSE(last().focusRing);
  EXPECT_EQ(w.ui.FocusRect(), std::nullopt);
  // J is active and can be given the focus, yet it gets no ring while the panel covers it.
  w.ui.SetFocus(&w.Get<Button>("C/J"));
  EXPECT_FALSE(last().focusRing) << "not over the panel that covers it";
}

TEST(FocusTest, ControlsAreFoundByWhatTheSceneBindsToThem) {
  UiWorld w;
  // Each control names a Probe operation in a binding, and the lookups below go by that operation,
  // not by the object's name.
  ASSERT_TRUE(w.Load(R"([{"id": "c", "name": "C", "components": [{"type": "Canvas"}],
    "children": [
      {"id": "view", "name": "View", "components": [{"type": "RectTransform",
         "sizeDelta": [100, 100]}, {"type": "Image"},
         {"type": "Button", "onClick": [{"target": {"ref": "view"}, "component": "Probe",
                                         "operation": "Clicked"}]},
         {"type": "Probe"}]},
      {"id": "boost", "name": "Boost", "active": false, "components": [
         {"type": "RectTransform", "anchoredPosition": [300, 0], "sizeDelta": [100, 100]},
         {"type": "Image"},
         {"type": "EventTrigger", "onPointerDown": [{"target": {"ref": "boost"},
            "component": "Probe", "operation": "Down"}]},
         {"type": "Probe"}]}]}])"))
      << w.world.lastError();
  EXPECT_EQ(UIFocus::FindButtonBoundTo(w.ui, "Clicked"), &w.Get<Button>("C/View"));
  // "Down" is bound, but on an EventTrigger, which the button lookup must not return.
  EXPECT_EQ(UIFocus::FindButtonBoundTo(w.ui, "Down"), nullptr);
  EXPECT_EQ(UIFocus::FindTriggerBoundTo(w.ui, "Down"), nullptr) << "hidden: nothing to hold";
  // Only the active flag changes, so the null before it came from the control being hidden and not
  // from a binding that failed to match.
  w.Get("C/Boost").SetActive(true);
  EXPECT_EQ(UIFocus::FindTriggerBoundTo(w.ui, "Down"), &w.Get<EventTrigger>("C/Boost"));
}

}  // namespace
}  // namespace busline::test
