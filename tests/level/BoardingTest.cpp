// Boarding and leaving the bus, the walking stick and the dance ending, on a small level: six
// buses as kinematic boxes, each with a camera pivot and an exit point, a driver on foot and the
// level's UI.
#include <gtest/gtest.h>

#include <string>

#include "DriveTypes.h"
#include "TestWorld.h"
#include "level/ExitCarScript.h"
#include "level/GameplayScript.h"
#include "level/PlayerSitInCar.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/store/Prefs.h"
#include "platform/store/Store.h"
#include "platform/ui/UISystem.h"
#include "platform/vehicles/FollowCameraController.h"
#include "platform/vehicles/WalkingCharacter.h"
#include "state/PrefKeys.h"

namespace busline::test {
namespace {

// Ten frames make a second, so the step counts below read as tenths of a second.
constexpr double kFrame = 0.1;  // game seconds per test frame

std::string Ref(const std::string& id) {
  return R"({"ref": ")" + id + R"("})";
}

// Returns the scene's object list as a JSON array. The numbered parts are gathered in one loop:
// the buses, their exit points, and the fields by which the two scripts refer to them. Driver and
// ExitCar hold references to the same stick, exit button and driver, which is how boarding and
// leaving undo each other.
std::string Scene() {
  std::string buses = R"({"id": "cars", "name": "Cars", "children": [)";
  std::string exits;
  std::string sit = R"({"type": "PlayerSitInCar", )";
  std::string exitCar = R"({"type": "ExitCarScript", )";
  std::string bodies;
  // Bus n stands at x = 10n, its boarding volume 2 m to the left and its exit point 3 m to the
  // left at z = 2. For bus 3 that gives x = 30, 28 and 27.
  for (int n = 1; n <= 6; ++n) {
    const std::string s = std::to_string(n);
    buses += (n > 1 ? ", " : "") + std::string(R"({"id": "bus)") + s + R"(", "name": "Bus)" + s +
             R"(", "tag": "Player", "transform": {"position": [)" + std::to_string(10 * n) +
             R"(, 0.55, 0]}, "components": [{"type": "Rigidbody", "isKinematic": true},
               {"type": "BoxCollider", "size": [2.5, 1, 10]}],
             "children": [{"id": "com)" +
             s + R"(", "name": "CameraPivot"}, {"id": "sit)" + s + R"(", "name": "SitCar",
               "tag": "sitcar", "transform": {"position": [-2, 0, 0]},
               "components": [{"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]}]}]})";
    // Each exit point ends with a comma, so the object that follows the list in the returned text
    // needs none before it.
    exits += R"({"id": "exit)" + s + R"(", "name": "Exit)" + s +
             R"(", "transform": {"position": [)" + std::to_string(10 * n - 3) + R"(, 0.9, 2]}}, )";
    sit += R"("carCom)" + s + R"(": )" + Ref("com" + s) + ", ";
    exitCar += R"("playerPos)" + s + R"(": )" + Ref("exit" + s) + ", ";
    bodies += R"("carKinematic)" + s + R"(": )" + Ref("bus" + s) + ", ";
  }
  buses += "]}";
  sit += R"("player": {"ref": "driver"}, "enterCarButton": {"ref": "enter"},
            "joystick": {"ref": "stick"}, "exitButton": {"ref": "exit"}})";
  exitCar += R"("player": {"ref": "driver"}, "joystick": {"ref": "stick"}, )" + bodies +
             R"("playerCom": {"ref": "pivot"}, "exitCarButton": {"ref": "exit"},
             "PlayerAnimator": {"ref": "model"}, "FakePoliceMan": {"ref": "dancer"},
             "MyJoystick": {"ref": "stick"}, "GPsound": {"ref": "gp"},
             "Dancesound": {"ref": "danceMusic"}, "DanceDialog": {"ref": "danceDialog"},
             "speedmeter": {"ref": "speed"}})";
  // The order and nesting matter to the tests. Harry is a child of Model, so hiding Model would
  // hide him too unless he is detached. The stick's lower left corner is at (200, 200) and it is
  // 300 wide and high, so its centre is (350, 350), and a 100 pixel pull is full deflection.
  return "[" + buses + ", " + exits + R"(
    {"id": "ground", "transform": {"position": [0, -0.5, 0]},
     "components": [{"type": "BoxCollider", "size": [400, 1, 400]}]},
    {"id": "driver", "name": "Driver", "transform": {"position": [0, 0.9, -20]},
     "components": [{"type": "Rigidbody", "mass": 70},
       {"type": "BoxCollider", "size": [0.5, 1.8, 0.5]}, {"type": "WalkingCharacter"},
       {"type": "WalkerControl"}, )" +
         sit + R"(],
     "children": [{"id": "pivot", "name": "Pivot"}]},
    {"id": "camera", "name": "Camera", "components": [{"type": "BusCameraController",
      "target": {"ref": "pivot"}}]},
    {"id": "level", "name": "Level", "components": [{"type": "GameplayScript",
      "GameButtons": [{"ref": "wheel"}, {"ref": "hub"}, {"ref": "arrows"}, {"ref": "pause"}],
      "GameCompleteDialog": {"ref": "complete"}}]},
    {"id": "exitCar", "name": "ExitCar", "components": [)" +
         exitCar + R"(]},
    {"id": "complete", "name": "Complete", "active": false},
    {"id": "model", "name": "Model", "transform": {"position": [5, 0, 7]},
     "children": [{"id": "harry", "name": "Harry"}]},
    {"id": "dancer", "name": "Dancer", "active": false},
    {"id": "gp", "name": "GPSound", "components": [{"type": "AudioSource",
      "clip": "music_gameplay", "loop": true, "playOnAwake": true}]},
    {"id": "danceMusic", "name": "DanceMusic", "components": [{"type": "AudioSource",
      "enabled": false, "clip": "music_gameplay", "loop": true, "playOnAwake": true}]},
    {"id": "ui", "name": "UI", "components": [{"type": "Canvas"}], "children": [
      {"id": "stick", "name": "Stick", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
         "anchoredPosition": [200, 200], "sizeDelta": [300, 300]},
        {"type": "Image"}, {"type": "JoystickPublisher", "handleRange": 100}]},
      {"id": "enter", "name": "Enter", "active": false},
      {"id": "exit", "name": "Exit", "active": false},
      {"id": "speed", "name": "Speed", "active": false},
      {"id": "danceDialog", "name": "DanceDialog", "active": false},
      {"id": "wheel", "name": "Wheel", "active": false},
      {"id": "hub", "name": "Hub", "active": false},
      {"id": "arrows", "name": "Arrows", "active": false},
      {"id": "pause", "name": "Pause", "active": false}]}])";
}

class BoardingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A static flag that outlives the world; the dance tests leave it true, which would spoil the
    // "not yet complete" checks of a later test.
    GameplayScript::isGameComplete = false;
    world.WriteScene("S", R"({"objects": )" + Scene() + "}");
    Open();
  }
  // Also called in the middle of a test to get a fresh scene. The single step lets the scripts run
  // a first frame before anything is checked. A failed assertion here leaves only this function,
  // not the calling test.
  void Open() {
    ASSERT_TRUE(world.Load("S")) << world.lastError();
    Step();
  }
  void Step(int frames = 1) { world.Step(frames, kFrame); }
  GameObject& Obj(const std::string& path) {
    GameObject* o = world.Find(path);
    // Throwing names the missing path and fails just the one test, where a null dereference could
    // end the whole run.
    if (!o) throw std::runtime_error("no object " + path);
    return *o;
  }
  // Takes the parents into account, so an object under a hidden parent counts as inactive.
  bool Active(const std::string& path) { return Obj(path).activeInHierarchy(); }
  PlayerSitInCar& sit() { return *Obj("Driver").GetComponent<PlayerSitInCar>(); }
  ExitCarScript& exitCar() { return *Obj("ExitCar").GetComponent<ExitCarScript>(); }
  FollowCameraController& camera() { return *Obj("Camera").GetComponent<FollowCameraController>(); }
  bool Kinematic(int n) {
    return Obj("Cars/Bus" + std::to_string(n)).GetComponent<Rigidbody>()->isKinematic;
  }
  // Pass true for `down` only in the frame the finger lands; a further call with false keeps it
  // held at `p`. Lifting it takes a separate ReleasePointer.
  void Touch(Vector2 p, bool down) {
    world.engine().input().SetPointer({0, p, down, true, false});
    Step();
  }

  // Must be declared before the references below, which are initialised from it in order of
  // declaration.
  TestWorld world{RegisterDriveTypes};
  PhysicsWorld& physics = world.systems().physics();
  AudioSystem& audio = world.systems().audio();
  UISystem& ui = world.systems().ui();
};

