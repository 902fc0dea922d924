// The bus's handling figures, measured in simulated time against the targets of a 12 m city bus:
// governed top speed about 80 km/h, 0 to 50 km/h in about 10 s, 80 to 0 km/h in at most 55 m, a
// wall-to-wall turning circle of 21 to 24 m, visible lean in corners and no roll-over at city
// speeds. Each test prints what it measured.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iostream>

#include "BusWorld.h"
#include "platform/math/Mathf.h"
#include "platform/physics/WheelCollider.h"
#include "platform/vehicles/VehicleDamage.h"
#include "platform/vehicles/VehicleTelemetry.h"

namespace busline::test {
namespace {

constexpr float kStep = 0.02f;  // s per physics step

// One bus on the ground, settled on its wheels with the brake on, then driven step by step.
class Proving {
 public:
  explicit Proving(Vector3 start = {0, 0.05f, 0}, const std::string& more = "") {
    EXPECT_TRUE(w.LoadObjects(std::string("[") + kGround + "," + BusAt("Bus", start) + more + "]"))
        << w.world.lastError();
    bus = &w.Bus("Bus");
    bus->SetInputs(0, 0, 1, 0);
    w.Steps(100);
  }
  // Runs `steps` physics steps, calling drive() before each; stops early when it returns false.
  int Drive(int steps, const std::function<bool()>& drive) {
    for (int i = 0; i < steps; ++i) {
      if (!drive()) return i;
      w.Steps(1);
    }
    return steps;
  }
  // Holds `kmh` with a plain proportional throttle, steering as given.
  void Cruise(float kmh, float steer) {
    const float error = kmh / 3.6f - bus->forwardSpeed();
    bus->SetInputs(steer, Mathf::Clamp01(error), error < -0.5f ? 0.2f : 0, 0);
  }
  float Lean() const {  // degrees, positive leaning to the left
    return std::asin(Mathf::Clamp(bus->transform().right().y, -1.0f, 1.0f)) * Mathf::Rad2Deg;
  }
  float Tilt() const {  // degrees between the bus's up and the world's
    return std::acos(Mathf::Clamp(bus->transform().up().y, -1.0f, 1.0f)) * Mathf::Rad2Deg;
  }
  bool AllWheelsDown() const {
    return std::all_of(bus->wheels().begin(), bus->wheels().end(),
                       [](const Ref<WheelCollider>& w) { return w.Peek()->isGrounded(); });
  }

