/*
 * Tests a level's rules (countdown, win, loss, pause, stored layout and the ways out) on a small
 * scene built from text. The fixture writes that scene under several level names, loads Level3 and
 * steps once; most tests then confirm the opening dialog and step frames or call a button's
 * handler directly. Results are read from active objects, label text, the time scale and the
 * stored preferences. Preferences a level reads at its start must be set before Open, and game
 * state held in static members carries over from scene to scene.
 */
#include <gtest/gtest.h>

#include "TestWorld.h"
#include "ads/AdsTypes.h"
#include "level/GameCompleteScript.h"
#include "level/GameFailScript.h"
#include "level/GameplayScript.h"
#include "level/LevelTypes.h"
#include "level/PauseMenuScript.h"
#include "objectives/ObjectiveDialogScript.h"
#include "objectives/ObjectiveFreeMode.h"
#include "objectives/ObjectiveTypes.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/AudioTypes.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/store/Prefs.h"
#include "platform/store/Store.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTypes.h"
#include "platform/vehicles/VehicleTypes.h"
#include "state/StateTypes.h"

namespace busline::test {
namespace {

// The scene text names its components by type, so the modules behind those names are registered
// before any scene is loaded.
void RegisterGame(TypeRegistry& r) {
  RegisterUiTypes(r);
  RegisterAudioTypes(r);
  RegisterStateTypes(r);
  RegisterAdsTypes(r);
  RegisterPhysicsTypes(r);
  RegisterVehicleTypes(r);
  RegisterLevelTypes(r);
  RegisterObjectiveTypes(r);
}

// A level as small as the controller allows: three steering controls and a pause button, the
// two dialogs, the pause dialog with its ticks, the sound objects and a timed or untimed dialog.
std::string LevelScene(float levelTime, bool timed) {
  // Both dialogs sit on the same object and offer the same OK handler. The difference the tests
  // rely on is that the timed one starts the countdown.
  const char* dialog = timed ? "ObjectiveDialogScript" : "ObjectiveFreeMode";
  // The text is cut in two places to insert the level time and the dialog type. std::to_string
  // writes 30 as 30.000000, which is still a valid JSON number. The nitro button starts inactive,
  // so a test that finds it active knows the controller switched it on.
  return std::string(R"({"objects": [
    {"id": "manager", "components": [{"type": "GameplayScript",
      "GameButtons": [{"ref": "wheel"}, {"ref": "hub"}, {"ref": "arrows"}, {"ref": "pause"}],
      "TimeText": {"ref": "time"}, "LevelTime": )") +
         std::to_string(levelTime) + R"(,
      "GameCompleteDialog": {"ref": "complete"}, "GameFailDialog": {"ref": "fail"},
      "RewardText": {"ref": "reward"}, "completeText": {"ref": "completeText"},
      "pausedialouge": {"ref": "pauseDialog"}, "nitrobutton": {"ref": "nitro"},
      "resetbutton": null, "nitrobuttonsound": null}]},
    {"id": "pauseMenu", "components": [{"type": "PauseMenuScript",
      "PauseDialog": {"ref": "pauseDialog"}, "buttonsTick": {"ref": "buttonsTick"},
      "steeringTick": {"ref": "steeringTick"}, "LeftButton": {"ref": "left"},
      "RightButton": {"ref": "right"}, "Steering": {"ref": "wheel"}}]},
    {"id": "objective", "components": [{"type": ")" +
         dialog + R"(", "ObjectiveDialog": {"ref": "dialog"}}]},
    {"id": "wheel"}, {"id": "hub"}, {"id": "arrows", "children": [{"id": "left"}, {"id": "right"}]},
    {"id": "pause"}, {"id": "nitro", "active": false}, {"id": "nitrobar"},
    {"id": "time", "components": [{"type": "Text", "text": "--"}]},
    {"id": "dialog"},
    {"id": "complete", "active": false, "components": [{"type": "GameCompleteScript"}],
     "children": [{"id": "reward", "components": [{"type": "Text"}]}, {"id": "completeText"}]},
    {"id": "fail", "active": false, "components": [{"type": "GameFailScript"}]},
    {"id": "pauseDialog", "active": false, "children": [{"id": "buttonsTick"},
      {"id": "steeringTick", "active": false}]},
    {"id": "GPSound", "components": [{"type": "AudioSource", "clip": "music_gameplay", "loop": true,
                                      "playOnAwake": true}]},
    {"id": "LevelCompleteSound", "components": [{"type": "AudioSource", "clip": "level_complete"}]},
    {"id": "LevelFailsound", "components": [{"type": "AudioSource", "clip": "level_fail"}]},
    {"id": "buttonclick", "components": [{"type": "AudioSource", "clip": "click"}]}]})";
}

