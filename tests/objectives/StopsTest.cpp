// The pick-up and final stops, their end triggers and the checkpoint, on a small level: six
// buses as boxes under "Cars", a stop with its marker, arrow and waiting passenger, and a final
// stop authored inactive.
#include <gtest/gtest.h>

#include <string>

#include "DriveTypes.h"
#include "TestWorld.h"
#include "level/GameplayScript.h"
#include "objectives/CheckPointScript.h"
#include "objectives/FinalPositionScript.h"
#include "objectives/ParkingPositionScript.h"
#include "objectives/PassengerEndPosition.h"
#include "objectives/PassengerEndPositionFinalPosition.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Animator.h"
#include "platform/store/Prefs.h"
#include "platform/store/Store.h"
#include "platform/ui/Image.h"
#include "platform/vehicles/WaypointMover.h"

namespace busline::test {
namespace {

constexpr double kFrame = 0.1;  // game seconds per test frame: ten make the one-second hold

// Bus n stands at x = -40 + 8n and height 0.5 + 0.25n, so Bus1 is at (-32, 0.75, -60) and Bus6 at
// (8, 2, -60). The different heights let the docking test tell whether each bus kept its own. Only
// Bus1 is active, as the chosen bus would be, and the yaw of 30 differs from that of both stops.
std::string Buses() {
  std::string out = R"({"id": "cars", "name": "Cars", "children": [)";
  for (int n = 1; n <= 6; ++n) {
    const std::string id = "bus" + std::to_string(n);
    out += (n > 1 ? ", " : "") + std::string(R"({"id": ")") + id + R"(", "name": "Bus)" +
           std::to_string(n) + R"(", "tag": "Player", "active": )" + (n == 1 ? "true" : "false") +
           R"(, "transform": {"position": [)" + std::to_string(-40 + 8 * n) + ", " +
           std::to_string(0.5 + 0.25 * n) + R"(, -60], "rotation": [0, 30, 0]},
      "components": [{"type": "Rigidbody", "isKinematic": true},
                     {"type": "BoxCollider", "size": [2.5, 1, 10]}]})";
  }
  return out + "]}";
}

// A stop's children: marker (child 0), arrow and the passenger group, the passenger walking
// from `from` to the end trigger `to`.
std::string StopChildren(const std::string& prefix, const std::string& to, bool groupActive) {
  // Returns a "children" property without a trailing comma, so it has to come last in the stop's
  // object. `prefix` keeps the ids unique, while the names stay the same for both stops because
  // the scripts look up "arrow" and "Characters" by name. The marker must stay first, as it is
  // found by index 0. The passenger's mover starts disabled, so nobody walks until a door opens.
  return R"("children": [{"id": ")" + prefix + R"(Marker", "name": "Marker"},
      {"id": ")" +
         prefix + R"(Arrow", "name": "arrow"},
      {"id": ")" +
         prefix + R"(Group", "name": "Characters", "active": )" + (groupActive ? "true" : "false") +
         R"(, "children": [{"id": ")" + prefix +
         R"(Passenger", "name": "Passenger", "tag": "passengers",
        "transform": {"position": [0, 0.5, -4]},
        "components": [{"type": "Rigidbody", "isKinematic": true},
          {"type": "BoxCollider", "size": [0.5, 1, 0.5]},
          {"type": "WaypointMover", "enabled": false, "speed": 4, "waypoints": [{"ref": ")" +
         to + R"("}]},
          {"type": "Animator", "parameters": [{"name": "walk"}]}]}]}])";
}

