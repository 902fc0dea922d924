/*
 * Checks how an Animator picks its state from boolean flags, what it does with flag names it does
 * not have, and how the time in a state advances. The tests load the same passenger scene, change
 * flags or speed through the component and read the state back, running frames only where time
 * matters. Their tables are sequences, not separate cases: a row starts from what the rows before
 * it left behind.
 */
#include <gtest/gtest.h>

#include "RenderWorld.h"
#include "platform/render/Animator.h"

namespace busline::test {
namespace {

// A passenger's controller: walk and dance flags, dance first, then walk, then idle.
constexpr const char* kPassenger = R"([{"id": "p", "name": "Passenger", "components": [
    {"type": "Animator", "parameters": [{"name": "walk"}, {"name": "dance"},
     {"name": "seated", "default": true}],
     "states": [{"name": "Dance", "when": "dance"}, {"name": "Walk", "when": "walk"},
                {"name": "Standing", "when": "!seated"}, {"name": "Idle"}]}]}])";

TEST(AnimatorTest, TheFirstStateWhoseFlagHoldsIsCurrent) {
  RenderWorld w;
  ASSERT_TRUE(w.Load(kPassenger)) << w.world.lastError();
  Animator& a = w.Get<Animator>("Passenger");
  // Walk and dance default to false, and seated defaults to true, which rules out "!seated"; only
  // the unconditional last state is left.
  EXPECT_EQ(a.currentState(), "Idle") << "selected at Awake from the defaults";
  const struct {
    const char* flag;
    bool value;
    const char* state;
  } steps[] = {
      {"walk", true, "Walk"},         // the door opens: the passenger walks
      {"dance", true, "Dance"},       // an earlier state wins while both hold
      {"walk", false, "Dance"},       //
      {"dance", false, "Idle"},       // nothing holds but the unconditional state
      {"seated", false, "Standing"},  // a negated flag holds while it is false
      {"walk", true, "Walk"},        {"walk", false, "Standing"},
  };
  // Flags carry over from row to row: seated stays false once cleared, so the last row falls back
  // to Standing rather than Idle.
  for (const auto& s : steps) {
    SCOPED_TRACE(std::string(s.flag) + (s.value ? " on" : " off"));
    a.SetBool(s.flag, s.value);
    EXPECT_EQ(a.GetBool(s.flag), s.value);
    EXPECT_EQ(a.currentState(), s.state) << "re-selected at once, before any frame";
  }
  EXPECT_EQ(w.world.LogFrom(), "");
}

TEST(AnimatorTest, UnknownFlagsChangeNothingAndAreLoggedOncePerName) {
  RenderWorld w;
  ASSERT_TRUE(w.Load(kPassenger)) << w.world.lastError();
  Animator& a = w.Get<Animator>("Passenger");
  a.SetBool("Walk", true);  // names are case-sensitive
  a.SetBool("Walk", true);
  EXPECT_FALSE(a.GetBool("jump"));
  EXPECT_FALSE(a.GetBool("jump"));
  EXPECT_EQ(a.currentState(), "Idle");
  EXPECT_FALSE(a.HasParameter("Walk"));
  EXPECT_TRUE(a.HasParameter("walk"));
  // Four calls with two unknown names leave two lines, whether the name was set or read.
  EXPECT_EQ(w.world.LogFrom(),
            "Animator: Passenger: no parameter \"Walk\"\n"
            "Animator: Passenger: no parameter \"jump\"");
}

TEST(AnimatorTest, StateTimeCountsGameTimeTimesSpeedAndRestartsWithEachState) {
  RenderWorld w;
  ASSERT_TRUE(w.Load(kPassenger)) << w.world.lastError();
  Animator& a = w.Get<Animator>("Passenger");
  // The times are running totals: 30 frames give 0.5, 60 more at speed 0.15 add 0.15, 60 at half
  // time scale add 0.5, and the last 15 at speed 2 add 0.25 * 2.
  const struct {
    const char* why;
    float speed;
    float timeScale;
    bool enabled;
    int frames;   // at 1/60 s
    double time;  // stateTime after them
  } steps[] = {
      {"half a second at speed 1", 1, 1, true, 30, 0.5},
      {"speed 0.15 (the test animator's)", 0.15f, 1, true, 60, 0.65},
      {"time scale 0 holds it", 1, 0, true, 60, 0.65},
      {"slow motion at 0.5", 1, 0.5f, true, 60, 1.15},
      {"speed 0 holds it", 0, 1, true, 60, 1.15},
      {"a speed below 0 from code counts as 0", -2, 1, true, 60, 1.15},
      {"a disabled animator holds it", 1, 1, false, 60, 1.15},
      {"enabled again it runs on", 2, 1, true, 15, 1.65},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.why);
    a.speed = s.speed;
    Time::setTimeScale(s.timeScale);
    a.SetEnabled(s.enabled);
    w.world.Step(s.frames);
    EXPECT_NEAR(a.stateTime(), s.time, 1e-4);
    // The state must not change within the loop, since a new state would restart the time being
    // summed.
    EXPECT_EQ(a.currentState(), "Idle");
  }
  a.SetBool("walk", true);
  EXPECT_EQ(a.stateTime(), 0.0) << "a new state starts at 0";
  // The last row left speed 2, time scale 1 and the animator enabled, which the times below rely
  // on.
  w.world.Step(6);
  EXPECT_NEAR(a.stateTime(), 0.2, 1e-4) << "speed 2, 0.1 s";
  a.SetBool("walk", true);
  EXPECT_NEAR(a.stateTime(), 0.2, 1e-4) << "setting a flag again keeps the state and its time";
}

}  // namespace
}  // namespace busline::test
