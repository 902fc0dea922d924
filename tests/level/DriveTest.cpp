// A real level scene (the game's assets): the roster puts the chosen bus under the level
// screen's controls, and the controls' scene bindings reach it.
#include <gtest/gtest.h>

#include <cmath>

#include "DriveTypes.h"
#include "RealLevel.h"
#include "level/BusCameraController.h"
#include "level/GameplayScript.h"
#include "level/VehicleRoster.h"
#include "level/VehicleTouchInput.h"
#include "objectives/FinalPositionScript.h"
#include "objectives/ObjectiveDialogScript.h"
#include "objectives/ParkingPositionScript.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/LensFlare.h"
#include "platform/store/Prefs.h"
#include "platform/store/Store.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"
#include "platform/vehicles/VehicleController.h"
#include "platform/vehicles/VehicleKeyboardAxes.h"
#include "vehicle/VehicleNitro.h"

namespace busline::test {
namespace {

// "on" when the vehicle's controls are on, else "off brake 1" and the like.
std::string Controls(const VehicleController& v) {
  // The casts cut toward zero, so a brake of 0.9 would print as 0 and "off brake 1" proves the
  // brake is fully applied.
  if (v.controlsEnabled()) return "on";
  return "off brake " + std::to_string(static_cast<int>(v.brakeInput)) + " throttle " +
         std::to_string(static_cast<int>(v.throttleInput));
}

// Loads a fresh level for each of the six stored numbers and follows the choice from the roster
// through input and camera to the wheels. The stored number and the bus names count from 1, the
// roster's index from 0, so SelectedBus 3 must give index 2 and the object Cars/Bus3.
TEST(DriveTest, EachBusOfTheGarageIsActivatedSelectedFollowedAndDriven) {
  for (int chosen = 1; chosen <= 6; ++chosen) {
    SCOPED_TRACE("SelectedBus " + std::to_string(chosen));
    RealLevel level({{"SelectedBus", chosen}, {"SelectedMode", 2}});
    ASSERT_TRUE(level.loaded());
    ASSERT_EQ(level.Object("Cars").childCount(), 6u);
    EXPECT_EQ(level.roster().selectedIndex(), chosen - 1);
    EXPECT_EQ(level.roster().defaultVehicle, chosen - 1);
    for (int n = 1; n <= 6; ++n) {
      SCOPED_TRACE("bus " + std::to_string(n));
      VehicleController& bus = level.Bus(n);
      EXPECT_EQ(level.roster().vehicles[static_cast<size_t>(n - 1)].Peek(), &bus);
      EXPECT_EQ(bus.gameObject().activeSelf(), n == chosen);
      // The five buses that were not chosen are checked too: they must be inactive with the brake
      // held and no throttle, so a bus left controllable beside the chosen one fails here.
      EXPECT_EQ(Controls(bus), n == chosen ? "on" : "off brake 1 throttle 0");
    }
    VehicleController& bus = level.Bus(chosen);
    EXPECT_EQ(level.input().target.Peek(), &bus);
    EXPECT_EQ(level.camera().target.Peek(),
              &level.Object("Cars/Bus" + std::to_string(chosen) + "/CameraPivot").transform());

    // It settles on the road and the accelerator drives it forward.
    level.Step(60);
    // A wheel reference that leads nowhere fails the expectation instead of crashing, because the
    // null test comes before the call.
    for (const Ref<WheelCollider>& w : bus.wheels())
      EXPECT_TRUE(w.Peek() && w.Peek()->isGrounded());
    level.Ok();
    // Press holds the pedal down until Lift, so the 90 frames that follow are a second and a half
    // of full acceleration.
    ASSERT_TRUE(level.Press(std::string(kUi) + "Accelerator"));
    level.Step(90);
    EXPECT_GT(bus.forwardSpeed(), 1.5f);
    level.Lift();
  }
}

TEST(DriveTest, ASelectedBusOutsideTheRosterIsClampedIntoItAndLogged) {
  // Numbers below the range end at bus 1 and numbers above it at bus 6: 0 and -3 both drive bus 1,
  // 7 drives bus 6.
  const struct { int stored, driven; } cases[] = {{0, 1}, {7, 6}, {-3, 1}};
  for (auto c : cases) {
    SCOPED_TRACE(c.stored);
    RealLevel level({{"SelectedBus", c.stored}});
    ASSERT_TRUE(level.loaded());
    EXPECT_EQ(level.roster().selectedIndex(), c.driven - 1);
    EXPECT_TRUE(level.Bus(c.driven).gameObject().activeSelf());
    // The search covers the log from its beginning, since the message is written while the level
    // loads. It must name both the stored number and the bus driven in its place.
    EXPECT_NE(level.LogFrom(0).find(
                  "LevelUI/VehicleRoster: VehicleRoster: SelectedBus " + std::to_string(c.stored) +
                  " is not a bus of this level (1..6); driving bus " + std::to_string(c.driven)),
              std::string::npos)
        << level.LogFrom(0);
  }
}

// One drive through both pedals: accelerate, release, brake while rolling, then keep the brake
// down until the bus goes backwards. The order matters, since the brake pedal's meaning depends on
// the speed the accelerator has built up.
TEST(DriveTest, ThePedalsDriveBrakeAndReverseWithTheBrakeLightAndTheSpeedometer) {
  RealLevel level({{"SelectedBus", 3}, {"SelectedMode", 2}});
  ASSERT_TRUE(level.loaded());
  VehicleController& bus = level.Bus(3);
  LensFlare& brakeLight = level.Get<LensFlare>("Cars/Bus3/body/BackLightFlare");
  level.Step(30);
  level.Ok();

  ASSERT_TRUE(level.Press(std::string(kUi) + "Accelerator"));
  // Checked before any step: the press itself sets the input, without waiting for a frame.
  EXPECT_FLOAT_EQ(level.input().MyRaceInput, 1);
  level.Step(120);
  const float stored = Prefs::GetFloat("BusSpeed", 0);
  EXPECT_GT(stored, 2);
  EXPECT_NEAR(stored, bus.forwardSpeed(), 0.1f) << "stored at the last step";
  // The label shows three times the stored speed without its sign or fraction: 4.5 gives 13.5 and
  // reads "13".
  EXPECT_EQ(level.Get<Text>(std::string(kUi) + "SpeedMeter/SpeedText").text,
            std::to_string(static_cast<int>(std::fabs(3 * stored))));
  // The needle turns 0.8 degrees for each unit on the label, downwards from 360: a stored speed of
  // 5 reads 15 and puts it at 360 - 12 = 348.
  EXPECT_NEAR(level.Object(std::string(kUi) + "SpeedMeter/Needle").transform().localEulerAngles().z,
              360 - 0.8f * 3 * stored, 0.01f);
  level.Lift();
  EXPECT_FLOAT_EQ(level.input().MyRaceInput, 0) << "a pedal sets 0 on release";
  EXPECT_FALSE(brakeLight.enabled());

  ASSERT_TRUE(level.Press(std::string(kUi) + "Brake"));
  EXPECT_TRUE(brakeLight.enabled());
  // The pedal's value becomes throttle or brake in a step, so one frame has to pass before the
  // vehicle's own inputs can be checked.
  level.Step();
  EXPECT_EQ(bus.throttleInput, 0) << "rolling forward: the brake pedal brakes";
  EXPECT_EQ(bus.brakeInput, 1);
  // The pedal stays pressed for four seconds, long enough to stop the bus and then reach more than
  // 0.5 in reverse. The same pedal value now gives throttle -1.
  level.Step(240);
  EXPECT_EQ(bus.throttleInput, -1) << "stopped: it reverses";
  EXPECT_LT(Prefs::GetFloat("BusSpeed", 0), -0.5f);
  level.Lift();
  EXPECT_FALSE(brakeLight.enabled());
}

TEST(DriveTest, TheSteeringControlsOfBothLayoutsReachTheInput) {
  {
    // Each layout gets its own level in its own block, so the first level is gone before the
    // second loads with another stored layout.
    RealLevel level({{"Controls", 1}});  // the left and right buttons
    ASSERT_TRUE(level.loaded());
    level.Ok();
    for (auto [button, steer] : {std::pair{"SteeringButtons/LeftButton", -1.0f},
                                 std::pair{"SteeringButtons/RightButton", 1.0f}}) {
      SCOPED_TRACE(button);
      ASSERT_TRUE(level.Press(std::string(kUi) + button));
      level.Step(2);  // a physics step at least
      EXPECT_FLOAT_EQ(level.input().MySteerInput, steer);
      EXPECT_FLOAT_EQ(level.Bus(1).steerInput, steer);
      level.Lift();
      // No step lies between the release and this check, so letting go of a button must clear the
      // input at once.
      EXPECT_FLOAT_EQ(level.input().MySteerInput, 0);
    }
  }
  {
    RealLevel level({{"Controls", 2}});  // the wheel sends its value every frame
    ASSERT_TRUE(level.loaded());
    level.Ok();
    const std::string wheel = std::string(kUi) + "SteeringWheel";
    const Vector2 centre = level.CentreOf(wheel);
    ASSERT_TRUE(level.Press(wheel, {0, 150}));  // 12 o'clock
    // The quarter turn is made in two moves of 45 degrees. The point {106, 106} lies on the same
    // circle as the other two, since 150 / 1.414 is about 106.
    level.MoveTo(centre + Vector2{106, 106});
    level.MoveTo(centre + Vector2{150, 0});  // a quarter turn clockwise
    EXPECT_NEAR(level.input().MySteerInput, 0.45f, 1e-4);
    level.Step(2);
    EXPECT_NEAR(level.Bus(1).steerInput, 0.45f, 1e-4);
    level.Lift();
    // Half a second at that rate covers 100 degrees, more than the 90 turned, so the wheel must
    // have arrived. The exact 0 also shows that it stops at the centre and does not swing past.
    level.Step(30);  // released, it turns back at 200 degrees per second
    EXPECT_EQ(level.input().MySteerInput, 0);
  }
}

TEST(DriveTest, TheCameraButtonStepsTheDrivingView) {
  RealLevel level({});
  ASSERT_TRUE(level.loaded());
  level.Ok();
  EXPECT_EQ(level.camera().currentView(), 1);
  // Three taps show that the button alternates between views 1 and 2: a plain counter would reach
  // 3 on the second tap.
  for (int expected : {2, 1, 2}) {
    ASSERT_TRUE(level.Tap(std::string(kUi) + "CameraButton"));
    EXPECT_EQ(level.camera().currentView(), expected);
  }
  EXPECT_EQ(Camera::main(), &level.Get<Camera>("LevelUI/MainCamera"));
}

TEST(DriveTest, TheNitroButtonBoostsTheDrivenBusWithItsSound) {
  RealLevel level({{"SelectedBus", 2}, {"SelectedMode", 2}});
  ASSERT_TRUE(level.loaded());
  Image& bar = level.Get<Image>(std::string(kUi) + "nitrobar");
  level.Step(3);
  EXPECT_EQ(bar.fillAmount(), 1) << "the level mode fills the bar at the start";
  level.Ok();
  VehicleNitro& nitro = level.Get<VehicleNitro>("Cars/Bus2");
  AudioSource& sound = level.Get<AudioSource>("LevelUI/Sounds/NitroSound");

  ASSERT_TRUE(level.Press(std::string(kUi) + "NitroButton"));
  EXPECT_TRUE(nitro.boosting());
  EXPECT_TRUE(level.Object("Cars/Bus2/AfterBurner1").activeSelf());
  EXPECT_TRUE(sound.isPlaying());
  // The accelerator is never pressed here, so the speed comes from the boost. Half a second at 10
  // m/s^2 would give 5 m/s, and the limit of 3 leaves room for losses.
  level.Step(30);
  EXPECT_GT(level.Bus(2).forwardSpeed(), 3) << "10 m/s^2 for half a second";
  EXPECT_LT(bar.fillAmount(), 1);
  EXPECT_GT(Camera::main()->fieldOfView(), 60);
  // Boost, flames and sound must all end with the release itself, as no step runs before the
  // checks.
  level.Lift();
  EXPECT_FALSE(nitro.boosting());
  EXPECT_FALSE(level.Object("Cars/Bus2/AfterBurner2").activeSelf());
  EXPECT_FALSE(sound.isPlaying());
}

// Plays a whole level by placing the bus at each stop instead of driving there. The order is
// fixed: the final stop becomes active after the passenger has boarded, so the second placement
// has to follow the first boarding.
TEST(DriveTest, Level1PicksUpAtItsStopAndWinsAtTheFinalStop) {
  RealLevel level({{"SelectedBus", 2}, {"SelectedMode", 2}, {"CurrentLevel", 1}}, "Level1");
  ASSERT_TRUE(level.loaded());
  level.Ok();
  // The flag is static and outlives a scene. Clearing it here means that the true expected at the
  // end comes from this run.
  GameplayScript::isGameComplete = false;
  auto& body = level.Get<Rigidbody>("Cars/Bus2");
  // The bus is put two metres short of z -20, inside the stop's volume. Parking then moves it to
  // the exact place.
  body.SetPosition({-50.5f, 0.05f, -22});
  level.Step(72);  // the hold of one second, and settling
  ASSERT_TRUE(level.Get<ParkingPositionScript>("PickupStop").isReadyTostartParking);
  // Parking places all six buses, not just the driven one. The height is left out of the check.
  for (int n = 1; n <= 6; ++n) {
    const Vector3 p = level.Object("Cars/Bus" + std::to_string(n)).transform().position();
    EXPECT_FLOAT_EQ(p.x, -50.5f) << n;
    EXPECT_FLOAT_EQ(p.z, -20) << n;
  }
  EXPECT_FALSE(level.Object("LevelUI/MainCamera").activeSelf());
  EXPECT_TRUE(level.Object("PickupCamera").activeSelf());

  ASSERT_TRUE(level.Tap("StopUI/DoorButton"));
  // The walk takes 3.5 / 1.5 = 2.33 s, or 140 frames, which leaves 40 frames to spare.
  level.Step(180);  // 3.5 m at 1.5 m/s
  EXPECT_EQ(level.Find("PickupStop"), nullptr);
  EXPECT_TRUE(level.Object("LevelUI/MainCamera").activeSelf());
  EXPECT_FALSE(body.isKinematic);
  ASSERT_TRUE(level.Object("FinalStop").activeSelf());

  body.SetPosition({-50.5f, 0.05f, 98});
  level.Step(72);
  ASSERT_TRUE(level.Get<FinalPositionScript>("FinalStop").isReadyTostartParking);
  // Being parked at the final stop does not win yet. The win comes after the passenger has walked
  // off, and no door button is tapped for it.
  EXPECT_FALSE(GameplayScript::isGameComplete);
  level.Step(90 + 180);  // the doors after 1.5 s, then 4.5 m at 1.5 m/s
  EXPECT_TRUE(GameplayScript::isGameComplete);
  EXPECT_TRUE(body.isKinematic) << "the bus stays at the final stop";
}

}  // namespace
}  // namespace busline::test
