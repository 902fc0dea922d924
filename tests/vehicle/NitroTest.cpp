// The nitro boost on a free body (no gravity, no drag, so the push alone moves it), with the
// level controller's nitro button, the bar and the main camera.
#include <gtest/gtest.h>

#include "TestWorld.h"
#include "level/GameplayScript.h"
#include "level/LevelTypes.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/AudioTypes.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderTypes.h"
#include "platform/store/Prefs.h"
#include "platform/store/Store.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiTypes.h"
#include "platform/vehicles/VehicleTypes.h"
#include "vehicle/VehicleFeatureTypes.h"
#include "vehicle/VehicleNitro.h"

namespace busline::test {
namespace {

// The scene text names its components by type, so a component added to it needs its feature
// registered here. TestWorld calls this before the systems join the engine.
void RegisterTypes(TypeRegistry& r) {
  RegisterUiTypes(r);
  RegisterAudioTypes(r);
  RegisterRenderTypes(r);
  RegisterPhysicsTypes(r);
  RegisterVehicleTypes(r);
  RegisterLevelTypes(r);
  RegisterVehicleFeatureTypes(r);
}

// The defaults give the level mode, a steady push and a full bar. Tests override fields with
// designated initializers, which must follow the order of declaration.
struct NitroCase {
  int selectedMode = 2;
  const char* mode = "Acceleration";
  float fill = 1;            // the bar's fill as the scene sets it
  float maxVelocity = 1000;  // m/s; out of reach unless a case needs it
};

// Every "ID" in `text` replaced by `id`.
std::string WithId(std::string text, const std::string& id) {
  // The search resumes behind the inserted id, so an id that itself contains "ID" cannot loop for
  // ever. With "car", "ID1" becomes "car1".
  for (size_t at = text.find("ID"); at != std::string::npos; at = text.find("ID", at + id.size()))
    text.replace(at, 2, id);
  return text;
}

// A body with the nitro and its two flames; the flames' ids are ID1 and ID2.
std::string Car(const std::string& id, const NitroCase& s, bool active = true) {
  // The replacement covers the whole text, mode included, so capital "ID" may stand only where the
  // car's id belongs; the lower-case "id" keys are left alone.
  return WithId(R"({"id": "ID", "name": "ID", "active": )" +
                    std::string(active ? "true" : "false") +
                    R"(, "components": [
      {"type": "Rigidbody", "mass": 12000, "useGravity": false, "angularDrag": 0},
      {"type": "BoxCollider", "size": [2.5, 3, 12]},
      {"type": "VehicleNitro", "mode": ")" +
                    s.mode + R"(", "maxVelocity": )" + std::to_string(s.maxVelocity) +
                    R"(, "startLook": 60, "EndLook": 75,
       "nitrobar": {"ref": "bar"}, "Car1AfterBurner1": {"ref": "ID1"},
       "Car1AfterBurner2": {"ref": "ID2"}}],
    "children": [{"id": "ID1", "name": "AfterBurner1", "active": false},
                 {"id": "ID2", "name": "AfterBurner2", "active": false}]})",
                id);
}

