// A run of the physics is a function of its inputs: replays rely on it. A fixed run (boxes
// tumbling onto static boxes and each other, a kinematic pusher sweeping through, a bus driving,
// hitting a crate and steering, a trigger on its way) is hashed bit for bit after every step.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "PhysicsTestWorld.h"
#include "platform/vehicles/VehicleController.h"
#include "platform/vehicles/VehicleTypes.h"

namespace busline::test {
namespace {

constexpr const char* kRun = R"([
  {"id": "ground", "name": "Ground", "transform": {"position": [0, -0.5, 0]},
   "components": [{"type": "BoxCollider", "size": [200, 1, 200]}]},
  {"id": "ramp", "name": "Ramp", "transform": {"position": [0, 0.5, 10], "rotation": [20, 0, 0]},
   "components": [{"type": "BoxCollider", "size": [4, 1, 6]}]},
  {"id": "step", "name": "Step", "transform": {"position": [3, 1, 10], "rotation": [0, 30, 0]},
   "components": [{"type": "BoxCollider", "size": [2, 2, 2]}]},
  {"id": "box1", "name": "Box1", "transform": {"position": [0.3, 4, 9], "rotation": [30, 10, 45]},
   "components": [{"type": "Rigidbody", "mass": 2}, {"type": "BoxCollider"},
                  {"type": "ContactLog"}]},
  {"id": "box2", "name": "Box2", "transform": {"position": [2.6, 5, 10.2], "rotation": [0, 45, 15]},
   "components": [{"type": "Rigidbody", "mass": 5},
                  {"type": "BoxCollider", "size": [1.5, 0.5, 1]}]},
  {"id": "box3", "name": "Box3", "transform": {"position": [0.8, 7, 9.5], "rotation": [60, 0, 0]},
   "components": [{"type": "Rigidbody", "mass": 1, "angularDrag": 0.5},
                  {"type": "BoxCollider", "size": [0.6, 0.6, 0.6]}]},
  {"id": "box4", "name": "Box4", "transform": {"position": [-1, 3, 12]},
   "components": [{"type": "Rigidbody", "mass": 3, "drag": 0.2}, {"type": "BoxCollider"},
                  {"type": "Launcher", "velocity": [2, 0, -1]}]},
  {"id": "pusher", "name": "Pusher", "transform": {"position": [-6, 0.6, 14]},
   "components": [{"type": "Rigidbody", "isKinematic": true},
                  {"type": "BoxCollider", "size": [1, 1.2, 3]},
                  {"type": "Slider", "velocity": [1.5, 0, 0]}]},
  {"id": "crate", "name": "Crate", "transform": {"position": [-20, 0.5, -10]},
   "components": [{"type": "Rigidbody", "mass": 40}, {"type": "BoxCollider"},
                  {"type": "ContactLog"}]},
  {"id": "zone", "name": "Zone", "transform": {"position": [-20, 1, -4]},
   "components": [{"type": "BoxCollider", "isTrigger": true, "size": [10, 2, 2]},
                  {"type": "ContactLog"}]},
  {"id": "bus", "name": "Bus", "transform": {"position": [-20, 0.05, -20]},
   "components": [{"type": "Rigidbody", "mass": 12000, "centerOfMass": [0, 1.1, -0.3]},
                  {"type": "VehicleController"}, {"type": "ContactLog"}],
   "children": [
     {"id": "body", "name": "body", "transform": {"position": [0, 1.8, 0]},
      "components": [{"type": "BoxCollider", "size": [2.55, 2.8, 12]}]},
     {"id": "fl", "name": "WheelFL", "transform": {"position": [-1.05, 0.85, 3.3]},
      "components": [{"type": "WheelCollider", "steered": true}]},
     {"id": "fr", "name": "WheelFR", "transform": {"position": [1.05, 0.85, 3.3]},
      "components": [{"type": "WheelCollider", "steered": true}]},
     {"id": "rl", "name": "WheelRL", "transform": {"position": [-1.05, 0.85, -2.6]},
      "components": [{"type": "WheelCollider", "driven": true}]},
     {"id": "rr", "name": "WheelRR", "transform": {"position": [1.05, 0.85, -2.6]},
      "components": [{"type": "WheelCollider", "driven": true}]}]}])";

// What is hashed, in this order; the wheels are posed by the vehicle each step.
const char* const kMoving[] = {"Box1",        "Box2",        "Box3",       "Box4",
                               "Pusher",      "Crate",       "Bus",        "Bus/WheelFL",
                               "Bus/WheelFR", "Bus/WheelRL", "Bus/WheelRR"};
constexpr int kSteps = 400;  // 8 s

// FNV-1a over the bit patterns, so that -0 and 0 or the last bit of a float count.
struct Hash {
  uint64_t value = 0xcbf29ce484222325ull;
  void Add(uint32_t word) {
    for (int i = 0; i < 4; ++i) {
      value ^= (word >> (8 * i)) & 0xffu;
      value *= 0x100000001b3ull;
    }
  }
  void Add(float f) { Add(std::bit_cast<uint32_t>(f)); }
  void Add(const std::string& s) {
    for (char c : s)
      Add(static_cast<uint32_t>(static_cast<unsigned char>(c)));
  }
};