TEST_F(BoardingTest, TheEnterButtonShowsAtTheBoardingVolumeAndGoesWhenAnythingLeaves) {
  Collider& sitcar = *Obj("Cars/Bus1/SitCar").GetComponent<BoxCollider>();
  Collider& body = *Obj("Cars/Bus1").GetComponent<BoxCollider>();
  const size_t from = world.log().size();
  // The trigger handlers are called directly here, so the result does not depend on where the
  // driver stands.
  sit().OnTriggerEnter(body);
  EXPECT_FALSE(Active("UI/Enter")) << "the bus's own body is no boarding volume";
  sit().OnTriggerEnter(sitcar);
  EXPECT_TRUE(Active("UI/Enter"));
  EXPECT_EQ(world.LogFrom(from), "here");
  // Entering checks which collider it is, but leaving and staying do not: the bus's body hides the
  // button here and shows it again two lines on.
  sit().OnTriggerExit(body);
  EXPECT_FALSE(Active("UI/Enter")) << "whatever leaves hides it, the volume still inside";
  sit().OnTriggerStay(body);
  EXPECT_TRUE(Active("UI/Enter")) << "whatever stays shows it";
}

TEST_F(BoardingTest, TheDriverWalksIntoTheBoardingVolumeThroughThePhysics) {
  // Starts 6 m short of the volume's centre and in line with it in x. Thirty frames cover 2.5 x 3
  // = 7.5 m, to about z = 1.5, and the volume reaches from z = -1 to 1.
  Obj("Driver").transform().SetPosition({8, 0.9f, -6});
  Prefs::SetFloat(prefkeys::kJoyStickValY, 1);  // a walker with no stick published reads this
  // An active stick writes zeros at rest and would overwrite the value stored above, leaving the
  // driver standing.
  Obj("UI/Stick").SetActive(false);
  Step(30);  // 3 s at 2.5 m/s: through the volume at (8, 0.55, 0)
  EXPECT_TRUE(world.LogFrom(0).find("here") != std::string::npos) << world.LogFrom(0);
}

TEST_F(BoardingTest, BoardingAndLeavingHandTheCameraAndControlsToTheChosenBus) {
  for (int bus : {3, 6}) {
    SCOPED_TRACE(bus);
    // Reloads the scene so that the second bus also starts with the driver on foot and the buses
    // frozen.
    Open();
    // Stored after the scene has started, so the scripts have to read the choice at the click.
    Prefs::SetInt(prefkeys::kSelectedBus, bus);
    sit().EnterButtonClicked();
    const std::string n = std::to_string(bus);
    // Compares addresses: the target must be this very transform, not one at the same place.
    EXPECT_EQ(camera().target.Peek(), &Obj("Cars/Bus" + n + "/CameraPivot").transform());
    EXPECT_TRUE(camera().followVelocity);
    EXPECT_FALSE(Active("Driver"));
    EXPECT_FALSE(Active("UI/Stick"));
    EXPECT_FALSE(Active("UI/Enter"));
    EXPECT_TRUE(Active("UI/Exit"));
    EXPECT_TRUE(Active("UI/Speed"));
    EXPECT_TRUE(Active("UI/Wheel"));
    EXPECT_FALSE(Active("UI/Arrows")) << "the stored layout, wheel by default";
    // Boarding releases all six buses, not just the chosen one, and leaving freezes all six again.
    for (int b = 1; b <= 6; ++b)
      EXPECT_FALSE(Kinematic(b)) << "bus " << b << " drivable";

    // Half a second aboard, so that leaving is tested from a running state and not in the frame of
    // boarding.
    Step(5);
    const size_t from = world.log().size();
    exitCar().ExitCarClicked();
    EXPECT_EQ(world.LogFrom(from), "Exit Car button Clicked");
    const Vector3 at = Obj("Driver").transform().position();
    const Vector3 exit = Obj("Exit" + n).transform().position();
    // Bus 3 puts the driver at x = 27, z = 2. The exit points are not children of the buses, so
    // they stay put if a bus moves.
    EXPECT_FLOAT_EQ(at.x, exit.x);
    EXPECT_FLOAT_EQ(at.z, exit.z);
    EXPECT_EQ(camera().target.Peek(), &Obj("Driver/Pivot").transform());
    EXPECT_FALSE(camera().followVelocity);
    EXPECT_TRUE(Active("Driver"));
    EXPECT_TRUE(Active("UI/Stick"));
    EXPECT_FALSE(Active("UI/Exit"));
    EXPECT_FALSE(Active("UI/Speed"));
    EXPECT_FALSE(Active("UI/Wheel"));
    EXPECT_FALSE(Active("UI/Pause"));
    for (int b = 1; b <= 6; ++b)
      EXPECT_TRUE(Kinematic(b)) << "bus " << b << " frozen";
  }
}

