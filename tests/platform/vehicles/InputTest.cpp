// Inputs and the hooks the game overrides: the race axis mapping, the keyboard axes, the
// continuous forward-reverse switch on a real bus, and derived inputs and controllers.
#include <gtest/gtest.h>

#include <cmath>

#include "BusWorld.h"
#include "platform/core/TypeInfo.h"
#include "platform/vehicles/VehicleInput.h"
#include "platform/vehicles/VehicleKeyboardAxes.h"
#include "platform/vehicles/VehicleTypes.h"

namespace busline::test {
namespace {

// One row of the table: the arguments for MapRaceInput, then the throttle and brake it must give.
// A negative speed means rolling backwards.
struct RaceCase {
  const char* why;
  bool continuous;
  bool reverseHeld;
  float race, speed;  // race axis, forward speed m/s
  float throttle, brake;
};

// With the continuous switch on, the sign of the speed decides: forward at -3 m/s brakes. With it
// off, the same axis and speed drive, and back needs the reverse key to give negative throttle.
const RaceCase kRaceCases[] = {
    {"back while rolling forward brakes", true, false, -1, 5, 0, 1},
    {"back at a standstill reverses", true, false, -1, 0, -1, 0},
    {"back while reversing keeps reversing", true, false, -0.5f, -3, -0.5f, 0},
    {"forward while rolling backwards brakes", true, false, 1, -3, 0, 1},
    {"forward at a standstill drives", true, false, 0.6f, 0, 0.6f, 0},
    {"forward while rolling forward drives", true, false, 0.7f, 5, 0.7f, 0},
    {"a touch below the dead zone does nothing at rest", true, false, 0.05f, 0, 0, 0},
    {"switch off: back only brakes, even at rest", false, false, -1, 0, 0, 1},
    {"switch off: back with the reverse key reverses", false, true, -1, 0, -1, 0},
    {"switch off: forward drives", false, false, 1, -3, 1, 0},
};

TEST(InputTest, TheRaceAxisBecomesThrottleAndBrake) {
  for (const RaceCase& c : kRaceCases) {
    SCOPED_TRACE(c.why);
    // 9 is no expected result, so an output that MapRaceInput left unwritten would fail the checks
    // below.
    float throttle = 9, brake = 9;
    VehicleInput::MapRaceInput(c.race, c.speed, c.continuous, c.reverseHeld, throttle, brake);
    EXPECT_EQ(throttle, c.throttle);
    EXPECT_EQ(brake, c.brake);
  }
}

TEST(InputTest, KeysAndTouchShareTheChannelsAndTheLargerDeflectionWins) {
  EXPECT_EQ(VehicleInput::CombineAxis(0, 0.5f), 0.5f);      // a key with no touch
  EXPECT_EQ(VehicleInput::CombineAxis(1, 0), 1);            // an idle keyboard keeps the pedal
  EXPECT_EQ(VehicleInput::CombineAxis(-0.3f, 0.8f), 0.8f);  // the larger wins, either sign
  EXPECT_EQ(VehicleInput::CombineAxis(0.9f, -0.2f), 0.9f);
  Input keys;
  keys.Press(Key::W);
  keys.Press(Key::Left);
  keys.Press(Key::Space);
  keys.Press(Key::RightControl);
  // The axes are a snapshot of the keys held now, so the later press of Down needs a second
  // FromKeys call to show.
  const VehicleKeyboardAxes a = VehicleKeyboardAxes::FromKeys(keys);
  EXPECT_EQ(a.race, 1);
  EXPECT_EQ(a.steer, -1);
  EXPECT_EQ(a.handbrake, 1);
  EXPECT_TRUE(a.reverseHeld);
  // W is still held from above, so the race axis has 1 and -1 to add up.
  keys.Press(Key::Down);  // both ways at once cancel
  EXPECT_EQ(VehicleKeyboardAxes::FromKeys(keys).race, 0);
}

// The base input on a bus: back on the keyboard while rolling forward brakes to a stop, then
// reverses, governed at the reverse speed.
TEST(InputTest, ContinuousForwardReverseBrakesThenReverses) {
  BusWorld w;
  // The prefab leaves the input's target empty; this override points it at the bus itself, so that
  // the keyboard axes reach the controller.
  ASSERT_TRUE(w.LoadObjects(
      std::string("[") + kGround + "," +
      BusAt("Bus", {0, 0.05f, 0}, 0, R"("bus/VehicleInput.target": {"ref": "bus"})") + "]"))
      << w.world.lastError();
  VehicleController& bus = w.Bus("Bus");
  VehicleKeyboardAxes& keys = VehicleKeyboardAxes::Shared();
  // Shared() hands out one object that outlives the test, so it is cleared here and again after
  // the run; otherwise a held axis would carry over into other tests.
  keys = {};
  keys.race = 1;
  w.Steps(250);  // 5 s forward
  const float before = bus.speedKmh();
  keys.race = -1;
  // Records the phases in the order they are met. "braked" can be added only to "forward", and
  // "reversing" only after "braked", so the final comparison proves both the order and that
  // neither was skipped.
  std::string phases = "forward";
  float slowest = 0;
  for (int i = 0; i < 25 * 50; ++i) {
    w.Steps(1);
    // Full brake, no throttle and under 1 km/h must hold in the same step. Reversing asks for
    // throttle -1, so the two phases cannot both be added in one step.
    if (phases == "forward" && bus.brakeInput == 1 && bus.throttleInput == 0 && bus.speedKmh() < 1)
      phases += " braked";
    if (phases.ends_with("braked") && bus.throttleInput == -1 && bus.speedKmh() < -1)
      phases += " reversing";
    // Reversing speeds are negative, so the minimum is the fastest reverse reached in the 25 s,
    // expected at about -15 km/h.
    slowest = std::min(slowest, bus.speedKmh());
  }
  keys = {};
  EXPECT_GT(before, 20);
  EXPECT_EQ(phases, "forward braked reversing");
  EXPECT_NEAR(slowest, -15, 1);  // governed at maxReverseSpeed
}

// A game input: derived, registered with its base, reached by a lookup of the base.
class ScriptedInput : public VehicleInput {
 public:
  int calls = 0;
  // Naming the base here is what the test relies on when it looks the component up as a
  // VehicleInput and asks IsA.
  static void Describe(TypeInfo<ScriptedInput>& t) { t.base<VehicleInput>(); }

