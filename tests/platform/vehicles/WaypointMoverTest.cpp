// The waypoint mover: speed along the path, corners, the end and the loop, facing, the two stop
// switches, game time, and a kinematic body that meets a trigger on the way.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "PhysicsTestWorld.h"
#include "platform/core/TypeInfo.h"
#include "platform/math/Mathf.h"
#include "platform/vehicles/VehicleTypes.h"
#include "platform/vehicles/WaypointMover.h"

namespace busline::test {
namespace {

// Records the waypoints reached, through the hook and through the event.
class RecordingMover : public WaypointMover {
 public:
  std::vector<int> hooked;
  int raised = 0;
  void Awake() override {
    WaypointMover::Awake();
    waypointReached.Add([this] { ++raised; });
  }
  static void Describe(TypeInfo<RecordingMover>& t) { t.base<WaypointMover>(); }

 protected:
  void OnWaypointReached(int index) override { hooked.push_back(index); }
};

// A 10 m square from the origin: A (10, 0, 0), B (10, 0, 10), C (0, 0, 10), D (0, 0, 0), and a
// mover at the origin facing +z; 5 m/s, so each side takes 2 s.
std::string Square(const std::string& moverFields) {
  return R"([{"id": "a", "name": "A", "transform": {"position": [10, 0, 0]}},
    {"id": "b", "name": "B", "transform": {"position": [10, 0, 10]}},
    {"id": "c", "name": "C", "transform": {"position": [0, 0, 10]}},
    {"id": "d", "name": "D", "transform": {"position": [0, 0, 0]}},
    {"id": "m", "name": "Mover", "components": [{"type": "RecordingMover", "speed": 5,
     "reachDistance": 0, )" +
         moverFields + "}]}]";
}

class MoverTest : public ::testing::Test {
 protected:
  void Load(const std::string& moverFields) {
    ASSERT_TRUE(w.LoadObjects(Square(moverFields))) << w.world.lastError();
  }
  RecordingMover& mover() { return *w.Get("Mover").GetComponent<RecordingMover>(); }
  Vector3 at() { return w.Get("Mover").transform().position(); }
  float yaw() { return w.Get("Mover").transform().eulerAngles().y; }
  void Seconds(double s) { w.world.Step(static_cast<int>(std::lround(s * 60))); }

  PhysicsTestWorld w{[](TypeRegistry& r) {
    RegisterVehicleTypes(r);
    r.Register<RecordingMover>("RecordingMover");
  }};
};

void ExpectYaw(float got, float want, float tolerance) {
  EXPECT_NEAR(Mathf::DeltaAngle(want, got), 0, tolerance) << "yaw " << got << ", wanted " << want;
}

void ExpectNear(Vector3 got, Vector3 want) {
  EXPECT_NEAR(got.x, want.x, 1e-3f);
  EXPECT_NEAR(got.y, want.y, 1e-3f);
  EXPECT_NEAR(got.z, want.z, 1e-3f);
}

struct PathCase {
  const char* why;
  double at;  // seconds since the scene started
  Vector3 position;
  float yaw;  // degrees
  std::vector<int> reached;
  bool finished;
};

TEST_F(MoverTest, ItFollowsThePathAtItsSpeedFacingItsWayAndStopsAtTheEnd) {
  Load(R"("waypoints": [{"ref": "a"}, {"ref": "b"}])");
  const PathCase cases[] = {
      {"half the first side in 1 s, turned towards A at once", 1, {5, 0, 0}, 90, {}, false},
      {"the corner is taken within the frame, speed kept", 3, {10, 0, 5}, 0, {0}, false},
      {"the last waypoint ends the path", 4, {10, 0, 10}, 0, {0, 1}, true},
      {"and it stays there", 6, {10, 0, 10}, 0, {0, 1}, true},
  };
  double now = 0;
  for (const PathCase& c : cases) {
    SCOPED_TRACE(c.why);
    Seconds(c.at - now);
    now = c.at;
    ExpectNear(at(), c.position);
    ExpectYaw(yaw(), c.yaw, 0.01f);
    EXPECT_EQ(mover().hooked, c.reached);
    EXPECT_EQ(mover().raised, static_cast<int>(c.reached.size()));
    EXPECT_EQ(mover().finished(), c.finished);
  }
}

TEST_F(MoverTest, WithLoopItGoesRoundAgain) {
  Load(R"("waypoints": [{"ref": "a"}, {"ref": "b"}, {"ref": "c"}, {"ref": "d"}], "loop": true)");
  Seconds(9);  // once round (8 s), then half of the first side again
  ExpectNear(at(), {5, 0, 0});
  EXPECT_EQ(mover().hooked, (std::vector<int>{0, 1, 2, 3}));
  EXPECT_FALSE(mover().finished());
  EXPECT_EQ(mover().currentIndex(), 0);
}

TEST_F(MoverTest, WithATurnSpeedItTurnsGradually) {
  Load(R"("waypoints": [{"ref": "a"}, {"ref": "b"}], "turnSpeed": 90)");
  Seconds(2);  // facing +z still, at 90 deg/s it has turned to +x long before A
  ExpectYaw(yaw(), 90, 0.01f);
  Seconds(0.5);  // half a second after A: 45 of the 90 degrees towards B
  ExpectYaw(yaw(), 45, 0.5f);
  ExpectNear(at(), {10, 0, 2.5f});  // the path itself is not rounded
}

TEST_F(MoverTest, PauseDisableAndTimeScaleZeroHoldItWithoutLosingThePath) {
  Load(R"("waypoints": [{"ref": "a"}, {"ref": "b"}])");
  Seconds(1);
  const struct {
    const char* why;
    std::function<void(RecordingMover&)> stop, go;
  } holds[] = {
      {"paused", [](RecordingMover& m) { m.Pause(); }, [](RecordingMover& m) { m.Resume(); }},
      {"disabled", [](RecordingMover& m) { m.SetEnabled(false); },
       [](RecordingMover& m) { m.SetEnabled(true); }},
      {"time scale 0", [](RecordingMover&) { Time::setTimeScale(0); },
       [](RecordingMover&) { Time::setTimeScale(1); }},
  };
  float x = 5;
  for (const auto& h : holds) {
    SCOPED_TRACE(h.why);
    h.stop(mover());
    Seconds(1);
    ExpectNear(at(), {x, 0, 0});
    h.go(mover());
    Seconds(0.2);  // on from where it stood
    x += 1;
    ExpectNear(at(), {x, 0, 0});
  }
  EXPECT_FALSE(mover().isPaused());
}

TEST_F(MoverTest, RestartPlacesItOnTheFirstWaypointAndStartsOver) {
  Load(R"("waypoints": [{"ref": "a"}, {"ref": "b"}])");
  Seconds(5);
  ASSERT_TRUE(mover().finished());
  mover().Restart();
  ExpectNear(at(), {10, 0, 0});
  ExpectYaw(yaw(), 0, 0.01f);  // facing B
  EXPECT_FALSE(mover().finished());
  Seconds(1);
  ExpectNear(at(), {10, 0, 5});
  EXPECT_EQ(mover().hooked, (std::vector<int>{0, 1, 0}));
}

TEST_F(MoverTest, AnEmptyPathIsReportedOnce) {
  Load(R"("waypoints": [])");
  Seconds(1);
  ExpectNear(at(), {0, 0, 0});
  EXPECT_EQ(w.world.LogFrom(), "S: Mover: RecordingMover.waypoints: no waypoints; it stands still");
}

TEST(MoverFieldTest, BadValuesAreRefusedAtLoadNamingTheObjectAndField) {
  const struct {
    const char* fields;
    const char* error;
  } cases[] = {
      {R"("speed": -1)", "Mover: RecordingMover.speed: expected a value of at least 0, found -1"},
      {R"("reachDistance": -2)",
       "Mover: RecordingMover.reachDistance: expected a value of at least 0, found -2"},
      {R"("turnSpeed": -90)",
       "Mover: RecordingMover.turnSpeed: expected a value of at least 0, found -90"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fields);
    PhysicsTestWorld w([](TypeRegistry& r) {
      RegisterVehicleTypes(r);
      r.Register<RecordingMover>("RecordingMover");
    });
    EXPECT_FALSE(w.LoadObjects(Square(c.fields)));
    EXPECT_NE(w.world.lastError().find(c.error), std::string::npos) << w.world.lastError();
  }
}

// A mover with a 1 m box meets a static trigger 2 m wide at x = 10 on its way: in from x = 8.5,
// out past x = 11.5, at 5 m/s. A kinematic body is moved once per physics step (0.1 m); a plain
// collider once a frame (1/12 m), seen by the next step.
TEST(MoverBodyTest, AMoverMeetsTriggersOnItsWay) {
  const struct {
    const char* why;
    const char* body;
    const char* contacts;
  } cases[] = {
      {"a kinematic body", R"({"type": "Rigidbody", "isKinematic": true},)",
       "Zone<Mover: Enter@86 Stay@87-114 Exit@115"},
      {"a static collider moved by its transform", "", "Zone<Mover: Enter@86 Stay@87-115 Exit@116"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    PhysicsTestWorld w([](TypeRegistry& r) { RegisterVehicleTypes(r); });
    ASSERT_TRUE(
        w.LoadObjects(R"([{"id": "end", "name": "End", "transform": {"position": [20, 0, 0]}},
      {"id": "zone", "name": "Zone", "transform": {"position": [10, 0, 0]}, "components": [
        {"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]}, {"type": "ContactLog"}]},
      {"id": "m", "name": "Mover", "components": [)" +
                      std::string(c.body) + R"({"type": "BoxCollider"},
        {"type": "WaypointMover", "speed": 5, "waypoints": [{"ref": "end"}]}]}])"))
        << w.world.lastError();
    w.Steps(150);
    EXPECT_EQ(ContactLog::Summary(), c.contacts);
    EXPECT_NEAR(w.Get("Mover").transform().position().x, 15, 0.1f);
    EXPECT_EQ(w.world.LogFrom(), "");
  }
}

}  // namespace
}  // namespace busline::test
