// The walking-character kit on a real body: speed, crouch, turning, keeping to a thin ground,
// jumping and landing, walls and triggers, the animator's flags, and the control base's
// camera-relative moves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "PhysicsTestWorld.h"
#include "platform/core/TypeInfo.h"
#include "platform/math/Mathf.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderTypes.h"
#include "platform/vehicles/CharacterUserControl.h"
#include "platform/vehicles/VehicleTypes.h"
#include "platform/vehicles/WalkingCharacter.h"

namespace busline::test {
namespace {

// A control whose stick and crouch key the test sets.
class TestControl : public CharacterUserControl {
 public:
  // x is to the right and y is ahead; the value holds for every later step until the test sets
  // another.
  Vector2 axes;
  bool crouch = false;
  static void Describe(TypeInfo<TestControl>& t) { t.base<CharacterUserControl>(); }

 protected:
  Vector2 ReadAxes() override { return axes; }
  bool ReadCrouch() override { return crouch; }
  // The key never asks for a jump, so in these tests a jump comes from a direct RequestJump()
  // call.
  bool ReadJump() override { return false; }
};

// A ground 0.2 m thick whose top is y = 0, and a 1.8 m figure of 70 kg standing on it at the
// origin, facing +z, with walk, crouch and jump flags.
const char* const kGroundAndWalker = R"(
  {"id": "ground", "name": "Ground", "transform": {"position": [0, -0.1, 0]},
   "components": [{"type": "BoxCollider", "size": [200, 0.2, 200]}]},
  {"id": "w", "name": "Walker", "transform": {"position": [0, 0.9, 0]}, "components": [
    {"type": "Rigidbody", "mass": 70}, {"type": "BoxCollider", "size": [0.5, 1.8, 0.5]},
    {"type": "WalkingCharacter", "moveSpeed": 2.5, "turnSpeed": 180, "jumpSpeed": 4.5,
     "crouchSpeedFactor": 0.5},
    {"type": "TestControl"},
    {"type": "Animator", "parameters": [{"name": "walk"}, {"name": "crouch"},
     {"name": "jump"}]}]})";

// A world with the ground, the walker and `more` objects.
class WalkerWorld {
 public:
  // `more` is spliced in behind the walker inside the same JSON array, so it must start with a
  // comma. A failed ASSERT_TRUE leaves only this function, and the calling test still runs on.
  void Load(const std::string& more = "") {
    ASSERT_TRUE(w.LoadObjects(std::string("[") + kGroundAndWalker + more + "]"))
        << w.world.lastError();
    w.Steps(10);  // settled on the ground
  }
  // Load must have succeeded before this and the accessors below are used: they dereference what
  // they look up without a null check.
  GameObject& walker() { return w.Get("Walker"); }
  WalkingCharacter& character() { return *walker().GetComponent<WalkingCharacter>(); }
  TestControl& control() { return *walker().GetComponent<TestControl>(); }
  Vector3 at() { return walker().transform().position(); }
  float yaw() { return walker().transform().eulerAngles().y; }
  // The set flags joined by single spaces, in the order of the list and not in the order they were
  // set, so an expected text must read "walk crouch" and never "crouch walk". No flag set gives an
  // empty string.
  std::string Flags() {
    const Animator& a = *walker().GetComponent<Animator>();
    std::string s;
    for (const char* f : {"walk", "crouch", "jump"})
      if (a.GetBool(f)) s += (s.empty() ? "" : " ") + std::string(f);
    return s;
  }