// The whole level as a JSON array, brackets included. The bus slots of both stops are null and get
// filled at run time. Everything the stops should show starts inactive: their cameras, the gate,
// both hold images, the final stop and its passenger group.
std::string Scene() {
  return "[" + Buses() + R"(,
    {"id": "ground", "transform": {"position": [0, -0.5, 0]},
     "components": [{"type": "BoxCollider", "size": [400, 1, 400]}]},
    {"id": "level", "name": "Level", "components": [{"type": "GameplayScript",
      "GameCompleteDialog": {"ref": "complete"}}]},
    {"id": "complete", "active": false},
    {"id": "mainCamera", "name": "MainCamera"},
    {"id": "stopCamera", "name": "StopCamera", "active": false},
    {"id": "finalCamera", "name": "FinalCamera", "active": false},
    {"id": "gate", "name": "Gate", "active": false},
    {"id": "image", "name": "Hold", "active": false, "components": [{"type": "Image", "fillMethod": "Horizontal", "fillAmount": 0}]},
    {"id": "finalImage", "name": "FinalHold", "active": false, "components": [{"type": "Image", "fillMethod": "Horizontal", "fillAmount": 0}]},
    {"id": "stop", "name": "Stop", "transform": {"position": [20, 0, 40], "rotation": [0, 90, 0]},
     "components": [{"type": "BoxCollider", "isTrigger": true, "size": [6, 4, 12]},
       {"type": "ParkingPositionScript", "parkingImage": {"ref": "image"},
        "MainCamera": {"ref": "mainCamera"}, "ParkingCamera": {"ref": "stopCamera"},
        "Buses": [null, null, null, null, null, null], "OpenGateButton": {"ref": "gate"},
        "FinalPosition": {"ref": "final"}}],
     )" + StopChildren("stop", "boarding", true) +
         R"(},
    {"id": "boarding", "name": "Boarding", "transform": {"position": [20, 0.5, 36]},
     "components": [{"type": "BoxCollider", "isTrigger": true, "size": [1, 2, 1]},
                    {"type": "PassengerEndPosition"}]},
    {"id": "final", "name": "Final", "active": false,
     "transform": {"position": [-30, 0, 80], "rotation": [0, 180, 0]},
     "components": [{"type": "BoxCollider", "isTrigger": true, "size": [6, 4, 12]},
       {"type": "FinalPositionScript", "parkingImage": {"ref": "finalImage"},
        "MainCamera": {"ref": "mainCamera"}, "ParkingCamera": {"ref": "finalCamera"},
        "Buses": [null, null, null, null, null, null], "Characters": {"ref": "finalGroup"}}],
     )" + StopChildren("final", "alighting", false) +
         R"(},
    {"id": "alighting", "name": "Alighting", "transform": {"position": [-26, 0.5, 84]},
     "components": [{"type": "BoxCollider", "isTrigger": true, "size": [1, 2, 1]},
                    {"type": "PassengerEndPositionFinalPosition"}]},
    {"id": "path", "name": "Path"},
    {"id": "checkpoint", "name": "Checkpoint", "components": [{"type": "CheckPointScript",
      "checkpointpath": {"ref": "path"}}]}])";
}

class StopsTest : public ::testing::Test {
 protected:
  // The scene is written once; Open can then load it again as often as a test needs.
  void SetUp() override {
    world.WriteScene("S", R"({"objects": )" + Scene() + "}");
    Open();
  }
  // Loads the level afresh.
  void Open() {
    // The flag is static, so a level won by an earlier test would still count as won here.
    GameplayScript::isGameComplete = false;
    ASSERT_TRUE(world.Load("S")) << world.lastError();
    // One frame lets the scripts start before a test calls their handlers.
    Step();
  }
  void Step(int frames = 1) { world.Step(frames, kFrame); }
  // Finds inactive objects too, such as the final stop before it is its turn, and throws when
  // there is none. Where an object is expected to be gone, the tests call world.Find instead,
  // which returns null.
  GameObject& Obj(const std::string& path) {
    GameObject* o = world.Find(path);
    if (!o) throw std::runtime_error("no object " + path);
    return *o;
  }
  bool Active(const std::string& path) { return Obj(path).activeInHierarchy(); }
  ParkingPositionScript& stop() { return *Obj("Stop").GetComponent<ParkingPositionScript>(); }
  FinalPositionScript& final() { return *Obj("Final").GetComponent<FinalPositionScript>(); }
  Collider& BusCollider(int n = 1) {
    return *Obj("Cars/Bus" + std::to_string(n)).GetComponent<BoxCollider>();
  }
  float Fill(const char* image) { return Obj(image).GetComponent<Image>()->fillAmount(); }
  // The bus held in the stop until docked.
  template <class Stop>
  void Dock(Stop& s) {
    // The handler is called directly with Bus1's collider; the bus itself still stands far away at
    // z = -60. Both stop types have the same handler and flag, so one template serves them.
    s.OnTriggerEnter(BusCollider());
    // Ten frames of 0.1 s fill the indicator and the eleventh docks.
    Step(11);
    // Leaves only this helper when it fails, not the test that called it.
    ASSERT_TRUE(s.isReadyTostartParking);
  }