// Gives each test its own world and short helpers around it. Open must come first, because the
// other helpers use objects that exist once the scene is loaded.
class LevelTest : public ::testing::Test {
 protected:
  // The pause flag is static, so a test that ends while paused would otherwise pass its state on
  // to the next one.
  void SetUp() override { PauseMenuScript::isGamePaused = false; }

  void Open(float levelTime, bool timed = true) {
    // Level3 is the scene loaded, and Level4 is where its Next button leads. Level16 exists so
    // that going home after level 15 is shown to be a decision and not the result of a missing
    // scene.
    for (int n : {3, 4, 16})
      world.WriteScene("Level" + std::to_string(n), LevelScene(levelTime, timed));
    world.WriteScene("MainMenu", R"({"objects": []})");
    ASSERT_TRUE(world.Load("Level3")) << world.lastError();
    // One frame lets the scripts start, so tests see the level as it waits for the dialog.
    world.Step();
  }
  GameplayScript& controller() { return *GameplayScript::instance.Peek(); }
  // Parents count here: an object that is on itself but sits under a hidden one is reported as
  // inactive.
  bool Active(const char* id) { return world.Find(id)->activeInHierarchy(); }
  std::string TimeText() { return world.Find("time")->GetComponent<Text>()->text; }
  void Ok() {
    GameObject* o = world.Find("objective");
    // The scene has one of the two dialogs, so just one of these lookups finds a component and the
    // other is skipped.
    if (auto* timed = o->GetComponent<ObjectiveDialogScript>()) timed->OkButtonClicked();
    if (auto* free = o->GetComponent<ObjectiveFreeMode>()) free->OkButtonClicked();
  }

  TestWorld world{RegisterGame};
  AudioSystem& audio = world.systems().audio();
};

// Fractions are dropped, not rounded: 9.9 shows 9 seconds and 125.4 gives 2 minutes and 5 seconds.
// Seconds are padded to two digits and minutes are not. A time slightly below zero still reads "0
// : 00".
TEST(ToMinuteSeconds, ShowsWholeSecondsWithTheSeparator) {
  const std::pair<float, const char*> cases[] = {{125.4f, "2 : 05"}, {600, "10 : 00"},
                                                 {9.9f, "0 : 09"},   {61, "1 : 01"},
                                                 {75, "1 : 15"},     {-0.3f, "0 : 00"}};
  for (auto [time, text] : cases)
    EXPECT_EQ(GameplayScript::ToMinuteSeconds(time), text) << time;
}

TEST_F(LevelTest, TheStartHidesTheControlsAndWaitsForTheDialog) {
  // Stored before Open, since the mode is what makes the nitro button appear when the level
  // starts.
  Prefs::SetInt("SelectedMode", 2);
  Open(30);
  EXPECT_FALSE(GameplayScript::isGameStarted);
  for (const char* id : {"wheel", "hub", "arrows", "pause"})
    EXPECT_FALSE(Active(id)) << id;
  EXPECT_TRUE(Active("nitro"));
  // A full second passes without OK, and neither the label nor the remaining time may change.
  world.Step(60);
  EXPECT_EQ(TimeText(), "--");
  EXPECT_FLOAT_EQ(controller().remainingTime(), 30);
}

TEST_F(LevelTest, OkStartsTheCountdownAndShowsTheWheelLayoutWhenNoneIsStored) {
  Open(30);
  Ok();
  EXPECT_TRUE(GameplayScript::isGameStarted);
  EXPECT_TRUE(Active("wheel"));
  EXPECT_TRUE(Active("hub"));
  EXPECT_FALSE(Active("arrows"));  // "Controls" absent counts as the steering wheel
  EXPECT_FALSE(Active("dialog"));
  // 61 frames leave 30 - 61/60 = 28.98 seconds, shown as 28. Stopping at 60 frames would put the
  // time right on the border between 28 and 29.
  world.Step(61);
  EXPECT_EQ(TimeText(), "0 : 28");
}