struct Trace {
  std::vector<uint64_t> poses;  // the running hash of every pose, after each step
  uint64_t hooks = 0;           // the trigger and collision hooks, in the order they came
};

// Settles on the brake, drives straight (into the crate, through the zone), then steers left,
// then right while braking a little.
void DriveBus(VehicleController& bus, int step) {
  if (step < 50) {
    bus.SetInputs(0, 0, 1, 0);
  } else if (step < 220) {
    bus.SetInputs(0, 1, 0, 0);
  } else if (step < 320) {
    bus.SetInputs(-1, 0.7f, 0, 0);
  } else {
    bus.SetInputs(0.6f, 0, 0.3f, 0);
  }
}

// Plays the run; `inspect` then sees the world as the run left it.
Trace RunFixed(const std::function<void(PhysicsTestWorld&)>& inspect = {}) {
  PhysicsTestWorld w(RegisterVehicleTypes);
  Trace trace;
  if (!w.LoadObjects(kRun)) {
    ADD_FAILURE() << w.world.lastError();
    return trace;
  }
  std::vector<const Transform*> moving;
  for (const char* path : kMoving)
    moving.push_back(&w.Get(path).transform());
  VehicleController& bus = *w.Get("Bus").GetComponent<VehicleController>();
  Hash poses;
  for (int step = 0; step < kSteps; ++step) {
    DriveBus(bus, step);
    w.Steps(1);
    for (const Transform* t : moving) {
      const Vector3 p = t->position();
      const Quaternion q = t->rotation();
      for (float f : {p.x, p.y, p.z, q.x, q.y, q.z, q.w})
        poses.Add(f);
    }
    trace.poses.push_back(poses.value);
  }
  Hash hooks;
  for (const ContactLog::Entry& e : ContactLog::entries) {
    hooks.Add(e.receiver + "<" + e.other + ":" + e.kind + "@" + std::to_string(e.step) + ";");
  }
  trace.hooks = hooks.value;
  if (inspect) inspect(w);
  return trace;
}

// The run hears something: a run that stood still or met nothing would hash the same forever.
TEST(GoldenRunTest, TheRunMovesAndMeets) {
  RunFixed([](PhysicsTestWorld& w) {
    const std::string heard = ContactLog::Summary();
    EXPECT_NE(heard.find("Crate<body: Hit@"), std::string::npos) << heard;
    EXPECT_NE(heard.find("Zone<body: Enter@"), std::string::npos) << heard;
    EXPECT_NE(heard.find("Box1<Ramp: Hit@"), std::string::npos) << heard;
    const Transform& bus = w.Get("Bus").transform();
    EXPECT_GT(bus.position().z, -10);                        // it went past the crate's place
    EXPECT_LT(bus.forward().x, -0.2f);                       // and turned left
    EXPECT_GT(w.Get("Pusher").transform().position().x, 5);  // the pusher swept through
  });
}

#if defined(BUSLINE_GOLDEN_PHYSICS)
// This build's hash of the run. Changing it is a conscious decision: it means a replay recorded
// before the change no longer plays the same, and the commit that changes it says why.
constexpr uint64_t kGoldenPoses = 0xc37e636cb8e528e1;
constexpr uint64_t kGoldenHooks = 0x3cc6021d5a942dbe;

TEST(GoldenRunTest, TheFixedRunHashesAsPinned) {
  const Trace trace = RunFixed();
  ASSERT_EQ(trace.poses.size(), static_cast<size_t>(kSteps));
  EXPECT_EQ(trace.poses.back(), kGoldenPoses) << std::hex << "0x" << trace.poses.back();
  EXPECT_EQ(trace.hooks, kGoldenHooks) << std::hex << "0x" << trace.hooks;
}
#else
// The first step (1-based) at which two traces part, or 0.
int FirstDifference(const Trace& a, const Trace& b) {
  for (size_t i = 0; i < a.poses.size() && i < b.poses.size(); ++i) {
    if (a.poses[i] != b.poses[i]) return static_cast<int>(i) + 1;
  }
  return a.poses.size() == b.poses.size() ? 0 : static_cast<int>(a.poses.size()) + 1;
}

// Another build's floating-point code may round differently: here two runs must agree.
TEST(GoldenRunTest, TwoRunsInOneProcessAgreeStepForStep) {
  const Trace first = RunFixed();
  const Trace second = RunFixed();
  ASSERT_EQ(first.poses.size(), static_cast<size_t>(kSteps));
  EXPECT_EQ(FirstDifference(first, second), 0);
  EXPECT_EQ(first.hooks, second.hooks);
}
#endif

}  // namespace
}  // namespace busline::test