 protected:
  // Fixed inputs, with no keyboard involved: the test recognises this hook's work by the throttle
  // of 0.25 on the controller.
  void ComputeInputs(VehicleController& target) override {
    ++calls;
    target.SetInputs(0.5f, 0.25f, 0, 0);
  }
};

// A game controller addition: sees the forward speed on every step, frozen or not.
class SpeedTap : public VehicleController {
 public:
  // One entry for each call of the hook, so its size counts the physics steps the controller saw.
  std::vector<float> speeds;
  static void Describe(TypeInfo<SpeedTap>& t) { t.base<VehicleController>(); }

 protected:
  void OnPhysicsStep(float speed) override {
    // The speed handed to the hook must match what forwardSpeed() reports at that moment, so a
    // derived class may use either.
    EXPECT_EQ(speed, forwardSpeed());
    speeds.push_back(speed);
  }
};

void RegisterHookTypes(TypeRegistry& r) {
  r.Register<ScriptedInput>("ScriptedInput");
  r.Register<SpeedTap>("SpeedTap");
}

TEST(HookTest, DerivedInputsAndControllersGetTheirHooks) {
  // BusWorld registers just the vehicle types, so this test passes its own callback to a
  // PhysicsTestWorld. The vehicle types go first because the derived types name them as bases. No
  // prefab is written here, which is why the bus is spelled out in the scene.
  PhysicsTestWorld w([](TypeRegistry& r) {
    RegisterVehicleTypes(r);
    RegisterHookTypes(r);
  });
  // A bus with the game's controller in place of the pack's, driven by the game's input.
  ASSERT_TRUE(w.LoadObjects(std::string("[") + kGround + R"(,
      {"id": "tap", "name": "Tap", "transform": {"position": [10, 0.05, 0]},
       "components": [{"type": "Rigidbody", "mass": 12000, "centerOfMass": [0, 1.1, 0]},
                      {"type": "SpeedTap"}],
       "children": [
         {"id": "body", "name": "body", "transform": {"position": [0, 1.8, 0]},
          "components": [{"type": "BoxCollider", "size": [2.55, 2.8, 12]}]},
         {"id": "w1", "transform": {"position": [-1.05, 0.85, 3.3]},
          "components": [{"type": "WheelCollider", "steered": true}]},
         {"id": "w2", "transform": {"position": [1.05, 0.85, 3.3]},
          "components": [{"type": "WheelCollider", "steered": true}]},
         {"id": "w3", "transform": {"position": [-1.05, 0.85, -2.6]},
          "components": [{"type": "WheelCollider", "driven": true}]},
         {"id": "w4", "transform": {"position": [1.05, 0.85, -2.6]},
          "components": [{"type": "WheelCollider", "driven": true}]}]},
      {"id": "controls", "name": "Controls", "components": [{"type": "ScriptedInput"}]}])"))
      << w.world.lastError();
  GameObject& tapObject = w.Get("Tap");
  // The lookup asks for the base type and the cast then proves that the object found is the
  // derived one. The input below is checked the same way.
  auto* tap = dynamic_cast<SpeedTap*>(tapObject.GetComponent<VehicleController>());
  ASSERT_NE(tap, nullptr);
  VehicleInput* found = w.Get("Controls").GetComponent<VehicleInput>();
  auto* input = dynamic_cast<ScriptedInput*>(found);
  ASSERT_NE(input, nullptr);
  EXPECT_TRUE(input->type()->IsA(*w.world.engine().registry().Find("VehicleInput")));

  w.Steps(20);
  EXPECT_EQ(input->calls, 0);  // no target, no hook
  EXPECT_EQ(tap->speeds.size(), 20u);
  // From here the input has a vehicle to drive, so its hook starts to run; the 20 steps before it
  // must have left calls at 0.
  input->target.Set(tap);
  w.Steps(100);
  EXPECT_EQ(input->calls, 100);  // once a step
  EXPECT_EQ(tap->throttleInput, 0.25f);
  EXPECT_GT(tap->forwardSpeed(), 1);
  // A kinematic body is the frozen case: the hook still runs and is given speed 0. The entries add
  // up to 20 + 100 + 10 = 130.
  tap->body()->SetKinematic(true);
  w.Steps(10);
  EXPECT_EQ(tap->speeds.size(), 130u);
  EXPECT_EQ(tap->speeds.back(), 0);
}

TEST(ControllerTest, AControllerWithoutBodyOrWheelsSaysSoOnce) {
  BusWorld w;
  ASSERT_TRUE(w.LoadObjects(R"([
      {"id": "a", "name": "NoBody", "components": [{"type": "VehicleController"}]},
      {"id": "b", "name": "NoWheels", "components": [{"type": "Rigidbody"},
                                                     {"type": "VehicleController"}]}])"));
  // Ten steps give a repeated complaint ten chances to appear, and the whole log is compared, so a
  // second copy of either line would fail.
  w.Steps(10);
  EXPECT_EQ(w.world.LogFrom(),
            "NoBody: VehicleController: needs a Rigidbody on its object\n"
            "NoWheels: VehicleController: no WheelCollider below it");
}

TEST(ControllerTest, BadTuningIsRefusedAtLoadNamingTheObjectAndField) {
  // Each row is a field spliced into the controller's JSON and the text the load error must
  // contain. The bounds differ in kind: brakeForce may be 0, while topSpeed must be above it.
  const struct {
    const char* fields;
    const char* error;
  } cases[] = {
      {R"("brakeForce": -1)",
       "Bus: VehicleController.brakeForce: expected a value of at least 0, found -1"},
      {R"("steerLock": 2)",
       "Bus: VehicleController.steerLock: expected a value from 0 to 1.2, found 2"},
      {R"("topSpeed": 0)", "Bus: VehicleController.topSpeed: expected a value above 0, found 0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fields);
    // A new world for each case, so lastError() can come only from this load.
    BusWorld w;
    EXPECT_FALSE(w.LoadObjects(std::string(R"([{"id": "b", "name": "Bus", "components": [
        {"type": "VehicleController", )") +
                               c.fields + "}]}]"));
    EXPECT_NE(w.world.lastError().find(c.error), std::string::npos) << w.world.lastError();
  }
}

}  // namespace
}  // namespace busline::test
