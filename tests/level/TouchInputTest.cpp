// The game's extensions of the vehicle pack on the real bus prefab: the touch input's mapping,
// the brake light and the stunt finish turn; the camera button; the map pointer and the arrow.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "DriveTypes.h"
#include "TestWorld.h"
#include "level/Arrow.h"
#include "level/BusCameraController.h"
#include "level/CarPointerScript.h"
#include "level/VehicleTouchInput.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/LensFlare.h"
#include "platform/render/MeshRenderer.h"
#include "platform/store/Prefs.h"
#include "platform/store/Store.h"
#include "platform/vehicles/VehicleController.h"
#include "platform/vehicles/VehicleKeyboardAxes.h"

namespace busline::test {
namespace {

// Returns the whole file as text. A file that cannot be opened gives an empty string and no error
// here, so the failure would show up later, when the scene that uses the prefab is loaded.
std::string ReadAsset(const std::string& relative) {
  std::ifstream in(std::string(BUSLINE_ASSETS_DIR) + "/" + relative);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A world with the game's types and physics, the real bus prefab (with its models) and an
// in-memory store.
class DriveWorld : public ::testing::Test {
 protected:
  // The prefab and its two models have to be in the world before a scene refers to them, so this
  // runs ahead of any Open.
  void SetUp() override {
    for (const char* file :
         {"prefabs/Bus.json", "prefabs/models/BusModel.json", "prefabs/models/BusWheel.json"})
      world.WriteFile(file, ReadAsset(file));
    // The flag is static and survives the world. It is cleared before and after each test, since
    // one that fails halfway through the stunt finish would otherwise leave the next with forced
    // steering.
    VehicleTouchInput::stuntFinishOver = false;
  }
  void TearDown() override { VehicleTouchInput::stuntFinishOver = false; }
  // Loads the scene, replacing an earlier one when a test calls this repeatedly, and runs one
  // frame so that the components have started. The assertion returns from this helper alone: after
  // a failed load the test itself carries on, until a Get throws.
  void Open(const std::string& objects) {
    world.WriteScene("S", R"({"objects": [)" + objects + "]}");
    ASSERT_TRUE(world.Load("S")) << world.lastError();
    world.Step();
  }
  // Records the path as a failure when the object is missing, then throws, because there is no
  // component to refer to.
  template <class T>
  T& Get(const std::string& path) {
    GameObject* o = world.Find(path);
    EXPECT_NE(o, nullptr) << path;
    T* c = o ? o->GetComponent<T>() : nullptr;
    if (!c) throw std::runtime_error(path + " has no such component");
    return *c;
  }

  TestWorld world{RegisterDriveTypes};
  PhysicsWorld& physics = world.systems().physics();
};

// The ground box is 1 m thick and centred at -0.5, so its top lies at height 0 and the bus starts
// 5 cm above it. The tests are free to change continuousForwardReverse after loading.
constexpr const char* kGroundAndBus = R"(
  {"id": "ground", "transform": {"position": [0, -0.5, 0]},
   "components": [{"type": "BoxCollider", "size": [400, 1, 400]}]},
  {"prefab": "prefabs/Bus.json", "id": "bus", "name": "Bus",
   "transform": {"position": [0, 0.05, 0]}},
  {"id": "input", "name": "Input", "components": [{"type": "VehicleTouchInput",
   "target": {"ref": "bus"}, "continuousForwardReverse": true}]})";

class TouchInputTest : public DriveWorld {
 protected:
  // The base has to run first, because the scene opened here names the prefab files it writes.
  void SetUp() override {
    DriveWorld::SetUp();
    Open(kGroundAndBus);
  }
  VehicleTouchInput& input() { return Get<VehicleTouchInput>("Input"); }
  VehicleController& bus() { return Get<VehicleController>("Bus"); }
  // One physics step's worth of input, with the bus rolling at `speed` m/s along its heading.
  void Apply(float speed) {
    // A negative speed makes the bus roll backward against its own heading.
    Get<Rigidbody>("Bus").SetVelocity(bus().transform().forward() * speed);
    // Called directly instead of stepping the world, so no simulation alters the velocity just set
    // before the input reads it, and the values passed to the bus can be checked at once.
    input().FixedUpdate();
  }
};

// One signed race value becomes a signed throttle and a brake that is zero or positive. With the
// switch on, input against the rolling direction brakes: race 1 at -5 m/s gives throttle 0 and
// brake 1. Input along it, or at rest, drives: race -1 at 0 m/s gives throttle -1 and brake 0.
TEST_F(TouchInputTest, TheRaceInputMapsToThrottleAndBrakeByTheRollingDirection) {
  struct Case {
    float race, speed;
    bool continuous, reverseKey;
    float throttle, brake;
    const char* why;
  };
  const Case cases[] = {
      {1, 0, true, false, 1, 0, "forward from rest drives"},
      {1, 5, true, false, 1, 0, "forward while rolling forward drives"},
      {1, -5, true, false, 0, 1, "forward while rolling backward brakes"},
      {-1, 5, true, false, 0, 1, "back while rolling forward brakes"},
      {-1, 0, true, false, -1, 0, "back at rest reverses"},
      {-1, -5, true, false, -1, 0, "back while reversing keeps reversing"},
      {0.5f, 0.05f, true, false, 0.5f, 0, "a crawl below 0.1 m/s counts as rest"},
      {-0.5f, 0.05f, true, false, -0.5f, 0, "so back reverses at a crawl"},
      {0.05f, 0, true, false, 0, 0, "a touch below 0.1 does nothing at rest"},
      {-0.05f, 0, true, false, 0, 0, "in either direction"},
      {0, 5, true, false, 0, 0, "released: coasts"},
      {3, 0, true, false, 1, 0, "clamped to 1"},
      {-3, 5, true, false, 0, 1, "clamped to -1"},
      {1, -5, false, false, 1, 0, "switch off: forward always drives"},
      {-1, 0, false, false, 0, 1, "switch off: back only brakes, even at rest"},
      {-1, 5, false, true, -1, 0, "switch off with the reverse key: back reverses"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // All rows use the same bus and input, so each one sets the switch, the key, the race value
    // and the speed again, and nothing carries over from the row before.
    input().continuousForwardReverse = c.continuous;
    // The key state is a shared object and not part of the scene, so it keeps its value until it
    // is written again.
    VehicleKeyboardAxes::Shared().reverseHeld = c.reverseKey;
    input().SetRaceInput(c.race);
    Apply(c.speed);
    EXPECT_FLOAT_EQ(bus().throttleInput, c.throttle);
    EXPECT_FLOAT_EQ(bus().brakeInput, c.brake);
    // Clamping happens when the value is applied and not when it is stored: after SetRaceInput(3)
    // the throttle is 1, but MyRaceInput still reads 3.
    EXPECT_FLOAT_EQ(input().MyRaceInput, c.race) << "stored as given";
  }
}

TEST_F(TouchInputTest, SteeringIsClampedAndTheStuntFinishForcesAFullLeftHandbrakeTurn) {
  input().SetSteerInput(0.7f);
  input().SetRaceInput(1);
  Apply(3);
  EXPECT_FLOAT_EQ(bus().steerInput, 0.7f);
  EXPECT_FLOAT_EQ(bus().handbrakeInput, 0);

  // Out of range on purpose: -4 reaches the bus as -1.
  input().SetSteerInput(-4);
  Apply(3);
  EXPECT_FLOAT_EQ(bus().steerInput, -1);

  VehicleTouchInput::stuntFinishOver = true;
  // Steers fully right, the opposite of the forced turn, so the -1 read below can come only from
  // the stunt finish.
  input().SetSteerInput(1);
  Apply(3);
  EXPECT_FLOAT_EQ(bus().steerInput, -1);
  EXPECT_FLOAT_EQ(bus().handbrakeInput, 1);
  EXPECT_FLOAT_EQ(bus().throttleInput, 1) << "the pedals still act";

  // The stored steering of 1 was overridden and not overwritten: it returns without another
  // SetSteerInput, and the handbrake is released in the same step.
  VehicleTouchInput::stuntFinishOver = false;
  Apply(3);
  EXPECT_FLOAT_EQ(bus().steerInput, 1);
  EXPECT_FLOAT_EQ(bus().handbrakeInput, 0);
}

TEST_F(TouchInputTest, AHeldKeyAddsToIdleTouchControls) {
  // Stands for held keys. The touch side has not been used yet, so its race and steer values are
  // idle and the keys alone decide the first result.
  VehicleKeyboardAxes::Shared().race = 1;
  VehicleKeyboardAxes::Shared().steer = 0.5f;
  Apply(0);
  EXPECT_FLOAT_EQ(bus().throttleInput, 1);
  EXPECT_FLOAT_EQ(bus().steerInput, 0.5f);
  // Touch gives -1 and the key 0.5. The expected result is -1 and not the sum of -0.5, so the two
  // sources are compared by size and not added up.
  input().SetSteerInput(-1);  // the larger deflection wins
  Apply(0);
  EXPECT_FLOAT_EQ(bus().steerInput, -1);
}

TEST_F(TouchInputTest, TheBrakeLightIsOnWhileTheRaceInputIsNegative) {
  LensFlare& flare = Get<LensFlare>("Bus/body/BackLightFlare");
  EXPECT_FALSE(flare.enabled()) << "off as authored";
  // The first pair spells out the type that the bare braces after it take. The values alternate
  // between lit and unlit, so each check sees the light change, and no frame is stepped in
  // between: SetRaceInput switches it directly.
  for (auto [race, lit] : {std::pair{-1.0f, true}, {0.0f, false}, {-0.2f, true}, {1.0f, false}}) {
    input().SetRaceInput(race);
    EXPECT_EQ(flare.enabled(), lit) << race;
  }
}

TEST_F(TouchInputTest, PedalsHeldDriveTheBusAndStartClearsTheHandbrake) {
  EXPECT_FLOAT_EQ(input().myhandbrakeinput, 0);
  input().SetRaceInput(1);
  // 120 frames are about 2 s of game time, enough for the bus to be clearly rolling forward.
  world.Step(120);
  EXPECT_GT(bus().forwardSpeed(), 1.5f);
  // The bus must still roll forward for this to brake. Ten frames are about a sixth of a second,
  // too short to stop it; at rest the same input would reverse, with throttle -1 and no brake.
  input().SetRaceInput(-1);
  world.Step(10);
  EXPECT_FLOAT_EQ(bus().brakeInput, 1);
  EXPECT_FLOAT_EQ(bus().throttleInput, 0);
}

// The views are numbered 0 for fixed, 1 for follow and 2 for orbit. Fixed is a starting point that
// the button leaves and does not return to, so from then on the clicks alternate between 1 and 2.
TEST_F(DriveWorld, TheCameraButtonStepsFixedToFollowToOrbitAndBackToFollow) {
  Open(R"({"id": "camera", "name": "Camera", "components": [{"type": "BusCameraController",
    "view": "Fixed", "target": null}]})");
  auto& camera = Get<BusCameraController>("Camera");
  EXPECT_EQ(camera.currentView(), 0);
  for (int expected : {1, 2, 1, 2, 1}) {
    camera.CameraButtonClicked();
    // A click changes the requested view at once, while the current view catches up at the next
    // camera update.
    EXPECT_EQ(camera.requestedView(), expected);
    world.Step();  // applied at the camera update
    EXPECT_EQ(camera.currentView(), expected);
  }
  // The second click steps on from the requested view. Had both started from the current view, 1,
  // they would each have asked for 2.
  camera.CameraButtonClicked();
  camera.CameraButtonClicked();  // two clicks in one frame step twice: 1 -> 2 -> 1
  world.Step();
  EXPECT_EQ(camera.currentView(), 1);
}

