// The autopilot over the game's real city and levels: the road graph against the road boxes,
// the route search, and drive-to and walk-to played as script lines with real physics.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <regex>
#include <string>
#include <vector>

#include "RealGame.h"
#include "app/App.h"
#include "app/autopilot/RoadGraph.h"
#include "app/autopilot/RoutePlanner.h"
#include "app/script/ScriptParser.h"
#include "app/script/ScriptRunner.h"
#include "platform/physics/BoxCollider.h"

namespace busline::test {
namespace {

// The game's assets with the systems a headless run has and a fresh in-memory store, playing
// scripts.
class Game : public RealGame {
 public:
  Game() : RealGame(RegisterAllTypes) {}

  // Runs script text from the launch of `scene` (empty: on the scene already running): the exit
  // code and the failure line.
  ScriptResult Run(const std::string& scene, const std::string& text) {
    Script script;
    std::string error;
    if (!ScriptParser(engine().registry()).Parse(text, "case.script", script, error))
      return {2, error};
    ScriptRunner runner(engine(), store(), script, ScriptOptions{1.0 / 60.0, {}, {}},
                        [&] { return scene.empty() || Load(scene); });
    return runner.Run();
  }
};

// A road box of the city, as the loader built it.
struct RoadBox {
  const BoxCollider* box;
  bool Holds(Vector3 p) const {
    const Vector3 local = box->gameObject().transform().InverseTransformPoint(p) - box->center;
    return std::fabs(local.x) <= box->size.x / 2 + 0.01f &&
           std::fabs(local.z) <= box->size.z / 2 + 0.01f &&
           std::fabs(local.y - box->size.y / 2) <= 0.05f;  // on its top
  }
};

TEST(RoadGraphTest, EveryNodeAndEveryLaneOfTheCityLiesOnItsRoadBoxes) {
  Game game;
  ASSERT_TRUE(game.Load("Level1"));
  const RoadGraph* graph = FindObjectOfType<RoadGraph>();
  ASSERT_NE(graph, nullptr) << "the city carries its road graph";
  EXPECT_EQ(graph->Problems(), "");
  const GameObject& city = graph->gameObject();
  std::vector<RoadBox> roads;
  for (size_t i = 0; i < city.childCount(); ++i) {
    const GameObject& child = *city.child(i);
    if (child.name().rfind("Road", 0) != 0) continue;
    if (const auto* box = child.GetComponent<BoxCollider>(); box && !box->isTrigger)
      roads.push_back({box});
  }
  ASSERT_GE(roads.size(), 4u);
  const auto onRoad = [&](Vector3 p) {
    return std::any_of(roads.begin(), roads.end(), [&](const RoadBox& r) { return r.Holds(p); });
  };
  for (int n = 0; n < static_cast<int>(graph->nodes.size()); ++n)
    EXPECT_TRUE(onRoad(graph->WorldNode(n))) << "node " << n;
  // Both lanes and both kerbs of every edge, every metre.
  const float kerb = graph->roadWidth / 2 - 0.05f;
  for (int e = 0; e < graph->edgeCount(); ++e) {
    const Vector3 a = graph->WorldNode(graph->From(e)), b = graph->WorldNode(graph->To(e));
    const Vector3 along = (b - a).normalized();
    const Vector3 side{-along.z, 0, along.x};
    const int steps = static_cast<int>(Vector3::Distance(a, b));
    for (int s = 0; s <= steps; ++s) {
      for (float offset : {-kerb, -graph->laneOffset, 0.0f, graph->laneOffset, kerb}) {
        const Vector3 p = a + along * static_cast<float>(s) + side * offset;
        if (!onRoad(p)) {
          ADD_FAILURE() << "edge " << e << " leaves the roads at " << p.x << ", " << p.z;
          s = steps;
          break;
        }
      }
    }
  }
}

// Three by three junctions 100 m apart, nodes numbered row by row from the south-west.
RoadMap Grid() {
  RoadMap map;
  for (int z = 0; z < 3; ++z)
    for (int x = 0; x < 3; ++x)
      map.nodes.push_back({100.0f * static_cast<float>(x), 100.0f * static_cast<float>(z)});
  for (int n = 0; n < 9; ++n) {
    if (n % 3 < 2) map.edges.emplace_back(n, n + 1);
    if (n < 6) map.edges.emplace_back(n, n + 3);
  }
  return map;
}

TEST(RoutePlannerTest, PicksTheShortestWayAheadInTheLeftLane) {
  const struct {
    const char* name;
    Vector2 start, heading, goal;
    float length;         // metres, within 1 m
    Vector2 secondPoint;  // the first corner, or the goal's lane point on a straight
  } cases[] = {
      // Northward up the middle road: its lane is 3.5 m west of the centre line.
      {"straight ahead", {100, 20}, {0, 1}, {96.5f, 80}, 60, {96.5f, 80}},
      // A left turn is the tight corner, south-west of the junction; a right turn the wide one.
      {"left at the junction", {100, 20}, {0, 1}, {50, 96.5f}, 123, {96.5f, 96.5f}},
      {"right at the junction", {100, 20}, {0, 1}, {150, 103.5f}, 137, {96.5f, 103.5f}},
      // Behind it on its own road: around a block by four left turns, no turning round.
      {"behind: around a block", {100, 50}, {0, 1}, {96.5f, 30}, 352, {96.5f, 96.5f}},
      // Facing south, the way there is the other lane.
      {"facing the other way", {100, 50}, {0, -1}, {103.5f, 30}, 20, {103.5f, 30}},
      // A goal beside the lane: it moves across over the last 25 m.
      {"a goal on the centre line",
       {100, 20},
       {0, 1},
       {100, 80},
       35 + std::hypot(25.0f, 3.5f),
       {96.5f, 55}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto route = RoutePlanner::Plan(Grid(), c.start, c.heading, c.goal);
    ASSERT_TRUE(route.has_value());
    EXPECT_NEAR(route->length, c.length, 0.01f);
    ASSERT_GE(route->points.size(), 2u);
    EXPECT_NEAR(route->points[1].x, c.secondPoint.x, 0.01f);
    EXPECT_NEAR(route->points[1].y, c.secondPoint.y, 0.01f);
    EXPECT_NEAR(route->points.back().x, c.goal.x, 0.5f) << "it ends at the goal";
    EXPECT_NEAR(route->points.back().y, c.goal.y, 0.5f);
  }
  EXPECT_FALSE(RoutePlanner::Plan(RoadMap{}, {0, 0}, {0, 1}, {5, 5}).has_value());
}

constexpr const char* kStart = R"(pref int SelectedBus 1
pref int SelectedMode 2
pref int CurrentLevel 1
frames 1
tap @ObjectiveDialogScript.OkButtonClicked
)";

TEST(DriveToTest, DrivesLevel1FromItsPickUpStopToItsFinalStopAndWins) {
  Game game;
  const ScriptResult r = game.Run("Level1", std::string(kStart) + R"(expect inactive FinalStop
drive-to PickupStop 90
expect field @VehicleTouchInput.MyRaceInput 0
until 2 field @ParkingPositionScript.isReadyTostartParking true
tap StopUI/DoorButton
until 10 active FinalStop
drive-to FinalStop 120
until 10 field @GameplayScript.isGameComplete true
expect pref int UserCash 100
)");
  EXPECT_EQ(r.exitCode, 0) << r.message;
}

TEST(DriveToTest, SteersAroundAVanStandingInItsLane) {
  Game game;
  ASSERT_EQ(game.Run("Level1", kStart).exitCode, 0);
  // A van-sized block stands in the lane, 40 m ahead of bus 1; it would stop the bus dead.
  GameObject& van = game.engine().CreateGameObject("Van");
  van.transform().SetPosition({-50.5f, 1.25f, -160});
  van.AddComponent<BoxCollider>().size = {2.2f, 2.5f, 5};
  const ScriptResult r = game.Run("", R"(drive-to PickupStop 60
until 2 field @ParkingPositionScript.isReadyTostartParking true
)");
  EXPECT_EQ(r.exitCode, 0) << r.message;
}

TEST(WalkToTest, WalksTheDriverOnFootIntoTheBussBoardingVolumeWithTheStick) {
  Game game;
  const ScriptResult r = game.Run("Level2", std::string(kStart) + R"(expect active Driver
expect inactive @PlayerSitInCar.enterCarButton
walk-to Cars/Bus1/SitCar 20
expect active @PlayerSitInCar.enterCarButton
expect pref float JoyStickValX 0
expect pref float JoyStickValY 0
expect log "here"
)");
  EXPECT_EQ(r.exitCode, 0) << r.message;
}

TEST(DriveToTest, FailsWithWhatItFoundWhenTheGoalCannotBeReached) {
  const struct {
    const char* line;
    const char* message;  // a regular expression over the whole failure line
  } cases[] = {
      {"drive-to PickupStop 3",
       R"(case\.script:6: expected the bus's body inside a trigger volume of PickupStop within 3 s but found it [0-9]+\.[0-9] m away, at -?[0-9]+\.[0-9] m/s)"},
      {"drive-to FinalStop",
       R"(case\.script:6: expected a trigger volume on FinalStop or below it but found none active \(FinalStop is inactive\))"},
      {"drive-to Sun",
       R"(case\.script:6: expected a trigger volume on Sun or below it but found none)"},
      {"walk-to PickupStop 1",
       R"(case\.script:6: expected one active WalkingCharacter but found 0)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    Game game;
    const ScriptResult r = game.Run("Level1", std::string(kStart) + c.line + "\n");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(std::regex_match(r.message, std::regex(c.message))) << r.message;
  }
}

TEST(DriveToTest, TimesOutOnAGoalInsideABuildingWithWhereTheBusStands) {
  Game game;
  ASSERT_EQ(game.Run("Level1", kStart).exitCode, 0);
  // A volume in the middle of the building on the block east of the start: no road reaches it.
  GameObject& goal = game.engine().CreateGameObject("Vault");
  goal.transform().SetPosition({0, 1, -94});
  BoxCollider& volume = goal.AddComponent<BoxCollider>();
  volume.isTrigger = true;
  volume.size = {4, 2, 4};
  const ScriptResult r = game.Run("", "drive-to Vault 40\n");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_TRUE(std::regex_match(
      r.message, std::regex(R"(case\.script:1: expected the bus's body inside a trigger volume of )"
                            R"(Vault within 40 s but found it [0-9]+\.[0-9] m away, at )"
                            R"(-?[0-9]+\.[0-9] m/s)")))
      << r.message;
}

}  // namespace
}  // namespace busline::test