TEST_F(LevelTest, RunningOutOfTimeLosesTheLevelAndFreezesTime) {
  Open(1);
  Ok();
  // Two frames more than the one second of level time, so rounding in the summed frame times
  // cannot delay the loss past the check.
  world.Step(62);
  EXPECT_TRUE(GameplayScript::isGameComplete);
  EXPECT_TRUE(Active("fail"));
  EXPECT_EQ(Time::timeScale(), 0.0f);
  EXPECT_FALSE(world.Find("GPSound")->GetComponent<AudioSource>()->isPlaying());
  EXPECT_TRUE(world.Find("LevelFailsound")->GetComponent<AudioSource>()->isPlaying());
}

TEST_F(LevelTest, ALevelTimeOfZeroIsLostOnTheFirstFrameAfterOk) {
  Open(0);
  Ok();
  world.Step();
  EXPECT_TRUE(Active("fail"));
}

// Three seconds pass in a level of one second. The game counts as started, yet the label keeps its
// text and no loss follows.
TEST_F(LevelTest, TheUntimedDialogNeverStartsTheCountdown) {
  Open(1, false);
  Ok();
  world.Step(180);
  EXPECT_TRUE(GameplayScript::isGameStarted);
  EXPECT_EQ(TimeText(), "--");
  EXPECT_FALSE(Active("fail"));
}

TEST_F(LevelTest, TimeOutWhilePausedWaitsForThePauseToEnd) {
  Open(0.5f);
  Ok();
  // Sets just the flag, without the pause dialog, so the flag alone has to hold back the loss. The
  // 60 frames are twice the level time.
  PauseMenuScript::isGamePaused = true;
  world.Step(60);
  EXPECT_FALSE(GameplayScript::isGameComplete);
  PauseMenuScript::isGamePaused = false;
  // 31 frames cover the half second of level time in full, so the loss is due by now even if no
  // time was counted during the pause.
  world.Step(31);
  EXPECT_TRUE(Active("fail"));
}

// The reward is 100 for each level number, added to the cash held: 500 + 300 = 800. Winning level
// 3 of 3 raises the total to 4, while winning level 2 of 5 pays 200 and leaves the total at 5.
// Level3 is the scene in both cases, so the payment follows the stored CurrentLevel and not the
// scene's name.
TEST_F(LevelTest, WinningPaysAndUnlocksOnlyFromTheHighestLevel) {
  struct Case {
    int current, total, cash;
    const char* reward;
    int cashAfter, totalAfter;
  };
  for (Case c : {Case{3, 3, 500, "300", 800, 4}, Case{2, 5, 0, "200", 200, 5}}) {
    SCOPED_TRACE(c.current);
    Prefs::SetInt("CurrentLevel", c.current);
    Prefs::SetInt("totalLevels", c.total);
    Prefs::SetInt("UserCash", c.cash);
    Open(60);
    Ok();
    controller().ShowGameComplete();
    EXPECT_EQ(world.Find("complete/reward")->GetComponent<Text>()->text, c.reward);
    EXPECT_EQ(Prefs::GetInt("UserCash", -1), c.cashAfter);
    EXPECT_EQ(Prefs::GetInt("totalLevels", -1), c.totalAfter);
    EXPECT_TRUE(Active("complete"));
    EXPECT_FALSE(world.Find("complete/completeText")->activeSelf());
    // Unlike a loss, a win leaves time running.
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_TRUE(world.Find("LevelCompleteSound")->GetComponent<AudioSource>()->isPlaying());
  }
}

TEST_F(LevelTest, AfterAWinTheLabelCountsDownWithoutALoss) {
  Open(1);
  Ok();
  controller().ShowGameComplete();
  // Twice the level time passes after the win. The label may run down to zero, but reaching it
  // must not open the fail dialog over the complete dialog.
  world.Step(120);
  EXPECT_EQ(TimeText(), "0 : 00");
  EXPECT_FALSE(Active("fail"));
}

