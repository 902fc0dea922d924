/*
 * Checks on which frame the engine runs delayed calls, routine waits and asynchronous scene loads.
 * A component notes the current frame number in a static list, which the fixture empties before it
 * loads a one-object scene for each test. The timer tests step a fixed number of frames and
 * compare the list as one string, so order counts as well as frame; the load tests read the
 * operation's progress instead.
 */
#include <gtest/gtest.h>

#include "TestWorld.h"
#include "platform/core/TypeInfo.h"

namespace busline::test {
namespace {

// Schedules calls and runs routines of each kind of wait, noting the frame each one ends in.
class Timer : public Behaviour {
 public:
  static inline std::vector<std::string> events;
  float invokeAt = 3.5f;  // seconds
  void Start() override {
    Invoke("Fire", invokeAt);
    StartRoutine(Seconds());
    StartRoutine(Frames());
  }
  void Fire() { Note("Fire"); }
  Routine Seconds() {
    co_await WaitForSeconds(1.0);
    Note("Seconds");
  }
  Routine Frames() {
    // Started on frame 0, the three waits end on frames 1, 2 and 3, hence Frames@3 at any time
    // scale.
    for (int i = 0; i < 3; ++i)
      co_await NextFrame();
    Note("Frames");
  }
  static void Describe(TypeInfo<Timer>& t) {
    t.field("invokeAt", &Timer::invokeAt).method("Fire", &Timer::Fire);
  }

 private:
  void Note(const char* what) {
    events.push_back(std::string(what) + "@" + std::to_string(Time::frameCount()));
  }
};

std::string Joined() {
  std::string s;
  for (const auto& e : Timer::events)
    s += (s.empty() ? "" : " ") + e;
  return s;
}

class TimingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Timer::events.clear();
    world.WriteScene("S", R"({"objects": [{"id": "T", "components": [{"type": "Timer"}]}]})");
    ASSERT_TRUE(world.Load("S")) << world.lastError();
  }
  TestWorld world{[](TypeRegistry& r) { r.Register<Timer>("Timer"); }};
};

TEST_F(TimingTest, ACallDueAtThreeAndAHalfSecondsFiresOnFrame210) {
  // Frames count from 0, so 211 steps run frames 0 to 210, and 3.5 s at 60 frames a second is the
  // last of them.
  world.Step(211);
  // Start runs on frame 0 at time 0; frame n has time n/60.
  EXPECT_EQ(Joined(), "Frames@3 Seconds@60 Fire@210");
}

TEST_F(TimingTest, GameTimeWaitsStandStillAtTimeScaleZeroWhileFrameWaitsAdvance) {
  world.Step(1);
  Time::setTimeScale(0);
  world.Step(600);
  EXPECT_EQ(Joined(), "Frames@3");
  Time::setTimeScale(1);
  // Frames 1 to 600 left game time at 0, so the waits end at 600 + 60 and 600 + 210.
  world.Step(211);
  EXPECT_EQ(Joined(), "Frames@3 Seconds@660 Fire@810");
}

TEST_F(TimingTest, RepeatingCallsAndCancel) {
  Component* timer = world.Find("T")->GetComponent<Timer>();
  world.Step(1);
  timer->CancelInvoke("Fire");
  EXPECT_FALSE(timer->IsInvoking("Fire"));
  timer->InvokeRepeating("Fire", 0.5f, 0.25f);
  EXPECT_TRUE(timer->IsInvoking("Fire"));
  world.Step(60);  // frames 1..60: due at 0.5, 0.75 and 1.0 s
  // Left running, the call would fire again on frames 75, 90, 105 and 120.
  timer->CancelInvoke();
  world.Step(60);
  EXPECT_EQ(Joined(), "Frames@3 Fire@30 Fire@45 Fire@60 Seconds@60");
}

TEST_F(TimingTest, AnAsynchronousLoadNeverCompletesInItsFirstFrameAndReportsProgress) {
  world.WriteScene("Next", R"({"objects": [{"id": "N"}]})");
  auto op = SceneManager::LoadSceneAsync("Next");
  const int frames = 2;  // a scene this small loads over two frames
  std::vector<float> progress;
  for (int i = 0; i < frames; ++i) {
    EXPECT_FALSE(op->isDone());
    world.Step();
    progress.push_back(op->progress());
  }
  EXPECT_TRUE(op->isDone());
  EXPECT_EQ(world.engine().activeScene()->name(), "Next");
  EXPECT_FLOAT_EQ(progress.back(), 1.0f);
  EXPECT_FLOAT_EQ(progress.front(), 0.9f / static_cast<float>(frames));
}

TEST_F(TimingTest, AHeldBackLoadWaitsAtNinetyPercent) {
  world.WriteScene("Next", R"({"objects": []})");
  auto op = SceneManager::LoadSceneAsync("Next");
  op->allowSceneActivation = false;
  // Ten frames are more than this load needs, so only the cleared flag keeps it from finishing.
  world.Step(10);
  EXPECT_FALSE(op->isDone());
  EXPECT_FLOAT_EQ(op->progress(), 0.9f);
  op->allowSceneActivation = true;
  world.Step();
  EXPECT_TRUE(op->isDone());
}

}  // namespace
}  // namespace busline::test