TEST_F(BoardingTest, ABusNumberOutsideOneToSixSkipsTheCameraAndThePlacement) {
  // Only the steps that need a particular bus are skipped; the buttons and the freezing of the
  // buses still change, as the checks on Exit and bus 1 show.
  Prefs::SetInt(prefkeys::kSelectedBus, 7);
  sit().EnterButtonClicked();
  EXPECT_EQ(camera().target.Peek(), &Obj("Driver/Pivot").transform()) << "camera untouched";
  EXPECT_FALSE(camera().followVelocity);
  EXPECT_TRUE(Active("UI/Exit"));
  EXPECT_FALSE(Kinematic(1));
  // Taken after boarding, while the driver is inactive, so any difference below would come from
  // leaving.
  const Vector3 before = Obj("Driver").transform().position();
  exitCar().ExitCarClicked();
  EXPECT_FLOAT_EQ(Obj("Driver").transform().position().x, before.x) << "left where it was";
  EXPECT_FLOAT_EQ(Obj("Driver").transform().position().z, before.z);
  EXPECT_TRUE(Kinematic(1));
}

TEST_F(BoardingTest, TheStickPublishesItsAxesAndZeroAtRestAndTheWalkerFollowsThem) {
  // Values other than zero are planted so that the zeros read next must have been written by the
  // resting stick.
  Prefs::SetFloat(prefkeys::kJoyStickValX, 0.7f);
  Prefs::SetFloat(prefkeys::kJoyStickValY, -0.3f);
  Step();
  // The default of 9 separates a stored 0 from a missing key, which would read as 9.
  EXPECT_FLOAT_EQ(Prefs::GetFloat(prefkeys::kJoyStickValX, 9), 0);
  EXPECT_FLOAT_EQ(Prefs::GetFloat(prefkeys::kJoyStickValY, 9), 0);
  Step(5);
  EXPECT_NEAR(Obj("Driver").GetComponent<WalkingCharacter>()->velocity().x, 0, 1e-4f);
  EXPECT_NEAR(Obj("Driver").GetComponent<WalkingCharacter>()->velocity().z, 0, 1e-4f);

  // 50 pixels of the 100 pixel handle range give 0.5 on the x axis, and no pull upwards gives 0 on
  // the y axis.
  Touch({350 + 50, 350}, true);  // half right from the centre
  Touch({350 + 50, 350}, false);
  EXPECT_FLOAT_EQ(Prefs::GetFloat(prefkeys::kJoyStickValX, 9), 0.5f);
  EXPECT_FLOAT_EQ(Prefs::GetFloat(prefkeys::kJoyStickValY, 9), 0);
  Step(5);
  const Vector3 v = Obj("Driver").GetComponent<WalkingCharacter>()->velocity();
  // The walker's full speed is 2.5 m/s, so half stick gives 1.25 m/s.
  EXPECT_NEAR(v.x, 0.5f * 2.5f, 1e-3f) << "half stick to world right: no camera";
  EXPECT_NEAR(v.z, 0, 1e-3f);

  world.engine().input().ReleasePointer(0);
  Step(2);
  EXPECT_FLOAT_EQ(Prefs::GetFloat(prefkeys::kJoyStickValX, 9), 0);
  EXPECT_FLOAT_EQ(Prefs::GetFloat(prefkeys::kJoyStickValY, 9), 0);
}

