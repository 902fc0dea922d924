/*
 * Runs the menu screens between the main menu and the driving scenes: each test opens a small JSON
 * scene, calls the handler a button would call, then steps frames and checks what was stored,
 * shown, logged or loaded next. Results pass from screen to screen through stored numbers such as
 * "SelectedMode" and "CurrentLevel", and in one case through the static
 * GameConstants::enviormentNo. Screens with a loading panel load over several frames, so those
 * tests count frames; the plain loads are done after one step. Tests that loop over cases reset
 * whatever outlives a scene before opening it again.
 */
#include <functional>

#include "FrontendWorld.h"
#include "frontend/EnvironmentHandler.h"
#include "frontend/LevelManagerScript.h"
#include "frontend/LevelSelectionScript.h"
#include "frontend/LevelSelectionScriptScroll.h"
#include "frontend/ModeSelectionScript.h"
#include "frontend/ScrollList.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"

namespace busline::test {
namespace {

constexpr int kButtons = 15;

// The slider's 7 is a marker: a reading of 7 means nobody has written to the slider yet, while 0
// means a load routine has begun.
const std::string kLoadingObject = R"(
  {"id": "loading", "active": false, "children": [{"id": "slider",
    "components": [{"type": "Slider", "minValue": 0, "maxValue": 100, "value": 7}]}]})";

// Must stay below kLoadingObject: both strings are built at run time in order of definition, so
// the other order would read an unbuilt string.
const std::string kModeObjects = std::string(kClickObject) + ", " + kLoadingObject + R"(,
  {"id": "mode", "components": [{"type": "ModeSelectionScript", "Loading": {"ref": "loading"},
    "slider": {"ref": "slider"}}]})";

// Fifteen buttons, each with its lock marker first and a label after it.
std::string LevelObjects() {
  // For i = 1 this adds the button "b1" with children "b1lock" and "b1label". Each button text
  // begins with a comma because it follows the loading object, whereas the reference list needs
  // one only between entries.
  std::string buttons, refs;
  for (int i = 0; i < kButtons; ++i) {
    const std::string id = "b" + std::to_string(i);
    buttons += R"(, {"id": ")" + id + R"(", "children": [{"id": ")" + id +
               R"(lock", "name": "lock"}, {"id": ")" + id + R"(label", "name": "label"}]})";
    refs += std::string(i ? ", " : "") + R"({"ref": ")" + id + R"("})";
  }
  // The "totalLevels": 1 given here is what the script keeps when the store holds no total.
  return std::string(kClickObject) + ", " + kLoadingObject + buttons + R"(,
    {"id": "lockdialog", "active": false},
    {"id": "levels", "components": [{"type": "LevelSelectionScript", "LevelsBtns": [)" +
         refs + R"(], "Loading": {"ref": "loading"}, "slider": {"ref": "slider"},
      "lockdialog": {"ref": "lockdialog"}, "totalLevels": 1}]})";
}

class SelectionTest : public FrontendTest {
 protected:
  void OpenLevels() { Open("LevelSelection", LevelObjects(), {"BusSelection", "ModeSelection"}); }
  LevelSelectionScript& levels() { return Get<LevelSelectionScript>("levels"); }
  // How many buttons, from the first, have lost their lock marker; -1 when a locked button
  // comes before an unlocked one.
  int Unlocked() {
    // Here n is both the count so far and the index the next unlocked button must have. With
    // buttons 0, 1 and 3 unlocked, n is 2 when i reaches 3, so the result is -1.
    int n = 0;
    for (int i = 0; i < kButtons; ++i) {
      // Reads the marker's own flag, so an inactive parent could not pass for a removed lock.
      const bool unlocked = !world.Find("b" + std::to_string(i) + "/lock")->activeSelf();
      if (unlocked && n < i) return -1;
      n += unlocked;
    }
    return n;
  }
  // Runs frames until the scene changes, at most `frames`; the frames it took.
  int FramesUntilSwitch(int frames) {
    // Scenes are told apart by name, so loading the same scene again would not count as a switch.
    const std::string from = Scene();
    for (int i = 1; i <= frames; ++i) {
      world.Step();
      if (Scene() != from) return i;
    }
    return -1;
  }
};