TEST_F(LevelTest, TheControllersPauseMutesUntilResumeRestoresTheStoredLayout) {
  Open(60);
  Ok();
  // Changed after OK has already shown the wheel layout, so the resume has to read the stored
  // value again to bring up the arrows.
  Prefs::SetInt("Controls", 1);
  controller().pausebuttonclicked();
  EXPECT_EQ(AudioListener::volume(), 0.0f);
  EXPECT_EQ(Time::timeScale(), 0.0f);
  EXPECT_TRUE(Active("pauseDialog"));
  EXPECT_FALSE(Active("pause"));
  // The pause came from the controller and the resume goes through the pause menu, so each has to
  // undo or accept what the other one set: volume, time scale, dialog and layout.
  world.Find("pauseMenu")->GetComponent<PauseMenuScript>()->ResumeButtonClicked();
  EXPECT_EQ(AudioListener::volume(), 1.0f);
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_FALSE(Active("pauseDialog"));
  EXPECT_TRUE(Active("arrows"));
  EXPECT_FALSE(Active("wheel"));
  EXPECT_FALSE(Active("hub"));
}

// OK is not pressed and the pause dialog stays closed, so the controls and ticks have hidden
// parents or are hidden themselves. The checks therefore read each object's own switch, not its
// visibility.
TEST_F(LevelTest, TheOptionsStoreTheLayoutAndMoveTheTicks) {
  Open(60);
  auto& pause = *world.Find("pauseMenu")->GetComponent<PauseMenuScript>();
  EXPECT_TRUE(world.Find("pauseDialog/buttonsTick")->activeSelf());  // as the scene set them
  EXPECT_FALSE(world.Find("pauseDialog/steeringTick")->activeSelf());
  pause.SteeringOptionClicked();
  EXPECT_EQ(Prefs::GetInt("Controls", 0), 2);
  EXPECT_TRUE(world.Find("pauseDialog/steeringTick")->activeSelf());
  EXPECT_FALSE(world.Find("arrows/left")->activeSelf());
  pause.ButtonsOptionClicked();
  EXPECT_EQ(Prefs::GetInt("Controls", 0), 1);
  EXPECT_TRUE(world.Find("arrows/left")->activeSelf());
  EXPECT_FALSE(world.Find("wheel")->activeSelf());
}

TEST_F(LevelTest, NextGoesToTheFollowingLevelOrHomeAfterTheLast) {
  // The stored number rises in both cases, so after level 15 it holds 16 although the game goes to
  // the main menu.
  for (auto [current, scene] : {std::pair{3, "Level4"}, std::pair{15, "MainMenu"}}) {
    Prefs::SetInt("CurrentLevel", current);
    Open(60);
    world.Find("complete")->GetComponent<GameCompleteScript>()->NextButtonClicked();
    // The scene is switched during a step, so the new name can be read only after one.
    world.Step();
    EXPECT_EQ(world.engine().activeScene()->name(), scene);
    EXPECT_EQ(Prefs::GetInt("CurrentLevel", 0), current + 1);
  }
}

TEST_F(LevelTest, RestartAfterALossReloadsTheSameSceneAtNormalTime) {
  Open(0);
  Ok();
  world.Step();
  // Makes sure time really is frozen before the restart, otherwise the normal time scale expected
  // below would prove nothing.
  ASSERT_EQ(Time::timeScale(), 0.0f);
  world.Find("fail")->GetComponent<GameFailScript>()->RestartButtonClicked();
  world.Step(2);
  EXPECT_EQ(world.engine().activeScene()->name(), "Level3");
  EXPECT_EQ(Time::timeScale(), 1.0f);
  // The flag is static, so loading the scene again has to clear it. Without that the new attempt
  // would begin as a finished game.
  EXPECT_FALSE(GameplayScript::isGameComplete);
  EXPECT_FALSE(Active("fail"));
}

TEST_F(LevelTest, HomeFromThePauseWithNoInterstitialLoadedStillLeaves) {
  Open(60);
  auto& pause = *world.Find("pauseMenu")->GetComponent<PauseMenuScript>();
  pause.PauseButtonClicked();
  EXPECT_TRUE(PauseMenuScript::isGamePaused);
  // Leaving must undo the pause as well: the flag and the time scale outlive the scene, and the
  // menu would otherwise open frozen.
  pause.HomeButtonClicked();
  world.Step();
  EXPECT_EQ(world.engine().activeScene()->name(), "MainMenu");
  EXPECT_FALSE(PauseMenuScript::isGamePaused);
  EXPECT_EQ(Time::timeScale(), 1.0f);
}

}  // namespace
}  // namespace busline::test
