/*
 * Plays short game runs of a scene with one ScreenShotScript and checks the image number, the
 * capture calls, the stored value and the log. GameRun ties the parts together: it opens the
 * store, loads the scene, steps one frame, and gives the world a capturer that appends to a list
 * instead of writing images. The fixture gives each test its own directory for the settings file,
 * so a second GameRun on that file sees what the first one left. Tests set a key first and then
 * step the world, since the script sees keys frame by frame.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "TestWorld.h"
#include "platform/services/ScreenCapture.h"
#include "platform/store/Prefs.h"
#include "platform/store/Store.h"
#include "state/ScreenShotScript.h"
#include "state/StateTypes.h"

namespace busline::test {
namespace {

// What the window's capturer was asked for, and in which frame.
struct Shot {
  std::string path;
  int scale;
  int64_t frame;
  // Compares path, scale and frame together, which lets whole lists of shots be checked with one
  // EXPECT_EQ.
  bool operator==(const Shot&) const = default;
};

// The number goes into the JSON unchecked, so values out of range reach the loader and are refused
// there.
std::string Scene(int resolutionX) {
  return R"({"objects": [{"id": "shot", "name": "ScreenShot", "components": [
      {"type": "ScreenShotScript", "resolutionX": )" +
         std::to_string(resolutionX) + "}]}]}";
}

// One run of the game: a store on the file `db`, the scene with the screenshot key, and a
// capturer that records its calls (none: headless).
struct GameRun {
  GameRun(const std::filesystem::path& db, bool window, int resolutionX = 1)
      : world(RegisterStateTypes, Platform(db, window ? &shots : nullptr)) {
    world.WriteScene("Menu", Scene(resolutionX));
    // Kept for the test to check: gtest's ASSERT macros cannot be used in a constructor, and some
    // tests expect the load to fail.
    loaded = world.Load("Menu");
    // This step is frame 0, so the first key press of a test falls in frame 1.
    world.Step();
  }
  // F down for one frame, up in the next.
  void TapF() {
    world.engine().input().Press(Key::F);
    world.Step();
    world.engine().input().Release(Key::F);
    world.Step();
  }
  // Counts entries equal to the whole line; a longer entry that merely contains it does not count.
  int LogCount(const std::string& line) const {
    return static_cast<int>(std::count(world.log().begin(), world.log().end(), line));
  }
  ScreenShotScript& script() { return *world.Find("ScreenShot")->GetComponent<ScreenShotScript>(); }

  std::vector<Shot> shots;  // declared before the world, whose capturer fills it
  TestWorld world;
  bool loaded = false;

 private:
  // Static because it runs in the initialiser of `world`, before that member exists. A null
  // `record` leaves the capturer unset, which is the headless case.
  static PlatformOptions Platform(const std::filesystem::path& db, std::vector<Shot>* record) {
    PlatformOptions options;
    options.store = Store::Open(db);
    options.screenshots = "shots";
    if (record) {
      // The pointer is captured by value, as the parameter is gone once this function returns. It
      // points into the GameRun, so a run must stay where it was built.
      options.capturer = [record](const std::string& p, int s) {
        record->push_back({p, s, Time::frameCount()});
        return true;
      };
    }
    return options;
  }
};

class ScreenShotScriptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep tests that run at the same time out of each other's
    // files.
    dir_ = std::filesystem::temp_directory_path() /
           ("busline-shots-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an interrupted process with the same id may have left; an old settings file
    // would spoil the fresh-store checks.
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::filesystem::path db() const { return dir_ / "settings.db"; }

  std::filesystem::path dir_;
};

TEST_F(ScreenShotScriptTest, NumberingGoesOnAcrossRuns) {
  {
    // The inner block ends the first run before the second opens the same file, as when the game
    // is closed and started again.
    GameRun first(db(), true, 3);
    ASSERT_TRUE(first.loaded) << first.world.lastError();
    EXPECT_EQ(first.script().imageName, 0) << "a fresh store";
    first.TapF();
    first.TapF();
    // Each tap takes two frames, down and up: after frame 0 the presses fall in frames 1 and 3.
    EXPECT_EQ(first.shots,
              (std::vector<Shot>{{"shots/Image1.png", 3, 1}, {"shots/Image2.png", 3, 3}}))
        << "captured at the end of the frame the key went down, enlarged by resolutionX";
    EXPECT_EQ(first.LogCount(ScreenShotScript::kLogLine), 2);
    // The default of -1 tells a missing key from a stored 0.
    EXPECT_EQ(Prefs::GetInt("ImageName", -1), 2);
  }
  GameRun second(db(), true, 3);
  ASSERT_TRUE(second.loaded) << second.world.lastError();
  EXPECT_EQ(second.script().imageName, 2) << "loaded from \"ImageName\" at Start";
  second.TapF();
  ASSERT_EQ(second.shots.size(), 1u);
  EXPECT_EQ(second.shots[0].path, "shots/Image3.png");
  EXPECT_EQ(Prefs::GetInt("ImageName", -1), 3);
}

TEST_F(ScreenShotScriptTest, AHeldKeyIsOneScreenshot) {
  GameRun run(db(), true);
  run.world.engine().input().Press(Key::F);
  // Ten frames with no release in between: only the change from up to down may count.
  run.world.Step(10);
  EXPECT_EQ(run.shots.size(), 1u);
  EXPECT_EQ(run.LogCount(ScreenShotScript::kLogLine), 1);
  EXPECT_EQ(run.script().imageName, 1);
}

TEST_F(ScreenShotScriptTest, HeadlessTheKeyCountsAndLogsButNoFrameIsCaptured) {
  GameRun run(db(), false);
  run.TapF();
  // The whole log is compared, so any further message would fail the test. The number still
  // advances to 1, though no image exists.
  EXPECT_EQ(run.world.LogFrom(),
            "meknvlkefnvldknv\nCaptureScreenshot Image1.png: no frame to capture without a window");
  EXPECT_EQ(Prefs::GetInt("ImageName", -1), 1);
}

TEST_F(ScreenShotScriptTest, OnlyTheFKeyTakesAScreenshot) {
  GameRun run(db(), true);
  for (Key k : {Key::G, Key::Escape, Key::Space}) {
    run.world.engine().input().Press(k);
    run.world.Step();
    run.world.engine().input().Release(k);
    run.world.Step();
  }
  EXPECT_TRUE(run.shots.empty());
  EXPECT_EQ(Prefs::GetInt("ImageName", -1), -1) << "nothing stored";
}

// A larger factor of a big screen would be gigabytes of pixels.
TEST_F(ScreenShotScriptTest, TheEnlargementIsOneToEight) {
  // Both ends of the range and their neighbours outside it, 0 and 9, plus a negative value.
  const std::pair<int, bool> cases[] = {{0, false}, {1, true}, {8, true}, {9, false}, {-2, false}};
  for (const auto& [resolutionX, loads] : cases) {
    SCOPED_TRACE(resolutionX);
    GameRun run(db(), true, resolutionX);
    EXPECT_EQ(run.loaded, loads) << run.world.lastError();
    if (!loads) {
      EXPECT_NE(run.world.lastError().find(
                    "ScreenShotScript.resolutionX: expected a value from 1 to 8, found " +
                    std::to_string(resolutionX)),
                std::string::npos)
          << run.world.lastError();
    }
  }
}

}  // namespace
}  // namespace busline::test