class NitroTest : public ::testing::Test {
 protected:
  // The level controller, its nitro button (hidden) and sound, the camera, the bar and `cars`.
  void Open(const NitroCase& s, const std::string& cars = "") {
    // Stored before the load, so that the scene's scripts find the mode from their first frame.
    // The world member already exists by then, with its fresh store in Prefs.
    Prefs::SetInt("SelectedMode", s.selectedMode);
    world.WriteScene("S", R"({"objects": [
      {"id": "manager", "name": "Manager", "components": [{"type": "GameplayScript",
        "nitrobutton": {"ref": "nitroButton"}, "nitrobuttonsound": {"ref": "sound"}}]},
      {"id": "nitroButton", "name": "NitroButton", "active": false},
      {"id": "sound", "name": "NitroSound", "components": [{"type": "AudioSource", "clip": "nitro",
        "loop": true}]},
      {"id": "camera", "name": "Camera", "tag": "MainCamera", "components": [{"type": "Camera"}]},
      {"id": "canvas", "components": [{"type": "Canvas"}], "children": [
        {"id": "bar", "name": "nitrobar", "components": [{"type": "RectTransform"},
          {"type": "Image", "enabled": false, "fillMethod": "Horizontal", "fillAmount": )" +
                              std::to_string(s.fill) + "}]}]}, " +
                              (cars.empty() ? Car("car", s) : cars) + "]}");
    // A fatal failure here returns from Open only; the calling test still runs on.
    ASSERT_TRUE(world.Load("S")) << world.lastError();
    // This frame counts in the tests: a bar that is not full has already refilled a little when
    // Open returns.
    world.Step();
  }
  void Frames(int n) { world.Step(n); }
  // Frames until the world has taken n more physics steps.
  void Steps(int64_t n) {
    // A frame of 1/60 s is shorter than a physics step of 0.02 s, so some frames take no step.
    // Counting the steps themselves makes n exact; the loop ends only while the world keeps
    // stepping.
    const int64_t until = physics.stepCount() + n;
    while (physics.stepCount() < until)
      world.Step();
  }
  VehicleNitro& nitro(const char* car = "car") {
    return *world.Find(car)->GetComponent<VehicleNitro>();
  }
  Rigidbody& body() { return *world.Find("car")->GetComponent<Rigidbody>(); }
  float speed() { return body().velocity().z; }
  Image& bar() { return *world.Find("canvas/nitrobar")->GetComponent<Image>(); }
  float fov() { return Camera::main()->fieldOfView(); }
  bool Active(const std::string& path) { return world.Find(path)->activeSelf(); }

  // Must stay ahead of the two references below, which are initialised from it in order of
  // declaration.
  TestWorld world{RegisterTypes};
  PhysicsWorld& physics = world.systems().physics();
  AudioSystem& audio = world.systems().audio();
};

TEST_F(NitroTest, ALevelModeLevelStartsEmptyAndFillsQuicklyUntilTheFirstPress) {
  Open({.fill = 0});
  EXPECT_TRUE(bar().enabled()) << "the level mode shows the bar's image";
  // That is 0.5833 + 0.0013 = 0.5847 after the frame run by Open. A second such frame would pass
  // 1, so the next check also shows the fill being capped.
  EXPECT_NEAR(bar().fillAmount(), 35.0f / 60 + 0.08f / 60, 1e-5) << "first frame: 35 per second";
  Frames(1);
  EXPECT_EQ(bar().fillAmount(), 1);

  nitro().NitroButtonClickedDown1();
  nitro().NitroButtonClickedUp1();
  bar().SetFillAmount(0.5f);
  Frames(60);
  // 60 frames make one second, so 0.5 gains 0.08. The quick fill would have reached 1 within a
  // frame.
  EXPECT_NEAR(bar().fillAmount(), 0.58f, 1e-4) << "after the first press only the slow refill";
}

TEST_F(NitroTest, HoldingInTheLevelModeDrainsTheBarPushesAndEndsTheBoostWhenItIsEmpty) {
  Open({});
  nitro().NitroButtonClickedDown1();
  EXPECT_TRUE(Active("car/AfterBurner1"));
  EXPECT_TRUE(Active("car/AfterBurner2"));
  const int64_t from = physics.stepCount();
  Frames(60);
  // Counted rather than assumed, since 60 frames take about 50 steps but may be one off. With 50,
  // the speed is 10 m/s and the bar stands at 1 - 0.1 - 0.1 = 0.8.
  const auto steps = static_cast<float>(physics.stepCount() - from);
  EXPECT_NEAR(speed(), 10 * 0.02f * steps, 1e-3) << "10 m/s^2 in each physics step";
  EXPECT_NEAR(bar().fillAmount(), 1 - 0.1f - 0.1f * 0.02f * steps, 1e-4)
      << "0.1 per second each frame, and 0.1 per second of push";

  int frames = 60;
  // The limit of 1000 frames lets the test fail rather than hang if the boost never ends.
  while (nitro().boosting() && frames < 1000) {
    Frames(1);
    ++frames;
  }
  // Both drains together take 0.2 per second, so a full bar is gone in 5 s, or 300 frames. The
  // margin covers frames and physics steps not falling together.
  EXPECT_NEAR(frames, 300, 2) << "a full bar lasts 5 s of pushing";
  EXPECT_FALSE(Active("car/AfterBurner1"));
  EXPECT_FALSE(Active("car/AfterBurner2"));
  EXPECT_TRUE(Active("NitroButton"));
  const float top = speed();
  Frames(60);
  EXPECT_FLOAT_EQ(speed(), top) << "the push ended with the boost";
  // One frame refills about 0.0013, so the tolerance allows for roughly one frame of difference in
  // when the refill began.
  EXPECT_NEAR(bar().fillAmount(), 0.08f, 2e-3) << "refills at 0.08 per second";
  EXPECT_FALSE(nitro().boosting()) << "the button must be pressed again";
}

TEST_F(NitroTest, InTheStuntModeAnEmptyBarKeepsBoosting) {
  Open({.selectedMode = 1, .fill = 0.05f});
  EXPECT_FALSE(world.Find("canvas/nitrobar")->activeSelf()) << "the controller hides the bar";
  nitro().NitroButtonClickedDown1();
  const int64_t from = physics.stepCount();
  // At 0.2 per second the 0.05 in the bar is gone in about a quarter of a second, so most of these
  // two seconds are spent boosting on an empty bar.
  Frames(120);
  EXPECT_EQ(bar().fillAmount(), 0);
  EXPECT_TRUE(nitro().boosting());
  EXPECT_TRUE(Active("car/AfterBurner1"));
  EXPECT_TRUE(Active("NitroButton"));
  // The speed counts every step since the press, 0.2 m/s each, which shows that the push did not
  // pause when the bar ran out.
  EXPECT_NEAR(speed(), 0.2f * static_cast<float>(physics.stepCount() - from), 1e-3);
  nitro().NitroButtonClickedUp1();
  Frames(60);
  EXPECT_NEAR(bar().fillAmount(), 0.08f, 2e-3) << "released, it refills at 0.08 per second";
}

TEST_F(NitroTest, AtTheTopSpeedTheFlamesShowButNothingPushesOrDrainsInTheStep) {
  Open({.maxVelocity = 50});
  // Already above maxVelocity before the press. With no drag or gravity the body keeps exactly
  // this speed unless the nitro pushes it.
  body().SetVelocity({0, 0, 60});
  nitro().NitroButtonClickedDown1();
  Frames(60);
  EXPECT_NEAR(speed(), 60, 1e-3);
  EXPECT_NEAR(bar().fillAmount(), 0.9f, 1e-4) << "only the per-frame drain";
  EXPECT_TRUE(Active("car/AfterBurner1"));
  EXPECT_FALSE(nitro().pushedLastStep());
  EXPECT_EQ(fov(), 60);
}

TEST_F(NitroTest, TheImpulseModeAddsItsValueEachFrameBelowTheTopSpeedAndKeepsTheView) {
  Open({.mode = "Impulse", .maxVelocity = 50});
  nitro().NitroButtonClickedDown1();
  Frames(1);
  // The value 10 arrives as 10 m/s in a single frame, scaled neither by the frame time nor by the
  // mass of 12000.
  EXPECT_NEAR(speed(), 10, 1e-3);
  Frames(3);
  EXPECT_NEAR(speed(), 40, 1e-3);
  Frames(4);
  // The fifth frame reaches 50, and the other three add nothing because the speed is no longer
  // below the limit.
  EXPECT_NEAR(speed(), 50, 1e-3) << "no push at maxVelocity";
  // Brings the total since the press to 60 frames, so the per-frame drain of 0.1 per second has
  // taken exactly 0.1.
  Frames(52);
  EXPECT_NEAR(bar().fillAmount(), 0.9f, 1e-4) << "a full bar lasts 10 s";
  EXPECT_EQ(fov(), 60);
  EXPECT_FALSE(nitro().pushedLastStep());
}

TEST_F(NitroTest, TheViewWidensWhilePushingAndNarrowsBackAfterRelease) {
  Open({});
  nitro().NitroButtonClickedDown1();
  Steps(10);
  // Ten steps of 0.02 s at 40 degrees per second add 8 to the starting 60. Ten more would give 76,
  // which is why the next check meets the limit of 75.
  EXPECT_NEAR(fov(), 68, 1e-3) << "40 degrees per second";
  Steps(10);
  EXPECT_EQ(fov(), 75) << "held at EndLook";
  nitro().NitroButtonClickedUp1();
  Steps(5);
  // Five steps take off 5 * 0.02 * 60 = 6 degrees. The 20 that follow would take off 24 and end at
  // 45 without the lower limit.
  EXPECT_NEAR(fov(), 69, 1e-3) << "60 degrees per second";
  Steps(20);
  EXPECT_EQ(fov(), 60) << "back at startLook, not below";
  // One step of narrowing or widening moves the view by about a degree, so the jump from 30 to 60
  // can only come from the lower limit.
  Camera::main()->SetFieldOfView(30);
  Steps(1);
  EXPECT_EQ(fov(), 60) << "a lower value is raised at once";
}

TEST_F(NitroTest, AnEmptyBarShowsTheNitroButtonEveryFrameEvenWhileFrozen) {
  Open({});
  bar().SetFillAmount(0);
  // With game time stopped the refill adds nothing, so the bar stays empty for the whole loop.
  Time::setTimeScale(0);
  for (int i = 0; i < 3; ++i) {
    // Hidden again on each pass, so that each frame has to show the button anew.
    world.Find("NitroButton")->SetActive(false);
    Frames(1);
    EXPECT_TRUE(Active("NitroButton")) << i;
  }
  EXPECT_EQ(bar().fillAmount(), 0);
}

TEST_F(NitroTest, TheNitroButtonReachesTheFirstActiveNitroAndPlaysItsSound) {
  NitroCase s;
  // The inactive car is listed first, so a search that took the first nitro without regard to its
  // state would pick the wrong one.
  Open(s, Car("parked", s, false) + ", " + Car("car", s));
  auto& controller = *world.Find("Manager")->GetComponent<GameplayScript>();
  auto& sound = *world.Find("NitroSound")->GetComponent<AudioSource>();
  controller.NitroButtonClickedDown();
  EXPECT_TRUE(nitro("car").boosting());
  EXPECT_FALSE(nitro("parked").boosting());
  EXPECT_TRUE(sound.isPlaying());
  controller.NitroButtonClickedUp();
  EXPECT_FALSE(nitro("car").boosting());
  EXPECT_FALSE(sound.isPlaying());

  world.Find("car")->SetActive(false);
  // Taken after the car is switched off, so the comparison holds only what the presses log. Two
  // presses against one expected line show that the message is not repeated.
  const size_t logged = world.log().size();
  controller.NitroButtonClickedDown();
  controller.NitroButtonClickedDown();
  EXPECT_EQ(world.LogFrom(logged),
            "Manager: GameplayScript.NitroButtonClickedDown: no active VehicleNitro in the scene");
  EXPECT_TRUE(sound.isPlaying()) << "the button still sounds";
}

}  // namespace
}  // namespace busline::test