TEST_F(SelectionTest, EachModeStoresItsNumberAndLoadsItsSceneAtOnceBehindThePanel) {
  const struct {
    const char* operation;
    int mode;
    const char* next;
  } cases[] = {{"cityStuntMode", 1, "BusSelection"}, {"StuntMode", 2, "LevelSelection"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.operation);
    Open("ModeSelection", kModeObjects, {"BusSelection", "LevelSelection"});
    // The method is called by its name, which lets the table hold the operations as plain strings.
    world.Find("mode")->SendMessage(c.operation);
    EXPECT_EQ(Stored("SelectedMode"), c.mode);
    EXPECT_TRUE(Active("loading"));
    EXPECT_TRUE(click().isPlaying());
    // The scene set 7, so 0 before any step shows that the routine already ran inside the call.
    EXPECT_EQ(Get<Slider>("loading/slider").value(), 0.0f)
        << "the routine shows the progress at once";
    EXPECT_EQ(FramesUntilSwitch(10), 2) << "the load starts at once and takes two frames";
    EXPECT_EQ(Scene(), c.next);
  }
}

TEST_F(SelectionTest, TheSliderFollowsTheLoadFrameByFrame) {
  Open("ModeSelection", kModeObjects);
  // 512 objects: four frames of loading, ending at progress 0.9 x 1/4, 2/4, 3/4, then the switch.
  std::string objects = kClickObject;
  // These 511 fillers and the click object make up the 512.
  for (int i = 0; i < 511; ++i)
    objects += R"(, {"name": "filler"})";
  Write("BusSelection", R"({"objects": [)" + objects + "]}");
  // The expected values below hold only for a four-frame load, so the test stops here if the frame
  // count for 512 objects changes.
  ASSERT_EQ(SceneManager::AsyncFrames(512), 4);
  world.Find("mode")->SendMessage("cityStuntMode");
  // At the request, then in each frame: the progress as the last frame's end left it, x 100.
  const float shown[] = {0, 0, 22.5f, 45};
  for (int frame = 0; frame < 4; ++frame) {
    SCOPED_TRACE(frame);
    EXPECT_EQ(Scene(), "ModeSelection");
    EXPECT_FLOAT_EQ(Get<Slider>("loading/slider").value(), shown[frame]);
    world.Step();
  }
  EXPECT_EQ(Scene(), "BusSelection");
}

TEST_F(SelectionTest, ModeSelectionBackGoesToTheMainMenu) {
  Open("ModeSelection", kModeObjects, {"MainMenu"});
  Get<ModeSelectionScript>("mode").backbuttonclicked();
  EXPECT_TRUE(click().isPlaying());
  world.Step();
  EXPECT_EQ(Scene(), "MainMenu");
}

TEST_F(SelectionTest, TheStoredTotalUnlocksThatManyButtonsAndBecomesTheCurrentLevel) {
  // The last row shows that the current level is not limited to the number of buttons: a total of
  // 16 unlocks 15 and still stores 16.
  const struct {
    const char* why;
    int total;  // stored "totalLevels"; 0 for none stored
    int unlocked;
    int current;  // stored "CurrentLevel" after the start
  } cases[] = {{"fresh store", 0, 1, 1},
               {"three unlocked", 3, 3, 3},
               {"all fifteen", 15, 15, 15},
               {"after the last level: more than the buttons", 16, 15, 16}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    // Without this the total and current level of the previous case would carry over.
    FreshStore();
    // A 0 writes nothing, so the first row tests a missing key and not a stored zero.
    if (c.total) Prefs::SetInt("totalLevels", c.total);
    // Stopped on purpose before opening, so that the 1 read below can only come from the scene's
    // start.
    Time::setTimeScale(0);
    OpenLevels();
    EXPECT_EQ(Unlocked(), c.unlocked);
    EXPECT_EQ(Stored("CurrentLevel"), c.current);
    EXPECT_EQ(levels().totalLevels, c.total ? c.total : 1);
    EXPECT_EQ(Time::timeScale(), 1.0f);
  }
}

TEST_F(SelectionTest, ALockedLevelOnlyLogsAndShowsTheLockDialog) {
  const struct {
    const char* why;
    int total;  // stored "totalLevels"; 0 for none stored
    // Counted from 0, so index 3 is the fourth level and, with three unlocked, the first locked
    // one.
    int level;  // the index pressed
  } cases[] = {{"fresh store, second button", 0, 1},
               {"three unlocked, fourth button", 3, 3},
               {"three unlocked, last button", 3, 14}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    FreshStore();
    if (c.total) Prefs::SetInt("totalLevels", c.total);
    OpenLevels();
    // Starting the scene has already written this key, so the press is compared with that value
    // and not with an empty store.
    const int current = Stored("CurrentLevel");
    const size_t from = world.log().size();
    levels().LevelButtonClicked(c.level);
    EXPECT_EQ(world.LogFrom(from), "Level Is Locked");
    EXPECT_TRUE(Active("lockdialog"));
    EXPECT_FALSE(click().isPlaying());
    EXPECT_FALSE(Active("loading"));
    EXPECT_EQ(Stored("CurrentLevel"), current);
    // At 60 frames a second this is 3 s, one second past the delay after which an unlocked level
    // would start loading.
    world.Step(180);
    EXPECT_EQ(Scene(), "LevelSelection");
  }
}

