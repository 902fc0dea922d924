/*
 * Checks the steering wheel and the speedometer on a small canvas. Pointer positions go in through
 * the engine's input, the wheel turns them into an angle, and a probe component records the steer
 * value sent on. The speedometer takes its speed from the stored "BusSpeed" and shows it as text
 * and as a needle angle.
 */
#include <gtest/gtest.h>

#include "TestWorld.h"
#include "level/LevelTypes.h"
#include "level/SpeedMeter.h"
#include "level/SteeringWheel.h"
#include "platform/audio/AudioTypes.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/store/Prefs.h"
#include "platform/store/Store.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"
#include "platform/ui/UiTypes.h"
#include "platform/vehicles/VehicleTypes.h"

namespace busline::test {
namespace {

// Stands in for the bus's input component: keeps the last steer input it was sent.
class SteerProbe : public Behaviour {
 public:
  // Starts at a value that no test expects, so a steer input that never arrived shows up.
  float steer = -99;
  void SetSteerInput(float s) { steer = s; }
  static void Describe(TypeInfo<SteerProbe>& t) {
    // Registered under this name so that the method can be called by name.
    t.method("SetSteerInput", &SteerProbe::SetSteerInput);
  }
};

class DashboardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The wheel is 400 px wide, centred on the 1920x1080 screen: its centre is (960, 540).
    world.WriteScene("S", R"({"objects": [
      {"id": "input", "components": [{"type": "SteerProbe"}]},
      {"id": "canvas", "components": [{"type": "Canvas"}], "children": [
        {"id": "wheel", "components": [
          {"type": "RectTransform", "sizeDelta": [400, 400]}, {"type": "Image", "sprite": "wheel"},
          {"type": "SteeringWheel", "UI_Element": {"ref": "wheel"}, "InputController": {"ref": "input"}}]},
        {"id": "speed", "components": [{"type": "Text"},
          {"type": "SpeedMeter", "busSpeedText": {"ref": "speed"}, "needle": {"ref": "needle"}}]},
        {"id": "needle"}]}]})");
    ASSERT_TRUE(world.Load("S")) << world.lastError();
    world.Step();
  }
  void TearDown() override {}
  void Pointer(Vector2 at, bool held) {
    if (held) {
      // The third field is true only in the first held frame, so `pressed_` must be updated after
      // this call, not before.
      world.engine().input().SetPointer({0, at, !pressed_, true, false});
    } else {
      world.engine().input().ReleasePointer(0);
    }
    pressed_ = held;
    world.Step();
  }
  SteeringWheel& wheel() { return *world.Find("canvas/wheel")->GetComponent<SteeringWheel>(); }
  float steer() { return world.Find("input")->GetComponent<SteerProbe>()->steer; }

  TestWorld world{[](TypeRegistry& r) {
    RegisterUiTypes(r);
    RegisterAudioTypes(r);
    RegisterPhysicsTypes(r);
    RegisterVehicleTypes(r);
    RegisterLevelTypes(r);
    r.Register<SteerProbe>("SteerProbe");
  }};
  UISystem& ui = world.systems().ui();
  bool pressed_ = false;
};

TEST_F(DashboardTest, AQuarterTurnClockwiseSteersRightAndTurnsBackWhenReleased) {
  Pointer({960, 690}, true);  // 12 o'clock
  // Half way, 45 degrees: the quarter turn is made in two smaller drags.
  Pointer({1066, 646}, true);
  Pointer({1110, 540}, true);  // 3 o'clock
  EXPECT_NEAR(wheel().GetAngle(), 90, 0.01);
  EXPECT_NEAR(steer(), 0.45f, 1e-4);
  Pointer({1110, 540}, false);
  EXPECT_FALSE(wheel().held());
  // 0.45 s at 200 degrees per second: 27 frames, the release frame included.
  world.Step(24);
  // After 25 frames at 60 a second the wheel has turned back 83.3 of its 90 degrees; two more
  // frames finish it.
  EXPECT_GT(wheel().GetAngle(), 0);
  world.Step(2);
  EXPECT_EQ(wheel().GetAngle(), 0);
  EXPECT_EQ(steer(), 0);
}

TEST_F(DashboardTest, ADragNearTheCentreKeepsTheAngleButMovesTheReference) {
  Pointer({960, 690}, true);
  Pointer({970, 540}, true);  // 10 px right of the centre: inside the dead zone
  EXPECT_EQ(wheel().GetAngle(), 0);
  // Had the reference stayed at 12 o'clock, this move would read as a turn of 90 degrees.
  Pointer({1110, 540}, true);  // from the new reference (90), no turn
  EXPECT_NEAR(wheel().GetAngle(), 0, 0.01);
}

TEST_F(DashboardTest, TheSpeedometerShowsThreeTimesTheSpeedEitherWay) {
  for (float speed : {10.0f, -10.0f}) {
    Prefs::SetFloat("BusSpeed", speed);
    world.Step();
    const auto& meter = *world.Find("canvas/speed")->GetComponent<SpeedMeter>();
    EXPECT_EQ(world.Find("canvas/speed")->GetComponent<Text>()->text, "30");
    // The sign of the speed is dropped, so both runs expect the same angle. As an Euler angle, -24
    // reads back as 360 - 24 = 336.
    EXPECT_FLOAT_EQ(meter.needleAngle(), -24);
    EXPECT_NEAR(world.Find("canvas/needle")->transform().localEulerAngles().z, 336, 0.01);
  }
}

}  // namespace
}  // namespace busline::test