TEST_F(DriveWorld, ThePointerFollowsTheChosenBusAtItsOwnHeight) {
  // The stored number counts from one and the children from zero, so 2 picks child 1. Numbers out
  // of range go to the nearest end: 9 gives the last of the three buses and 0 the first.
  const std::pair<int, int> cases[] = {{2, 1}, {1, 0}, {9, 2}, {0, 0}};  // SelectedBus, child
  for (auto [selected, child] : cases) {
    SCOPED_TRACE(selected);
    // Stored before the scene opens, so that the pointer finds the choice when it starts.
    Prefs::SetInt("SelectedBus", selected);
    Open(R"({"id": "cars", "name": "Cars", "tag": "Cars", "children": [
        {"id": "c0", "transform": {"position": [10, 1, 20], "rotation": [0, 30, 0]}},
        {"id": "c1", "transform": {"position": [-40, 2, 5], "rotation": [0, 200, 0]}},
        {"id": "c2", "transform": {"position": [7, 3, -60], "rotation": [0, 95, 0]}}]},
      {"id": "pointer", "name": "Pointer", "transform": {"position": [0, 50, 0],
       "rotation": [20, 0, 0]}, "components": [{"type": "CarPointerScript"}]})");
    world.Step();
    GameObject& bus = *world.Find("Cars")->child(static_cast<size_t>(child));
    const Transform& pointer = world.Find("Pointer")->transform();
    EXPECT_EQ(Get<CarPointerScript>("Pointer").selectedCar(), &bus);
    // Only x and z come from the bus; the height stays at the 50 the pointer was authored with.
    // For SelectedBus 2 the expected place is (-40, 50, 5).
    EXPECT_NEAR(Vector3::Distance(pointer.position(),
                                  {bus.transform().position().x, 50, bus.transform().position().z}),
                0, 1e-3);
    // The pitch of 20 is the pointer's own, the yaw is the bus's, and the roll is 90 although the
    // scene gives the pointer none. For SelectedBus 2 that makes (20, 200, 90).
    const Quaternion want = Quaternion::Euler(20, bus.transform().eulerAngles().y, 90);
    // Compared as the angle between the two rotations, because different Euler triples can
    // describe the same one.
    EXPECT_NEAR(Quaternion::Angle(pointer.rotation(), want), 0, 0.01);
  }
}