TEST_F(SelectionTest, AnUnlockedLevelIsStoredAndTheGarageLoadsTwoSecondsLater) {
  Prefs::SetInt("totalLevels", 3);
  OpenLevels();  // frame 0, at 0 s
  const size_t from = world.log().size();
  // Index 2 is level 3, the last one unlocked, so this also tests the upper edge; the stored
  // number is the index plus one.
  levels().LevelButtonClicked(2);
  EXPECT_EQ(Stored("CurrentLevel"), 3);
  EXPECT_EQ(world.LogFrom(from), "Currentr Level is 3");
  EXPECT_TRUE(click().isPlaying());
  EXPECT_TRUE(Active("loading"));
  world.Step(119);  // frames 1..119: up to 1.983 s
  EXPECT_EQ(Scene(), "LevelSelection");
  EXPECT_EQ(Get<Slider>("loading/slider").value(), 7.0f) << "the scene's value during the delay";
  world.Step();  // frame 120, at 2 s: the load begins
  EXPECT_EQ(Get<Slider>("loading/slider").value(), 0.0f);
  // The load needs two frames and frame 120 was its first, hence 1 here where the mode screen
  // needs 2.
  EXPECT_EQ(FramesUntilSwitch(10), 1) << "frame 121 ends the load's second frame";
  EXPECT_EQ(Scene(), "BusSelection");
}

TEST_F(SelectionTest, BackThenStuntModeKeepsTheLevelWrittenWhenLevelSelectionStarted) {
  Prefs::SetInt("totalLevels", 5);
  OpenLevels();
  levels().BackButtonClicked();
  EXPECT_TRUE(click().isPlaying());
  world.Step();
  ASSERT_EQ(Scene(), "ModeSelection");
  // Opened again with the full mode objects, because OpenLevels supplies "ModeSelection" by name
  // only and the next line needs the "mode" object.
  Open("ModeSelection", kModeObjects, {"BusSelection"});
  Get<ModeSelectionScript>("mode").cityStuntMode();
  EXPECT_EQ(Stored("CurrentLevel"), 5);
  EXPECT_EQ(Stored("SelectedMode"), 1);
}

TEST_F(SelectionTest, EachEnableOfLevelSelectionShowsTheSecondaryInterstitial) {
  Open("LevelSelection", std::string(kAdsObject) + ", " + LevelObjects());
  // Counts over the whole request list each time, so the figures add up: 1 after opening, 2 after
  // the second enable.
  auto shows = [this] {
    size_t n = 0;
    for (const SecondaryRequestRecord& r : ads.secondary().requests())
      n += r.action == SecondaryRequestRecord::Action::Show &&
           r.type == SecondaryAdType::Interstitial && r.location == "Default";
    return n;
  };
  EXPECT_EQ(shows(), 1u);
  // Switching the object off and on gives a second enable without a scene load.
  world.Find("levels")->SetActive(false);
  world.Find("levels")->SetActive(true);
  EXPECT_EQ(shows(), 2u);
}

TEST_F(SelectionTest, TheLevelScreensSmallOperations) {
  OpenLevels();
  const size_t from = world.log().size();
  levels().ShowKestrelAd();
  EXPECT_EQ(world.LogFrom(from), "KS Called");
  levels().showAd();
  levels().SelectButtonClicked();
  EXPECT_TRUE(click().isPlaying());
  // Read from the same mark as before, so an unchanged text means the two calls since then logged
  // nothing.
  EXPECT_EQ(world.LogFrom(from), "KS Called");
  EXPECT_FALSE(Active("loading"));
}