TEST_F(BoardingTest, TheDanceEndingCompletesTheLevelEighteenSecondsAfterYes) {
  exitCar().ShowDancingDialog();
  EXPECT_TRUE(Active("UI/DanceDialog"));
  exitCar().DanceDialogYesButtonClicked();
  EXPECT_FALSE(Active("UI/DanceDialog"));
  // The steps add up to 9 + 1 + 169 + 1 = 180 frames, or 18 s. Each event is checked one frame
  // before it is due and again on its frame, which pins the delay to a single frame.
  Step(9);  // 0.9 s
  EXPECT_FALSE(Active("Dancer"));
  EXPECT_FALSE(Obj("DanceMusic").GetComponent<AudioSource>()->enabled());
  Step(1);  // 1 s: the dance
  EXPECT_TRUE(Obj("DanceMusic").GetComponent<AudioSource>()->isPlaying());
  EXPECT_TRUE(Active("Dancer"));
  // The dancer takes over Model's place at (5, 0, 7) as Model is hidden.
  EXPECT_FLOAT_EQ(Obj("Dancer").transform().position().x, 5);
  EXPECT_FLOAT_EQ(Obj("Dancer").transform().position().z, 7);
  EXPECT_FALSE(Active("Model"));
  ASSERT_NE(world.Find("Harry"), nullptr) << "detached to stay in the scene";
  EXPECT_TRUE(Obj("Harry").activeInHierarchy());
  Step(169);  // 17.9 s
  EXPECT_FALSE(GameplayScript::isGameComplete);
  Step(1);  // 18 s
  EXPECT_TRUE(GameplayScript::isGameComplete);
  EXPECT_TRUE(Active("Complete"));
}

TEST_F(BoardingTest, WithoutTheDanceTheLevelCompletesTwoSecondsAfterNo) {
  exitCar().ShowDancingDialog();
  exitCar().DanceDialogNoButtonClicked();
  EXPECT_FALSE(Active("UI/DanceDialog"));
  // 19 frames are 1.9 s and the next makes 2 s, so this pins the delay in the same way.
  Step(19);
  EXPECT_FALSE(GameplayScript::isGameComplete);
  Step(1);
  EXPECT_TRUE(GameplayScript::isGameComplete);
  EXPECT_FALSE(Active("Dancer")) << "no dance";
  EXPECT_TRUE(Active("Model"));
}

TEST_F(BoardingTest, AnOnFootStartPutsTheDriverBesideTheChosenBusInTheOnFootState) {
  std::string scene = Scene();
  // The last ']' closes the whole object list, so the text inserted before it becomes one more
  // object at the top level.
  scene.insert(scene.rfind(']'), R"(, {"id": "onFoot", "name": "OnFoot", "components": [
      {"type": "OnFootStart", "exitCar": {"ref": "exitCar"}, "standOff": [-3, 0, 0]}]})");
  world.WriteScene("OnFoot", R"({"objects": )" + scene + "}");
  const struct {
    int bus;
    // Bus 2 has its exit point at x = 17, and the stand-off of -3 gives 14; bus 5 gives 47 - 3 =
    // 44. Bus 0 does not exist, so the driver stays where the scene put it.
    Vector3 driver;  // where it stands: 3 m left of the exit point, or where the scene put it
  } cases[] = {{2, {14, 0.9f, 2}}, {5, {44, 0.9f, 2}}, {0, {0, 0.9f, -20}}};
  for (auto c : cases) {
    SCOPED_TRACE(c.bus);
    Prefs::SetInt(prefkeys::kSelectedBus, c.bus);
    Obj("Driver").SetActive(false);
    // Marked before the load, because the start-up being tested runs during the load and the step.
    const size_t from = world.log().size();
    ASSERT_TRUE(world.Load("OnFoot")) << world.lastError();
    Step();
    const Transform& driver = Obj("Driver").transform();
    // A small distance is allowed, since a physics frame has run since the driver was placed.
    EXPECT_NEAR(Vector3::Distance(driver.position(), c.driver), 0, 0.05f);
    if (c.bus != 0) {
      // The exit point lies 3 m towards +x from the driver, so facing it means a forward x of 1.
      EXPECT_NEAR(driver.forward().x, 1, 1e-3) << "facing the exit point";
    }
    EXPECT_TRUE(Active("Driver"));
    EXPECT_TRUE(Active("UI/Stick"));
    EXPECT_FALSE(Active("UI/Exit"));
    EXPECT_FALSE(Active("UI/Speed"));
    EXPECT_FALSE(Active("UI/Pause")) << "the game controls hidden";
    EXPECT_EQ(camera().target.Peek(), &Obj("Driver/Pivot").transform());
    EXPECT_FALSE(camera().followVelocity);
    for (int b = 1; b <= 6; ++b)
      EXPECT_TRUE(Kinematic(b)) << "bus " << b << " frozen";
    // The end state matches leaving a bus, but it must be reached without the button's own log
    // line.
    EXPECT_EQ(world.LogFrom(from).find("Exit Car button Clicked"), std::string::npos);
  }
}

}  // namespace
}  // namespace busline::test