// The first arrow leaves scrollSpeed out and so shows the default, while the second sets it to 2.
// The second also refers to a quad listed after it, so references do not depend on the order of
// the objects.
TEST_F(DriveWorld, TheArrowTextureScrollsHalfAWidthPerSecondTowardNegativeX) {
  Open(R"({"id": "quad", "name": "Quad", "components": [{"type": "MeshFilter", "mesh": "Quad"},
      {"type": "MeshRenderer", "material": {"texture": "arrow"}}]},
    {"id": "arrow", "name": "Arrow", "components": [{"type": "Arrow", "quadObject": {"ref": "quad"}}]},
    {"id": "fast", "name": "Fast", "components": [{"type": "Arrow", "quadObject": {"ref": "quad2"},
      "scrollSpeed": 2}]},
    {"id": "quad2", "name": "Quad2", "components": [{"type": "MeshFilter", "mesh": "Quad"},
      {"type": "MeshRenderer"}]})");
  world.Step(60);  // the last frame runs at 1 s of game time
  // The offset is speed times game time: -0.5 for each second, after 1 s.
  EXPECT_NEAR(Get<MeshRenderer>("Quad").material().mainTextureOffset.x, -0.5f, 1e-4);
  EXPECT_EQ(Get<MeshRenderer>("Quad").material().mainTextureOffset.y, 0);
  // Two whole widths are expected as 2.0, so the offset is not wrapped back into the range from 0
  // to 1.
  EXPECT_NEAR(Get<MeshRenderer>("Quad2").material().mainTextureOffset.x, 2.0f, 1e-4);
}

}  // namespace
}  // namespace busline::test