  BusWorld w;
  VehicleController* bus = nullptr;
};

TEST(HandlingTest, StandsStillOnItsWheels) {
  Proving p;
  EXPECT_LT(std::fabs(p.bus->forwardSpeed()), 0.01f);
  EXPECT_LT(p.Tilt(), 1.5f);  // nose a little up: the engine at the back loads the rear springs
  EXPECT_TRUE(p.AllWheelsDown());
  // The body hangs on its springs, clear of the ground.
  EXPECT_GT(p.bus->transform().position().y, -0.3f);
  EXPECT_LT(p.bus->transform().position().y, 0.1f);
  // The wheel objects are posed for drawing: on the road, springs loaded.
  for (const Ref<WheelCollider>& ref : p.bus->wheels()) {
    const WheelCollider& w = *ref.Peek();
    SCOPED_TRACE(w.gameObject().name());
    EXPECT_NEAR(w.transform().position().y, w.radius, 0.01f);
    EXPECT_GT(w.compression(), 0.05f);
    EXPECT_GT(w.load(), 20000);  // a quarter of 12 t, give or take the axle
  }
}

TEST(HandlingTest, AcceleratesFrom0To50InAbout10SecondsAndIsGovernedAt80) {
  Proving p;
  const auto* telemetry = p.bus->gameObject().GetComponent<VehicleTelemetry>();
  float to50 = -1, top = 0;
  std::vector<int> gears;  // at 10, 30, 50 and 70 km/h
  int step = 0;
  p.Drive(90 * 50, [&] {
    p.bus->SetInputs(0, 1, 0, 0);
    const float kmh = p.bus->speedKmh();
    if (to50 < 0 && kmh >= 50) to50 = static_cast<float>(step) * kStep;
    if (gears.size() < 4 && kmh >= std::array{10.f, 30.f, 50.f, 70.f}[gears.size()])
      gears.push_back(telemetry->gear());
    if (step >= 80 * 50) top = std::max(top, kmh);
    ++step;
    return true;
  });
  std::cout << "measured: 0 to 50 km/h in " << to50 << " s; top speed " << top << " km/h\n";
  EXPECT_GE(to50, 7.0f);
  EXPECT_LE(to50, 13.0f);
  EXPECT_NEAR(top, 80.0f, 2.0f);
  EXPECT_EQ(gears, (std::vector<int>{1, 3, 4, 5}));
  // The wheels spin with the road: v / (2 pi r) turns a second.
  const WheelCollider& wheel = *p.bus->wheels().front().Peek();
  EXPECT_NEAR(wheel.rpm(), p.bus->forwardSpeed() / (2 * Mathf::PI * wheel.radius) * 60, 5);
  EXPECT_LT(p.Tilt(), 2.0f);
}

TEST(HandlingTest, BrakesFrom80To0WithinFiftyFiveMetres) {
  Proving p;
  const int reached = p.Drive(120 * 50, [&] {
    p.bus->SetInputs(0, 1, 0, 0);
    return p.bus->speedKmh() < 80;
  });
  ASSERT_LT(reached, 120 * 50) << "never reached 80 km/h";
  const Vector3 from = p.bus->transform().position();
  float peakPitch = 0;
  const int stopped = p.Drive(20 * 50, [&] {
    p.bus->SetInputs(0, 0, 1, 0);
    peakPitch = std::max(peakPitch, std::fabs(p.bus->transform().forward().y));
    return p.bus->speedKmh() > 0.1f;
  });
  const float distance = Vector3::Distance(p.bus->transform().position(), from);
  std::cout << "measured: 80 to 0 km/h in " << distance << " m, " << stopped * kStep << " s\n";
  EXPECT_LE(distance, 55.0f);
  EXPECT_GE(distance, 30.0f);                                   // a bus, not a sports car
  EXPECT_LT(std::fabs(p.bus->transform().position().x), 0.5f);  // straight
  EXPECT_LT(std::asin(peakPitch) * Mathf::Rad2Deg, 6.0f);
  // The brake then holds it.
  p.Drive(100, [&] { return true; });
  EXPECT_LT(std::fabs(p.bus->forwardSpeed()), 0.05f);
}

class TurnTest : public ::testing::TestWithParam<float> {};  // steer input: -1 left, 1 right

TEST_P(TurnTest, TurnsWallToWallWithin21To24Metres) {
  const float steer = GetParam();
  Proving p;
  p.Drive(15 * 50, [&] {  // into the circle
    p.Cruise(8, steer);
    return true;
  });
  float minX = 1e9f, maxX = -1e9f, minZ = 1e9f, maxZ = -1e9f;
  p.Drive(40 * 50, [&] {  // more than one full turn at 8 km/h
    p.Cruise(8, steer);
    for (const Vector3& c : BodyCorners(*p.bus)) {
      minX = std::min(minX, c.x);
      maxX = std::max(maxX, c.x);
      minZ = std::min(minZ, c.z);
      maxZ = std::max(maxZ, c.z);
    }
    return true;
  });
  const float diameter = std::max(maxX - minX, maxZ - minZ);
  std::cout << "measured: turning circle " << diameter << " m (" << (maxX - minX) << " by "
            << (maxZ - minZ) << "), steer " << steer << "\n";
  EXPECT_GE(diameter, 21.0f);
  EXPECT_LE(diameter, 24.0f);
  EXPECT_NEAR(maxX - minX, maxZ - minZ, 0.5f);  // a circle, not a drift
}

INSTANTIATE_TEST_SUITE_P(BothWays, TurnTest, ::testing::Values(-1.0f, 1.0f));

class LeanTest : public ::testing::TestWithParam<float> {};  // steer input

TEST_P(LeanTest, LeansOutwardInACornerAndStaysUprightAtFullLockAt40) {
  const float steer = GetParam();
  {
    // A steady bend of about 25 m radius at 30 km/h: about 2.8 m/s^2 sideways.
    Proving p;
    p.Drive(10 * 50, [&] {
      p.Cruise(30, 0);
      return true;
    });
    float lean = 0;
    p.Drive(8 * 50, [&] {
      p.Cruise(30, steer * 0.3f);
      lean = p.Lean();
      return true;
    });
    const float outward = steer > 0 ? lean : -lean;
    std::cout << "measured: lean " << outward << " degrees outward at 30 km/h, steer "
              << steer * 0.3f << "\n";
    EXPECT_GE(outward, 1.5f);
    EXPECT_LE(outward, 8.0f);
  }
  {
    // Full lock at 40 km/h: it may slide wide, but it stays on its wheels.
    Proving p;
    p.Drive(15 * 50, [&] {
      p.Cruise(40, 0);
      return true;
    });
    float worst = 0;
    p.Drive(10 * 50, [&] {
      p.Cruise(40, steer);
      worst = std::max(worst, p.Tilt());
      return true;
    });
    std::cout << "measured: greatest tilt " << worst << " degrees at full lock from 40 km/h\n";
    EXPECT_LT(worst, 12.0f);
    p.Drive(5 * 50, [&] {
      p.bus->SetInputs(0, 0, 1, 0);
      return true;
    });
    EXPECT_LT(p.Tilt(), 1.0f);
    EXPECT_TRUE(p.AllWheelsDown());
  }
}

INSTANTIATE_TEST_SUITE_P(BothWays, LeanTest, ::testing::Values(-1.0f, 1.0f));

struct ImpactCase {
  float kmh;     // held until the wall
  float startZ;  // m; the wall's face is at z = 11.5, the bus's nose 6 m ahead of its origin
  int hard;      // hard collisions counted
};

TEST(DamageTest, OnlyHardImpactsCount) {
  for (const ImpactCase& c : {ImpactCase{3, 0, 0}, ImpactCase{30, -40, 1}}) {
    SCOPED_TRACE(c.kmh);
    Proving p({0, 0.05f, c.startZ}, R"(, {"id": "wall", "name": "Wall",
        "transform": {"position": [0, 1.5, 12]},
        "components": [{"type": "BoxCollider", "size": [10, 3, 1]}]})");
    const auto* damage = p.bus->gameObject().GetComponent<VehicleDamage>();
    p.Drive(25 * 50, [&] {
      p.Cruise(c.kmh, 0);
      return true;
    });
    EXPECT_GT(p.bus->transform().position().z, 4);  // it did reach the wall
    EXPECT_EQ(damage->hardCollisions(), c.hard);
    if (c.hard) {
      EXPECT_NEAR(damage->lastImpactSpeed(), c.kmh / 3.6f, 1.0f);
    }
  }
}

}  // namespace
}  // namespace busline::test
