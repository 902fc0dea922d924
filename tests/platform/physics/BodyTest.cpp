/*
 * Steps small worlds described in JSON and compares the state of their bodies with values worked
 * out by hand. The body tests load objects into a PhysicsTestWorld, fetch a Rigidbody by path, act
 * on it and call Steps, where one step is 0.02 s. Falling, the kinematic switch, teleports, forces
 * and torques come first; then a whole pile is run twice to compare the results bit for bit, and
 * bad field values must be refused at load. ContactLog keeps its entries in static storage, which
 * Tumble reads at the end of its run.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "CaseName.h"
#include "PhysicsTestWorld.h"
#include "platform/physics/Rigidbody.h"

namespace busline::test {
namespace {

// The slab is 1 m thick and centred at y = -0.5, so its top lies at y = 0 and a unit box rests
// with its centre at 0.5. Callers splice this object into a JSON array and add the brackets
// themselves.
constexpr const char* kGround =
    R"({"id": "ground", "name": "Ground", "transform": {"position": [0, -0.5, 0]},
        "components": [{"type": "BoxCollider", "size": [40, 1, 40]}]})";

// The path must name an object that carries a Rigidbody, since the result is dereferenced at once.
Rigidbody& BodyOf(PhysicsTestWorld& w, const std::string& path) {
  return *w.Get(path).GetComponent<Rigidbody>();
}

TEST(BodyTest, ABodyFallsAndRestsOnTheGround) {
  PhysicsTestWorld w;
  ASSERT_TRUE(w.LoadObjects(std::string("[") + kGround + R"(,
      {"id": "box", "name": "Box", "transform": {"position": [0, 5, 0]},
       "components": [{"type": "Rigidbody", "mass": 2}, {"type": "BoxCollider"}]}])"));
  Rigidbody& box = BodyOf(w, "Box");
  w.Steps(25);  // 0.5 s of free fall, stepped semi-implicitly: 5 - g dt^2 n (n + 1) / 2
  // With n = 25 the drop is 9.81 * 0.0004 * 325 = 1.275 m. The continuous formula g t^2 / 2 gives
  // 1.226 m, which would miss the tolerance.
  EXPECT_NEAR(box.position().y, 5 - 9.81 * 0.02 * 0.02 * 25 * 26 / 2, 1e-3);
  EXPECT_NEAR(box.velocity().y, -9.81 * 0.5, 1e-3);
  // The box lands after about 1 s in all, so these further 2.5 s leave it time to settle.
  w.Steps(125);
  EXPECT_NEAR(box.position().y, 0.5f, 0.01f);
  EXPECT_LT(box.velocity().magnitude(), 0.01f);
  EXPECT_NEAR(box.transform().up().y, 1.0f, 1e-4f);
}

TEST(BodyTest, TheKinematicSwitchFreezesAndReleasesABody) {
  PhysicsTestWorld w;
  ASSERT_TRUE(w.LoadObjects(std::string("[") + kGround + R"(,
      {"id": "box", "name": "Box", "transform": {"position": [0, 20, 0]},
       "components": [{"type": "Rigidbody"}, {"type": "BoxCollider"}]}])"));
  Rigidbody& box = BodyOf(w, "Box");
  w.Steps(20);
  box.SetKinematic(true);
  const Vector3 frozen = box.position();
  w.Steps(50);
  // Compared exactly, because a frozen body must not drift at all.
  EXPECT_EQ(box.position(), frozen);
  EXPECT_EQ(box.velocity(), Vector3::zero());
  box.AddForce({0, 1000, 0}, ForceMode::Impulse);  // ignored while kinematic
  box.SetPosition({3, 10, 0});                     // a teleport moves it nonetheless
  w.Steps(10);
  EXPECT_EQ(box.position(), Vector3(3, 10, 0));
  box.SetKinematic(false);  // falls again, from rest
  w.Steps(10);
  // Neither the speed from before the freeze, about -3.9 m/s, nor the ignored impulse may come
  // back: ten steps from rest drop the box by 9.81 * 0.0004 * 55 = 0.216 m.
  EXPECT_NEAR(box.position().y, 10 - 9.81 * 0.02 * 0.02 * 10 * 11 / 2, 1e-3);
  EXPECT_NEAR(box.velocity().y, -9.81 * 0.2, 1e-3);
  EXPECT_NEAR(box.position().x, 3, 1e-5);
}

TEST(BodyTest, AKinematicBodyMovedByItsTransformPushesADynamicOne) {
  PhysicsTestWorld w;
  ASSERT_TRUE(w.LoadObjects(std::string("[") + kGround + R"(,
      {"id": "pusher", "name": "Pusher", "transform": {"position": [-2, 0.5, 0]},
       "components": [{"type": "Rigidbody", "isKinematic": true}, {"type": "BoxCollider"},
                      {"type": "Slider", "velocity": [2, 0, 0]}]},
      {"id": "box", "name": "Box", "transform": {"position": [0, 0.5, 0]},
       "components": [{"type": "Rigidbody"}, {"type": "BoxCollider"}]}])"));
  w.Steps(100);  // 2 s at 2 m/s: the pusher travels 4 m, the box is shoved about 3 m
  EXPECT_NEAR(BodyOf(w, "Pusher").position().x, 2, 1e-3);
  EXPECT_NEAR(BodyOf(w, "Pusher").velocity().x, 2, 1e-3);
  // The pusher's front starts at x = -1.5 and the near face of the box at -0.5, so they meet after
  // 1 m. The other 3 m take the box to about x = 3, and the limit leaves some slack.
  EXPECT_GT(BodyOf(w, "Box").position().x, 2.5f);
}

TEST(BodyTest, SettingADynamicBodysTransformTeleportsItAndKeepsItsVelocity) {
  PhysicsTestWorld w;
  ASSERT_TRUE(w.LoadObjects(R"([{"id": "box", "name": "Box",
      "components": [{"type": "Rigidbody", "useGravity": false}, {"type": "BoxCollider"}]}])"));
  Rigidbody& box = BodyOf(w, "Box");
  box.SetVelocity({0, 0, 1});
  w.Steps(1);
  // The first step moved the box to z = 0.02 and this sets z back to 0. The 0.02 found at the end
  // is therefore the second step's work, which shows that the velocity outlived the teleport.
  box.transform().SetPosition({10, 0, 0});
  w.Steps(1);
  EXPECT_NEAR(box.position().x, 10, 1e-5);
  EXPECT_NEAR(box.position().z, 0.02, 1e-5);
  EXPECT_EQ(box.velocity(), Vector3(0, 0, 1));
}

struct ForceCase {
  const char* why;
  // Chooses AddRelativeForce, which takes the push in the body's own axes, over AddForce.
  bool relative;
  ForceMode mode;
  Vector3 expectedVelocity;  // after one step, from rest
};

// A 4 kg body turned 90 degrees to the right (its forward is world +x), pushed with (0, 0, 8).
const ForceCase kForceCases[] = {
    {"force, world axes: 8 / 4 kg over 0.02 s", false, ForceMode::Force, {0, 0, 0.04f}},
    {"force, own axes", true, ForceMode::Force, {0.04f, 0, 0}},
    {"acceleration ignores the mass", false, ForceMode::Acceleration, {0, 0, 0.16f}},
    {"acceleration, own axes", true, ForceMode::Acceleration, {0.16f, 0, 0}},
    {"impulse: 8 N s / 4 kg", false, ForceMode::Impulse, {0, 0, 2}},
    {"impulse, own axes", true, ForceMode::Impulse, {2, 0, 0}},
    {"velocity change", false, ForceMode::VelocityChange, {0, 0, 8}},
    {"velocity change, own axes", true, ForceMode::VelocityChange, {8, 0, 0}},
};

// GoogleTest finds this overload through the namespace of ForceCase, so it has to stay there;
// otherwise a parameter would be printed as raw bytes.
void PrintTo(const ForceCase& c, std::ostream* os) {
  *os << CaseName(c.why);
}

class ForceTest : public ::testing::TestWithParam<ForceCase> {};

TEST_P(ForceTest, ForcesActAlongWorldOrOwnAxes) {
  const ForceCase& c = GetParam();
  SCOPED_TRACE(c.why);
  PhysicsTestWorld w;
  ASSERT_TRUE(w.LoadObjects(R"([{"id": "box", "name": "Box",
      "transform": {"rotation": [0, 90, 0]},
      "components": [{"type": "Rigidbody", "mass": 4, "useGravity": false},
                     {"type": "BoxCollider"}]}])"));
  Rigidbody& box = BodyOf(w, "Box");
  const Vector3 push{0, 0, 8};
  // The body is yawed by 90 degrees so that the two calls cannot be confused: a plain force gives
  // 8 / 4 * 0.02 = 0.04 m/s on z, a relative one the same speed on x.
  c.relative ? box.AddRelativeForce(push, c.mode) : box.AddForce(push, c.mode);
  w.Steps(1);
  const Vector3 v = box.velocity();
  EXPECT_NEAR(v.x, c.expectedVelocity.x, 1e-4f);
  EXPECT_NEAR(v.y, c.expectedVelocity.y, 1e-4f);
  EXPECT_NEAR(v.z, c.expectedVelocity.z, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Cases, ForceTest, ::testing::ValuesIn(kForceCases), NameFromWhy());

// The parameterised cases are registered as Cases/ForceTest, so a plain TEST can use the bare
// suite name beside them.
TEST(ForceTest, TorqueTurnsAboutWorldOrOwnAxes) {
  PhysicsTestWorld w;
  ASSERT_TRUE(w.LoadObjects(R"([{"id": "box", "name": "Box",
      "transform": {"rotation": [0, 90, 0]},
      "components": [{"type": "Rigidbody", "useGravity": false, "angularDrag": 0},
                     {"type": "BoxCollider", "size": [1, 2, 3]}]}])"));
  Rigidbody& box = BodyOf(w, "Box");
  box.AddTorque({0, 5, 0}, ForceMode::Acceleration);  // rad/s^2 whatever the inertia
  w.Steps(1);
  EXPECT_NEAR(box.angularVelocity().y, 0.1f, 1e-4f);
  // Clears the 0.1 rad/s from the first torque, so that the next check sees the second torque
  // alone.
  box.SetAngularVelocity(Vector3::zero());
  box.AddRelativeTorque({0, 0, 2}, ForceMode::VelocityChange);  // about its forward, near +x
  // No step runs before the reading, as a velocity change counts at once. The forward axis is
  // taken from the body because the step above turned it by about 0.1 * 0.02 = 0.002 rad; a fixed
  // (2, 0, 0) would be off by about 0.004 on z, beyond the tolerance.
  const Vector3 expected = box.transform().forward() * 2;
  EXPECT_NEAR(box.angularVelocity().x, expected.x, 1e-4f);
  EXPECT_NEAR(box.angularVelocity().z, expected.z, 1e-4f);
  EXPECT_GT(expected.x, 1.99f);
}

// Boxes tumbling onto the ground and each other, through a trigger.
std::vector<float> Tumble() {
  PhysicsTestWorld w;
  std::string objects = std::string("[") + kGround +
                        R"(, {"id": "zone", "name": "Zone", "components": [
                              {"type": "BoxCollider", "isTrigger": true, "size": [4, 2, 4]},
                              {"type": "ContactLog"}]})";
  // Each box starts 1.2 m higher and 0.3 m further along x than the one before, turned further and
  // 1 kg heavier. Box 2, for example, starts at (-0.4, 3.4, 0.2) with rotation (34, 58, 5) and a
  // mass of 3 kg.
  for (int i = 0; i < 8; ++i) {
    objects += R"(, {"id": "b)" + std::to_string(i) + R"(", "transform": {"position": [)" +
               std::to_string(0.3 * i - 1) + ", " + std::to_string(1 + 1.2 * i) + ", " +
               std::to_string(0.1 * i) + R"(], "rotation": [)" + std::to_string(17 * i) + ", " +
               std::to_string(29 * i) + R"(, 5]}, "components": [{"type": "Rigidbody", "mass": )" +
               std::to_string(1 + i) + R"(}, {"type": "BoxCollider", "size": [1, 0.5, 0.8]}]})";
  }
  objects += "]";
  // An ASSERT would not compile here, since it returns without a value and this function returns a
  // vector.
  EXPECT_TRUE(w.LoadObjects(objects)) << w.world.lastError();
  w.Steps(200);
  std::vector<float> state;
  w.world.engine().ForEachObject(
      [&](GameObject& o) {
        const Vector3 p = o.transform().position();
        const Quaternion q = o.transform().rotation();
        state.insert(state.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
        return true;
      },
      false);
  // The count joins the state, so the two runs agree only if the static log starts from the same
  // point for each new world.
  state.push_back(static_cast<float>(ContactLog::entries.size()));
  return state;
}

TEST(DeterminismTest, TwoIdenticalRunsEndBitForBitTheSame) {
  const std::vector<float> first = Tumble();
  const std::vector<float> second = Tumble();
  // Has to stop the test on a mismatch, because memcmp reads first.size() floats from both
  // buffers.
  ASSERT_EQ(first.size(), second.size());
  // Compares bits, not values, so even 0 and -0 count as different.
  EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(float)), 0);
  EXPECT_GT(first.back(), 0);  // the trigger saw the pile
}

struct BadField {
  const char* component;
  const char* message;  // after "FILE: Parent/Thing: "
};

// Two kinds of bound appear: mass, size and radius must be above 0, whereas drag and spring may
// also be exactly 0.
const BadField kBadFields[] = {
    {R"({"type": "Rigidbody", "mass": -2})", "Rigidbody.mass: expected a value above 0, found -2"},
    {R"({"type": "Rigidbody", "drag": -1})",
     "Rigidbody.drag: expected a value of at least 0, found -1"},
    {R"({"type": "BoxCollider", "size": [1, 0, 2.5]})",
     "BoxCollider.size: expected each axis above 0, found (1, 0, 2.5)"},
    {R"({"type": "WheelCollider", "radius": 0})",
     "WheelCollider.radius: expected a value above 0, found 0"},
    {R"({"type": "WheelCollider", "spring": -5})",
     "WheelCollider.spring: expected a value of at least 0, found -5"},
};

TEST(BadFieldTest, BadValuesAreRefusedAtLoadWithObjectAndField) {
  for (const BadField& c : kBadFields) {
    SCOPED_TRACE(c.component);
    // A new world for each row keeps an error from one row out of the next row's check.
    PhysicsTestWorld w;
    EXPECT_FALSE(w.LoadObjects(std::string(R"([{"id": "p", "name": "Parent", "children": [
        {"id": "t", "name": "Thing", "components": [)") +
                               c.component + "]}]}]"));
    // The error begins with a file name that the test leaves open, so it searches for the part
    // from the object path onwards.
    const std::string place = std::string(": Parent/Thing: ") + c.message;
    EXPECT_NE(w.world.lastError().find(place), std::string::npos) << w.world.lastError();
  }
}

}  // namespace
}  // namespace busline::test