  PhysicsTestWorld w{[](TypeRegistry& r) {
    RegisterRenderTypes(r);
    RegisterVehicleTypes(r);
    r.Register<TestControl>("TestControl");
  }};
};

// The world is a base of its own, apart from the gtest fixture, so that the table test below can
// build a new one for each row.
class WalkerTest : public ::testing::Test, public WalkerWorld {};

struct WalkCase {
  const char* why;
  Vector2 axes;
  bool crouch;
  Vector3 velocity;  // m/s, horizontal
  const char* flags;
};

// Expected speeds are moveSpeed 2.5 times the stick, whose length is capped at 1: {1, 1} becomes
// {0.7071, 0.7071}, which gives 1.7678 on each axis. Crouching multiplies by 0.5, hence 1.25.
const WalkCase kWalks[] = {
    {"full stick ahead walks at moveSpeed", {0, 1}, false, {0, 0, 2.5f}, "walk"},
    {"half stick walks at half speed", {0, 0.5f}, false, {0, 0, 1.25f}, "walk"},
    {"a diagonal of two full keys is one full stick", {1, 1}, false, {1.7678f, 0, 1.7678f}, "walk"},
    {"crouching slows by crouchSpeedFactor", {-1, 0}, true, {-1.25f, 0, 0}, "walk crouch"},
    {"no stick stands", {0, 0}, false, {0, 0, 0}, ""},
    {"crouching in place", {0, 0}, true, {0, 0, 0}, "crouch"},
};

TEST(WalkerWalkTest, ItWalksAtItsSpeedOnTheGroundAndItsFlagsFollow) {
  for (const WalkCase& c : kWalks) {
    SCOPED_TRACE(c.why);
    WalkerWorld walk;  // a fresh world per case
    walk.Load();
    walk.control().axes = c.axes;
    walk.control().crouch = c.crouch;
    // Half a second under way before measuring, so that the start from rest does not pull the
    // average down.
    walk.w.Steps(25);
    const Vector3 from = walk.at();
    float lowest = from.y, highest = from.y;
    // The height is sampled after every step, because a short hop or dip would not show in the end
    // position.
    for (int i = 0; i < 100; ++i) {  // 2 s
      walk.w.Steps(1);
      lowest = std::min(lowest, walk.at().y);
      highest = std::max(highest, walk.at().y);
    }
    // The speed comes from the distance really covered, 5 m in 2 s at full stick, and is checked
    // apart from velocity() below: a body that is stuck while reporting 2.5 m/s would fail here.
    const Vector3 v = (walk.at() - from) / 2.0f;
    EXPECT_NEAR(v.x, c.velocity.x, 0.01f);
    EXPECT_NEAR(v.z, c.velocity.z, 0.01f);
    EXPECT_NEAR(walk.character().velocity().x, c.velocity.x, 0.01f);
    EXPECT_NEAR(walk.character().velocity().z, c.velocity.z, 0.01f);
    // The figure's centre stands at half its height, 0.9, so the two limits leave 2 cm either way.
    EXPECT_GT(lowest, 0.88f) << "it keeps to the ground, on top of it";
    EXPECT_LT(highest, 0.92f);
    EXPECT_TRUE(walk.character().grounded());
    EXPECT_EQ(walk.Flags(), c.flags);
    EXPECT_EQ(walk.w.world.LogFrom(), "");
  }
}

TEST_F(WalkerTest, ItTurnsAtTurnSpeedTowardsItsWayWhileItWalksThatWay) {
  Load();
  control().axes = {1, 0};
  w.Steps(10);  // 180 deg/s for 0.2 s
  EXPECT_NEAR(yaw(), 36, 0.01f);
  EXPECT_NEAR(character().velocity().x, 2.5f, 0.01f) << "the move is not held back by the turn";
  // Another 0.8 s would be 144 degrees at full rate, but only 54 are left; the turn has to stop at
  // 90 without overshooting.
  w.Steps(40);
  EXPECT_NEAR(yaw(), 90, 0.01f);
  control().axes = {0, -1};  // about turn: the shorter way, either side
  // 0.5 s at 180 deg/s is exactly the 90 degrees from +x to -z. DeltaAngle is used since 180 and
  // -180 are the same heading.
  w.Steps(25);
  EXPECT_NEAR(Mathf::DeltaAngle(yaw(), 180), 0, 0.01f);
  const Vector3 up = walker().transform().up();
  EXPECT_NEAR(up.y, 1, 1e-5f) << "upright throughout";
}

TEST_F(WalkerTest, AJumpLeavesTheGroundAndLandsWhileACrouchedJumpIsRefused) {
  Load();
  control().crouch = true;
  control().RequestJump();
  // 0.4 s is close to the top of a jump, about 1 m up, so a jump taken by mistake could not be
  // missed at this moment.
  w.Steps(20);
  EXPECT_NEAR(at().y, 0.9f, 0.02f) << "no jump while crouching";
  control().crouch = false;
  control().RequestJump();
  // Starts below the standing height of 0.9, so the first sample replaces it.
  float highest = 0;
  std::string airborneFlags;
  // 80 steps are 1.6 s, which covers the 0.92 s flight and leaves time to settle. Step 20, at 0.4
  // s, is still in the air and is where the flags are read.
  for (int step = 1; step <= 80; ++step) {
    w.Steps(1);
    highest = std::max(highest, at().y);
    if (step != 20) continue;
    airborneFlags = Flags();
    EXPECT_FALSE(character().grounded());
  }
  // 4.5 m/s up under 9.81 m/s^2: about 1 m up and 0.92 s in the air.
  EXPECT_NEAR(highest - 0.9f, 1.0f, 0.06f);
  // The stick is at rest and crouch is released, so no other flag may show.
  EXPECT_EQ(airborneFlags, "jump");
  EXPECT_NEAR(at().y, 0.9f, 0.02f) << "landed on the thin ground, not through it";
  EXPECT_TRUE(character().grounded());
  EXPECT_EQ(Flags(), "");
}

TEST_F(WalkerTest, WallsStopItAndTriggersSeeIt) {
  Load(R"(, {"id": "zone", "name": "Zone", "transform": {"position": [0, 1, 3]}, "components": [
      {"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 1]}, {"type": "ContactLog"}]},
    {"id": "wall", "name": "Wall", "transform": {"position": [0, 1.5, 6]},
     "components": [{"type": "BoxCollider", "size": [4, 3, 1]}]})");
  control().axes = {0, 1};
  w.Steps(200);  // 4 s: 10 m if nothing stopped it
  // The wall's near face is 6 - 0.5 = 5.5, and the figure's centre stays half its depth, 0.25, in
  // front of it.
  EXPECT_NEAR(at().z, 5.25f, 0.03f) << "against the wall's face at z = 5.5";
  EXPECT_NEAR(at().y, 0.9f, 0.02f);
  const std::string contacts = ContactLog::Summary();
  // rfind with position 0 tests for a prefix: the first contact must be the walker entering the
  // zone, whatever the step number.
  EXPECT_EQ(contacts.rfind("Zone<Walker: Enter@", 0), 0u) << contacts;
  // An exit shows that it walked out of the far side, so the trigger did not block it as the wall
  // does.
  EXPECT_NE(contacts.find("Exit@"), std::string::npos) << contacts;
}

struct AxesCase {
  const char* why;
  Vector3 cameraEuler;  // degrees; no camera when x is NaN
  Vector2 axes;
  Vector3 move;
};

// A yaw of 90 turns ahead from +z to +x and right from +x to -z. The tilt of 30 must neither
// shorten the move nor give it a y part. Looking straight down, the view has no horizontal
// direction to follow.
const AxesCase kAxes[] = {
    {"no camera: ahead is world forward", {NAN, 0, 0}, {0, 1}, {0, 0, 1}},
    {"no camera: right is world right", {NAN, 0, 0}, {1, 0}, {1, 0, 0}},
    {"no camera: the magnitude is kept", {NAN, 0, 0}, {0.5f, -0.5f}, {0.5f, 0, -0.5f}},
    {"a camera looking east, tilted down: ahead is east", {30, 90, 0}, {0, 1}, {1, 0, 0}},
    {"and its right is south", {30, 90, 0}, {1, 0}, {0, 0, -1}},
    {"a camera looking straight down falls back to world axes", {90, 0, 0}, {0, 1}, {0, 0, 1}},
};

TEST_F(WalkerTest, TheControlTurnsStickAxesIntoCameraRelativeMoves) {
  // The camera is loaded inactive, and the table rows pass it to MoveFor directly; it is switched
  // on only for the last part of the test.
  Load(R"(, {"id": "cam", "name": "Camera", "tag": "MainCamera", "active": false,
    "components": [{"type": "Camera"}]})");
  Camera& camera = *w.Get("Camera").GetComponent<Camera>();
  for (const AxesCase& c : kAxes) {
    SCOPED_TRACE(c.why);
    // NaN compares unequal even to itself, so isnan is the only way to recognise the rows without
    // a camera.
    const bool none = std::isnan(c.cameraEuler.x);
    if (!none) camera.transform().SetEulerAngles(c.cameraEuler);
    const Vector3 m = CharacterUserControl::MoveFor(c.axes, none ? nullptr : &camera);
    EXPECT_NEAR(m.x, c.move.x, 1e-5f);
    EXPECT_NEAR(m.y, c.move.y, 1e-5f);
    EXPECT_NEAR(m.z, c.move.z, 1e-5f);
  }
  // Through the main camera in a scene: the stick ahead walks the way the camera looks.
  camera.transform().SetEulerAngles({20, 90, 0});
  w.Get("Camera").SetActive(true);
  // Checked first, so that a wrong main camera is not mistaken for a wrong walk.
  ASSERT_EQ(Camera::main(), &camera);
  control().axes = {0, 1};
  // After 1 s the walk must be along +x; without the camera the same stick would lead along +z.
  w.Steps(50);
  EXPECT_NEAR(character().velocity().x, 2.5f, 0.01f);
  EXPECT_NEAR(character().velocity().z, 0, 0.01f);
}

}  // namespace
}  // namespace busline::test