TEST_F(SelectionTest, TheScrollListStoresTheLevelShowsTheLoadingPictureAndGoesOn) {
  Time::setTimeScale(0);
  Open("Levels", std::string(kClickObject) + R"(,
    {"id": "list", "components": [{"type": "LevelSelectionScriptScroll"}]},
    {"id": "manager", "components": [{"type": "LevelManagerScript", "LevelParent": null}]},
    {"id": "Levels"},
    {"id": "Loading", "components": [{"type": "Image", "enabled": false}]})",
       {"Environment Selection", "MainMenu"});
  EXPECT_EQ(Time::timeScale(), 1.0f);
  // The scene gives LevelParent as null, so the manager has to find "Levels" by itself during
  // start.
  EXPECT_EQ(Get<LevelManagerScript>("manager").LevelParent.Peek(), world.Find("Levels"));
  Get<LevelSelectionScriptScroll>("list").LevelButtonClicked(4);
  EXPECT_EQ(Stored("CurrentLevel"), 5);
  EXPECT_TRUE(Get<Image>("Loading").enabled());
  EXPECT_TRUE(click().isPlaying());
  world.Step();
  EXPECT_EQ(Scene(), "Environment Selection");
}

TEST_F(SelectionTest, TheScrollListsBackGoesToTheMainMenu) {
  Open("Levels",
       std::string(kClickObject) +
           R"(, {"id": "list", "components": [{"type": "LevelSelectionScriptScroll"}]})",
       {"MainMenu"});
  Get<LevelSelectionScriptScroll>("list").BackButtonClicked();
  EXPECT_TRUE(click().isPlaying());
  world.Step();
  EXPECT_EQ(Scene(), "MainMenu");
}

TEST_F(SelectionTest, TheEnvironmentButtonsLoadWithoutASound) {
  const struct {
    const char* why;
    // Held as callables because the rows differ in method and argument.
    std::function<void(EnvironmentHandler&)> call;
    int environment;
    const char* next;
  } cases[] = {
      {"environment 2", [](EnvironmentHandler& h) { h.EnvironmentButtonClicked(2); }, 2,
       "BusSelection"},
      {"environment 3", [](EnvironmentHandler& h) { h.EnvironmentButtonClicked(3); }, 3,
       "BusSelection"},
      {"back", [](EnvironmentHandler& h) { h.BackButtonClicked(); }, 1, "MainMenu"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    // This static outlives scene loads. Resetting it to 1 also gives the "back" row its meaning: 1
    // afterwards means left alone.
    GameConstants::enviormentNo = 1;
    Open("Environment Selection",
         std::string(kClickObject) +
             R"(, {"id": "env", "components": [{"type": "EnvironmentHandler"}]})",
         {"BusSelection", "MainMenu"});
    c.call(Get<EnvironmentHandler>("env"));
    EXPECT_EQ(GameConstants::enviormentNo, c.environment);
    EXPECT_FALSE(click().isPlaying());
    world.Step();
    EXPECT_EQ(Scene(), c.next);
  }
}

TEST_F(SelectionTest, ADragMovesTheListWithinItsBounds) {
  const struct {
    const char* why;
    // For 960 x 540 the scale is 0.5, so a drag of -100 pixels moves the row -100 / 0.5 = -200,
    // from -100 to -300. In the second row -2900 - 500 = -3400 is held at minX, -3000.
    Vector2 screen;  // pixels; the canvas scale is min(w / 1920, h / 1080)
    float start, dragX, end;
  } cases[] = {{"within", {1920, 1080}, -100, -300, -400},
               {"clamped at the end", {1920, 1080}, -2900, -500, -3000},
               {"clamped at the start", {1920, 1080}, -100, 250, 0},
               {"half-size screen doubles the move", {960, 540}, -100, -100, -300}};
  Open("Levels", R"({"id": "list", "components": [{"type": "ScrollList",
      "content": {"ref": "row"}, "minX": -3000, "maxX": 0}]},
    {"id": "row", "components": [{"type": "RectTransform"}]})");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    ui.SetScreenSize(static_cast<int>(c.screen.x), static_cast<int>(c.screen.y));
    auto& row = Get<RectTransform>("row");
    row.anchoredPosition = {c.start, 20};
    PointerEventData drag;
    // The 40 upwards is there to be ignored: y must stay at the 20 set above.
    drag.delta = {c.dragX, 40};
    Get<ScrollList>("list").Scroll(drag);
    EXPECT_FLOAT_EQ(row.anchoredPosition.x, c.end);
    EXPECT_FLOAT_EQ(row.anchoredPosition.y, 20) << "only sideways";
  }
}

}  // namespace
}  // namespace busline::test