  TestWorld world{RegisterDriveTypes};
  PhysicsWorld& physics = world.systems().physics();
};

// The hold is measured in game time and shown by the image's fill. At 0.9 s leaving still cancels
// it, at 1 s the image is full, and one frame later the stop docks and empties the image.
TEST_F(StopsTest, TheHoldDocksAfterOneSecondAndLeavingEarlierEmptiesIt) {
  struct Case {
    int frames;
    bool leave, docked, shown;
    float fill;
    const char* why;
  };
  const Case cases[] = {
      {9, true, false, false, 0, "0.9 s then out: waiting, empty and hidden"},
      {10, false, false, true, 1, "1 s in: full, not docked yet"},
      {11, false, true, true, 0, "the next frame docks; the indicator stays, empty"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // A docked stop does not go back to waiting, so each row needs a fresh level.
    Open();
    EXPECT_FALSE(Active("Hold"));
    stop().OnTriggerEnter(BusCollider());
    EXPECT_TRUE(Active("Hold"));
    Step(c.frames);
    if (c.leave) stop().OnTriggerExit(BusCollider());
    EXPECT_EQ(stop().isReadyTostartParking, c.docked);
    EXPECT_EQ(Active("Hold"), c.shown);
    EXPECT_FLOAT_EQ(Fill("Hold"), c.fill);
    // Leaving clears this flag but docking does not: it is still true in the row that docks.
    EXPECT_EQ(stop().isInParkingPosition, !c.leave);
  }
}

TEST_F(StopsTest, OnlyPlayerBodiesHoldAndTheHoldStandsStillWhilePaused) {
  // The passenger is tagged "passengers" and the buses "Player", and the stop reacts to the
  // latter.
  stop().OnTriggerEnter(*Obj("Stop/Characters/Passenger").GetComponent<BoxCollider>());
  EXPECT_FALSE(stop().isInParkingPosition) << "a passenger is no bus";
  stop().OnTriggerEnter(BusCollider());
  Step(5);
  // With a time scale of 0 the next twenty frames add no game time. If they counted, the half-full
  // hold would be complete after five of them and the stop would dock.
  Time::setTimeScale(0);
  Step(20);
  EXPECT_NEAR(Fill("Hold"), 0.5f, 1e-5f);
  EXPECT_FALSE(stop().isReadyTostartParking);
}

TEST_F(StopsTest, DockingSnapsAndFreezesAllSixBusesOntoTheStop) {
  std::vector<float> heights;
  for (int n = 1; n <= 6; ++n) {
    // The scene makes the bodies kinematic, so they are freed first; otherwise the check for
    // frozen buses below would pass without any docking.
    Obj("Cars/Bus" + std::to_string(n)).GetComponent<Rigidbody>()->SetKinematic(false);
    heights.push_back(Obj("Cars/Bus" + std::to_string(n)).transform().position().y);
  }
  Dock(stop());
  for (int n = 1; n <= 6; ++n) {
    SCOPED_TRACE(n);
    GameObject& bus = Obj("Cars/Bus" + std::to_string(n));
    // The slots were null in the scene. Slot n - 1 must now hold Bus n, in the order of the
    // children of "Cars", including the five inactive ones.
    EXPECT_EQ(stop().Buses[n - 1].Peek(), &bus);
    const Vector3 p = bus.transform().position();
    // The stop stands at x 20 and z 40 with a yaw of 90, and each bus takes over all three in
    // place of its own position and yaw of 30.
    EXPECT_FLOAT_EQ(p.x, 20);
    EXPECT_FLOAT_EQ(p.z, 40);
    // Bus1 is left out: it is active and no longer kinematic, so it falls toward the ground during
    // the hold and its height at docking is not the one recorded.
    if (n > 1) {
      EXPECT_FLOAT_EQ(p.y, heights[n - 1]) << "inactive buses keep their height";
    }
    EXPECT_NEAR(bus.transform().eulerAngles().y, 90, 1e-3f);
    EXPECT_TRUE(bus.GetComponent<Rigidbody>()->isKinematic);
  }
  // Docking swaps the cameras, offers the door button and removes the marker and the arrow that
  // led the player here.
  EXPECT_FALSE(Active("MainCamera"));
  EXPECT_TRUE(Active("StopCamera"));
  EXPECT_TRUE(Active("Gate"));
  EXPECT_FALSE(Active("Stop/Marker"));
  EXPECT_FALSE(Active("Stop/arrow"));
  // A bus leaving after docking is handled differently from one leaving during the hold: the
  // indicator goes away, but the docked state remains.
  stop().OnTriggerExit(BusCollider());
  EXPECT_FALSE(Active("Hold")) << "a leaving bus hides the indicator";
  EXPECT_TRUE(stop().isReadyTostartParking) << "but docking is not undone";
}

// Follows the full chain: docking, the door button, the walk to the end trigger, the count that
// releases the stop, the final stop taking over, its own delay and walk, and the win. Each part
// relies on the state the one before it left.
TEST_F(StopsTest, ThePassengerBoardsAndTheFinalStopTakesOverThenWinsTheLevel) {
  Dock(stop());
  GameObject& passenger = Obj("Stop/Characters/Passenger");
  EXPECT_FALSE(passenger.GetComponent<WaypointMover>()->enabled());
  stop().DoorOpenButtonClicked();
  EXPECT_TRUE(passenger.GetComponent<WaypointMover>()->enabled());
  EXPECT_TRUE(passenger.GetComponent<Animator>()->GetBool("walk"));
  EXPECT_FALSE(Active("Gate")) << "the door button hides itself";

  // Twenty frames are 2 s, and the walk takes less than that, so the boarding and the stop's
  // removal are both done when the checks run.
  Step(20);  // 4 m at 4 m/s, and the frame after it boards
  EXPECT_EQ(ParkingPositionScript::PassengerCount, 1);
  // Uses world.Find because Obj would throw for an object that no longer exists.
  EXPECT_EQ(world.Find("Stop"), nullptr) << "the stop removed itself";
  EXPECT_TRUE(Active("MainCamera"));
  EXPECT_FALSE(Active("StopCamera"));
  // The release must undo the freeze for all six buses, since docking froze the inactive ones as
  // well.
  for (int n = 1; n <= 6; ++n)
    EXPECT_FALSE(Obj("Cars/Bus" + std::to_string(n)).GetComponent<Rigidbody>()->isKinematic) << n;
  // The final stop was authored inactive; the first stop switches it on through its FinalPosition
  // reference. Fatal, because the rest of the test docks there.
  ASSERT_TRUE(Active("Final"));
  EXPECT_EQ(FinalPositionScript::PassengerCount, 0);

  Dock(final());
  EXPECT_FALSE(Active("FinalCamera") && Active("MainCamera"));
  EXPECT_TRUE(Active("FinalCamera"));
  EXPECT_FALSE(Active("Final/Characters"));
  // The stop docked in the last frame of Dock, so fourteen more frames make 1.4 s and the
  // fifteenth completes the delay of 1.5 s. Checking on both sides pins the delay to one frame.
  Step(14);  // 1.5 s after docking, less a frame
  EXPECT_FALSE(Active("Final/Characters"));
  Step(1);
  ASSERT_TRUE(Active("Final/Characters"));
  // No door button is pressed at this stop: when the delay ends, the group appears and its
  // passenger is already walking.
  EXPECT_TRUE(Obj("Final/Characters/Passenger").GetComponent<WaypointMover>()->enabled());
  EXPECT_TRUE(Obj("Final/Characters/Passenger").GetComponent<Animator>()->GetBool("walk"));
  EXPECT_FALSE(GameplayScript::isGameComplete);

  // The passenger starts 4 m from the end trigger and walks at 4 m/s, so about ten of these twenty
  // frames are enough.
  Step(20);
  EXPECT_EQ(FinalPositionScript::PassengerCount, 1);
  EXPECT_EQ(ParkingPositionScript::PassengerCount, 1) << "the counts are separate";
  EXPECT_TRUE(final().isPassengerIsInTheBus);
  EXPECT_TRUE(GameplayScript::isGameComplete);
  EXPECT_TRUE(Active("complete"));
  EXPECT_TRUE(Active("FinalCamera")) << "the stop's camera stays";
  // Unlike the first stop, the final one does not release the buses or give the main camera back
  // once its passengers are counted.
  EXPECT_TRUE(Obj("Cars/Bus1").GetComponent<Rigidbody>()->isKinematic) << "the buses stay";
}

TEST_F(StopsTest, EndTriggersCountOnlyPassengersAndTheCheckpointRetiresItsPath) {
  GameObject& passenger = Obj("Stop/Characters/Passenger");
  // The bus is a "Player" body, so the trigger ignores it and the count stays at 0.
  Obj("Boarding").GetComponent<PassengerEndPosition>()->OnTriggerEnter(BusCollider());
  EXPECT_EQ(ParkingPositionScript::PassengerCount, 0);
  Obj("Boarding")
      .GetComponent<PassengerEndPosition>()
      ->OnTriggerEnter(*passenger.GetComponent<BoxCollider>());
  EXPECT_EQ(ParkingPositionScript::PassengerCount, 1);
  // The passenger is deactivated and not destroyed, so the reference taken at the start is still
  // valid here.
  EXPECT_FALSE(passenger.activeSelf()) << "vanished into the bus";

  auto& checkpoint = *Obj("Checkpoint").GetComponent<CheckPointScript>();
  checkpoint.OnTriggerEnter(BusCollider());
  EXPECT_TRUE(Active("Path")) << "a Player body is no checkpoint body";
  // The checkpoint looks at the tag of the body, so the same collider that was ignored a moment
  // ago now hides the path.
  Obj("Cars/Bus1").SetTag("checkpoint");
  checkpoint.OnTriggerEnter(BusCollider());
  EXPECT_FALSE(Active("Path"));
}

TEST_F(StopsTest, TheFinalStopsDoorDelayWaitsWhileTheGameIsPaused) {
  // Switched on by hand, without the first stop; the frame after it lets the script start before
  // the bus arrives.
  Obj("Final").SetActive(true);
  Step();
  Dock(final());
  Time::setTimeScale(0);
  // Forty frames would be 4 s, far beyond the delay of 1.5 s, if paused time counted.
  Step(40);
  EXPECT_FALSE(Active("Final/Characters"));
  Time::setTimeScale(1);
  // The same fourteen and one frames as in an unpaused run, so the pause neither shortened the
  // delay nor started it over.
  Step(14);
  EXPECT_FALSE(Active("Final/Characters"));
  Step(1);
  EXPECT_TRUE(Active("Final/Characters"));
}

TEST_F(StopsTest, AStopStartingLaterResetsTheSharedCountSoEachStopCountsItsOwn) {
  // The count is static and shared by the stops of this type. One is also the number of passengers
  // in each stop's group, so a leftover 1 looks like a full bus to the stop that starts next.
  ParkingPositionScript::PassengerCount = 1;
  // Marks the first stop as done, so that the count set above does not make it release itself
  // during the frame below.
  stop().isPassengerIsInTheBus = true;  // as after the first stop's release
  GameObject& next = Obj("Final");
  // Added while the object is inactive, so the script starts only once SetActive and the next
  // frame have run; that start is what clears the count.
  next.AddComponent<ParkingPositionScript>();
  next.SetActive(true);
  Step();
  EXPECT_EQ(ParkingPositionScript::PassengerCount, 0);
  // Had the 1 survived, the new stop would have matched it against its one passenger and removed
  // itself, as the first stop does after boarding.
  EXPECT_NE(world.Find("Final"), nullptr) << "not released by the count of the stop before";
}

}  // namespace
}  // namespace busline::test
