// The content of the fifteen city levels: their stops in order on the city's roads, a chain that
// completes, the driver who opens five of them on foot beside the chosen bus, and boarding and
// leaving through the real level screen.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "RealLevel.h"
#include "level/ExitCarScript.h"
#include "level/GameplayScript.h"
#include "level/OnFootStart.h"
#include "level/PlayerSitInCar.h"
#include "objectives/FinalPositionScript.h"
#include "objectives/ParkingPositionScript.h"
#include "objectives/PassengerEndPosition.h"
#include "objectives/PassengerEndPositionFinalPosition.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Animator.h"
#include "platform/vehicles/WaypointMover.h"

namespace busline::test {
namespace {

bool OnFoot(int level) {
  // Levels with remainder 0 or 1, such as 3 and 4, open at the wheel. The tests compare this rule
  // with what each scene really contains.
  return level % 3 == 2;  // 2, 5, 8, 11, 14
}

std::string Name(int level) {
  return "Level" + std::to_string(level);
}

// How many of the city's road boxes hold the point (seen from above): 1 on a road segment, 2 in
// a junction, 0 off the roads.
int RoadsUnder(RealLevel& level, Vector3 p) {
  // Height is ignored, and the boxes are taken as aligned with the axes and centred on their
  // objects, because the sum uses just position and collider size.
  int n = 0;
  const GameObject& city = level.Object("City");
  for (size_t i = 0; i < city.childCount(); ++i) {
    const GameObject& road = *city.child(i);
    // Matches names that begin with "Road", so the city's other children are passed over before
    // their collider is asked for.
    if (road.name().rfind("Road", 0) != 0) continue;
    const Vector3 c = road.transform().position();
    const Vector3 half = road.GetComponent<BoxCollider>()->size * 0.5f;
    // Each comparison adds 0 or 1. The edges count as inside, so a point on the border shared by
    // two road boxes counts as 2, like a junction.
    n += std::fabs(p.x - c.x) <= half.x && std::fabs(p.z - c.z) <= half.z;
  }
  return n;
}

// A stop's children as the stops expect them; the passenger's path ends in a trigger of `End`.
template <class End>
void ExpectStopChildren(const GameObject& stop, bool groupActive) {
  // The stop's name goes into the failure text, because the same checks run on both stops of a
  // level. A failed ASSERT leaves this function but not the calling test, which goes on with its
  // own checks.
  SCOPED_TRACE(stop.name());
  ASSERT_GE(stop.childCount(), 3u);
  EXPECT_EQ(stop.child(0)->name(), "Marker");
  ASSERT_NE(stop.FindChild("arrow"), nullptr);
  const GameObject* group = stop.FindChild("Characters");
  ASSERT_NE(group, nullptr);
  // The waiting group is visible at the pick-up stop from the start, while the group at the final
  // stop stays hidden until it is needed there.
  EXPECT_EQ(group->activeSelf(), groupActive);
  ASSERT_GE(group->childCount(), 1u);
  const GameObject& passenger = *group->child(0);
  EXPECT_EQ(passenger.tag(), "passengers");
  const auto* mover = passenger.GetComponent<WaypointMover>();
  ASSERT_NE(mover, nullptr);
  // The mover starts switched off, so the passenger stands still while the bus is on its way. Its
  // single waypoint is where the walk ends.
  EXPECT_FALSE(mover->enabled());
  ASSERT_EQ(mover->waypoints.size(), 1u);
  const Transform* end = mover->waypoints[0].Peek();
  ASSERT_NE(end, nullptr);
  // The trigger type is what tells the two stops apart: the pick-up path must end in a
  // PassengerEndPosition, the final one in a PassengerEndPositionFinalPosition. A path wired to
  // the other kind fails here.
  EXPECT_NE(end->gameObject().GetComponent<End>(), nullptr);
  EXPECT_LT(Vector3::Distance(end->position(), stop.transform().position()), 8);
  const auto* animator = passenger.GetComponent<Animator>();
  ASSERT_NE(animator, nullptr);
  EXPECT_TRUE(animator->HasParameter("walk"));
}

// Checks the scenes as loaded, without playing them: both stops, the link between them, their
// place on the roads and the presence of the driver.
TEST(LevelContentTest, EveryCityLevelHasAPickUpStopThenAnInactiveFinalStopOnTheRoads) {
  for (int n = 1; n <= 15; ++n) {
    SCOPED_TRACE(Name(n));
    RealLevel level({{"SelectedBus", 1}}, Name(n));
    ASSERT_TRUE(level.loaded());
    GameObject& pickup = level.Object("PickupStop");
    GameObject& final = level.Object("FinalStop");
    EXPECT_TRUE(pickup.activeInHierarchy());
    EXPECT_FALSE(final.activeSelf());
    // The pick-up stop holds a reference to the final stop and needs it to point at this level's
    // own object, since the final stop starts inactive.
    EXPECT_EQ(level.Get<ParkingPositionScript>("PickupStop").FinalPosition.Peek(), &final);
    ASSERT_NE(final.GetComponent<FinalPositionScript>(), nullptr);
    ExpectStopChildren<PassengerEndPosition>(pickup, true);
    ExpectStopChildren<PassengerEndPositionFinalPosition>(final, false);
    const Vector3 a = pickup.transform().position(), b = final.transform().position();
    EXPECT_EQ(RoadsUnder(level, a), 1) << "on a road segment, not in a junction";
    EXPECT_EQ(RoadsUnder(level, b), 1) << "on a road segment, not in a junction";
    EXPECT_GT(Vector3::Distance(a, b), 90) << "at least a block apart";
    // The argument true includes inactive objects in the search, so a null result means the scene
    // has no such script at all, not merely a hidden one.
    EXPECT_EQ(FindObjectOfType<OnFootStart>(true) != nullptr, OnFoot(n));
    EXPECT_EQ(level.Object("Driver").activeSelf(), OnFoot(n));
  }
}

// The bus number the garage stored, its bus and its boarding volume.
struct Chosen {
  // Counts from 1, like the bus objects' names.
  int number;
  std::string bus() const { return "Cars/Bus" + std::to_string(number); }
  // The volume is a child of the bus, so its position keeps up with the bus after it has driven
  // off.
  std::string sitCar() const { return bus() + "/SitCar"; }
};

// Parks the bus in a stop's volume and waits out the hold.
void DockAt(RealLevel& level, const Chosen& chosen, const std::string& stop) {
  const Vector3 p = level.Object(stop).transform().position();
  Rigidbody& body = level.Get<Rigidbody>(chosen.bus());
  // The bus takes x and z from the stop but keeps its own height, so it is neither sunk into the
  // road nor dropped onto it. The rotation is copied as well, to line it up with the stop.
  body.SetPosition({p.x, body.transform().position().y, p.z});
  body.SetRotation(level.Object(stop).transform().rotation());
  level.Step(72);  // the hold of one second, and settling
}

// Plays each of the fifteen levels from the opening dialog to the win, with the real door button
// but without driving between the stops.
TEST(LevelContentTest, EveryCityLevelsPassengerBoardsAndAlightsAndTheLevelIsWon) {
  for (int n = 1; n <= 15; ++n) {
    SCOPED_TRACE(Name(n));
    // Varies the bus with the level so that all six get a turn: level 1 uses bus 2, level 6 uses
    // bus 1 and level 15 uses bus 4.
    const Chosen chosen{1 + n % 6};
    RealLevel level({{"SelectedBus", chosen.number}, {"CurrentLevel", n}}, Name(n));
    ASSERT_TRUE(level.loaded());
    level.TapOk();
    // On these levels the buses are frozen until the driver boards, so boarding has to come before
    // docking. The handler is called directly, which skips the walk to the bus.
    if (OnFoot(n)) FindObjectOfType<PlayerSitInCar>(true)->EnterButtonClicked();
    GameplayScript::isGameComplete = false;

    DockAt(level, chosen, "PickupStop");
    ASSERT_TRUE(level.Get<ParkingPositionScript>("PickupStop").isReadyTostartParking);
    ASSERT_TRUE(level.Tap("StopUI/DoorButton"));
    level.Step(180);  // 3.5 m at 1.5 m/s
    EXPECT_EQ(level.Find("PickupStop"), nullptr) << "the passenger boarded";
    ASSERT_TRUE(level.Object("FinalStop").activeSelf());

    DockAt(level, chosen, "FinalStop");
    ASSERT_TRUE(level.Get<FinalPositionScript>("FinalStop").isReadyTostartParking);
    // The doors and the walk need 90 + 180 frames, which leaves 60 to spare.
    level.Step(90 + 240);  // the doors after 1.5 s, then 4.5 m at 1.5 m/s
    EXPECT_TRUE(GameplayScript::isGameComplete);
  }
}

// The objects of the on-foot and driving states, active or not, in one line.
std::string State(RealLevel& level) {
  // The scripts are looked up with inactive objects included, because the line has to be readable
  // in both states, whichever objects are hidden at the time.
  const ExitCarScript& exit = *FindObjectOfType<ExitCarScript>(true);
  std::string out;
  auto show = [&](const char* what, const Ref<GameObject>& o) {
    // A plus means visible in the scene, parents included. An empty reference prints a minus, the
    // same as a hidden object.
    out += std::string(what) + (o.Peek() && o.Peek()->activeInHierarchy() ? "+ " : "- ");
  };
  show("driver", exit.player);
  show("joystick", exit.joystick);
  show("speedmeter", exit.speedmeter);
  show("exit", exit.exitCarButton);
  show("enter", FindObjectOfType<PlayerSitInCar>(true)->enterCarButton);
  show("accelerator", GameplayScript::instance.Peek()->GameButtons.at(3));
  // Counts the kinematic bodies among the six buses. The tests expect 6 on foot and 0 at the
  // wheel, so a bus that is left out of the switch shows up as a number in between.
  int frozen = 0;
  for (int n = 1; n <= 6; ++n)
    frozen += level.Get<Rigidbody>("Cars/Bus" + std::to_string(n)).isKinematic;
  return out + "frozen " + std::to_string(frozen);
}

// The whole state is compared as one string, so a failure prints every object at once. The words
// and their order must match what State builds.
const char* kOnFoot = "driver+ joystick+ speedmeter- exit- enter- accelerator- frozen 6";
const char* kDriving = "driver- joystick- speedmeter+ exit+ enter- accelerator+ frozen 0";

// Tries every on-foot level with the first, a middle and the last bus, since the driver's starting
// place depends on the bus chosen.
TEST(LevelContentTest, AnOnFootLevelOpensWithTheDriverAFewStepsFromTheChosenBus) {
  for (int n : {2, 5, 8, 11, 14}) {
    for (int bus : {1, 3, 6}) {
      SCOPED_TRACE(Name(n) + " SelectedBus " + std::to_string(bus));
      const Chosen chosen{bus};
      RealLevel level({{"SelectedBus", bus}}, Name(n));
      ASSERT_TRUE(level.loaded());
      EXPECT_EQ(State(level), kOnFoot);
      const float d = Vector3::Distance(level.Object("Driver").transform().position(),
                                        level.Object(chosen.sitCar()).transform().position());
      // Far enough that the driver still has to walk and the enter button is hidden, near enough
      // to reach the bus in a few steps.
      EXPECT_GT(d, 2);
      EXPECT_LT(d, 4);
      EXPECT_EQ(level.camera().target.Peek(), &level.Object("Driver/CameraPivot").transform());
      EXPECT_FALSE(level.camera().followVelocity);
      level.TapOk();
      EXPECT_EQ(State(level), kOnFoot) << "OK starts the level but the driver is still on foot";
      EXPECT_TRUE(GameplayScript::isGameStarted);
    }
  }
}

// The roster turns 7 into bus 6, but no exit point belongs to the number 7. The driver then keeps
// the position given by the scene, and the level still opens on foot.
TEST(LevelContentTest, AnOnFootStartWithABusNumberBeyondTheExitPointsLeavesTheDriverInPlace) {
  RealLevel level({{"SelectedBus", 7}}, "Level2");
  ASSERT_TRUE(level.loaded());
  EXPECT_EQ(State(level), kOnFoot);
  const Vector3 p = level.Object("Driver").transform().position();
  EXPECT_NEAR(p.x, -45, 0.01);
  EXPECT_NEAR(p.z, -196, 0.01);
}

// Walks the driver with the on-screen stick, straight ahead, until the enter button shows.
bool WalkToTheEnterButton(RealLevel& level) {
  const std::string stick = std::string(kUi) + "Joystick";
  const Vector2 centre = level.CentreOf(stick);
  // Returns before anything is held down, so this way out needs no Lift.
  if (!level.Press(stick)) return false;
  level.MoveTo(centre + Vector2{0, 150});
  bool shown = false;
  // Stops at the first frame that shows the button and gives up after 240 frames, four seconds, so
  // a driver who misses the bus fails the test instead of hanging it.
  for (int frame = 0; frame < 240 && !shown; ++frame) {
    level.Step();
    shown = level.Object(std::string(kUi) + "EnterBusButton").activeSelf();
  }
  // The stick is released whether or not the button appeared, so the next tap does not start with
  // a finger still down.
  level.Lift();
  return shown;
}

// Goes through the full cycle of walking, boarding, driving and leaving, and checks after each
// change that the controls, the frozen buses and the camera have switched together.
TEST(LevelContentTest, TheDriverWalksToTheChosenBusBoardsItThroughTheLevelScreenAndLeavesIt) {
  for (int bus : {3, 6}) {
    SCOPED_TRACE("SelectedBus " + std::to_string(bus));
    const Chosen chosen{bus};
    RealLevel level({{"SelectedBus", bus}}, "Level2");
    ASSERT_TRUE(level.loaded());
    level.TapOk();
    ASSERT_TRUE(WalkToTheEnterButton(level));
    EXPECT_NE(level.LogFrom(0).find("here"), std::string::npos);

    ASSERT_TRUE(level.Tap(std::string(kUi) + "EnterBusButton"));
    EXPECT_EQ(State(level), kDriving);
    EXPECT_EQ(level.camera().target.Peek(),
              &level.Object(chosen.bus() + "/CameraPivot").transform());
    // The camera follows the direction of movement for a bus but not for the driver on foot, so
    // this flag must change along with the target.
    EXPECT_TRUE(level.camera().followVelocity);
    ASSERT_TRUE(level.Press(std::string(kUi) + "Accelerator"));
    level.Step(60);
    level.Lift();
    EXPECT_GT(level.Bus(bus).forwardSpeed(), 1) << "the chosen bus drives";

    ASSERT_TRUE(level.Tap(std::string(kUi) + "ExitBusButton"));
    EXPECT_EQ(State(level), kOnFoot);
    // Measured against the volume after the drive, so the driver has to be placed by the bus's
    // present position and not by where it was boarded.
    EXPECT_LT(Vector3::Distance(level.Object("Driver").transform().position(),
                                level.Object(chosen.sitCar()).transform().position()),
              1)
        << "beside the bus where it stands now";
    EXPECT_EQ(level.camera().target.Peek(), &level.Object("Driver/CameraPivot").transform());
    EXPECT_FALSE(level.camera().followVelocity);
  }
}

TEST(LevelContentTest, ALevelAtTheWheelShowsTheExitButtonAndLeavingPutsTheDriverAtTheBus) {
  RealLevel level({{"SelectedBus", 4}}, "Level3");
  ASSERT_TRUE(level.loaded());
  EXPECT_FALSE(level.Object("Driver").activeSelf());
  EXPECT_EQ(level.camera().target.Peek(), &level.Object("Cars/Bus4/CameraPivot").transform());
  level.TapOk();
  // The log's length before the tap. Searching from there means that an earlier line with the same
  // words cannot satisfy the check.
  const size_t mark = level.LogFrom(0).size();
  ASSERT_TRUE(level.Tap(std::string(kUi) + "ExitBusButton"));
  EXPECT_NE(level.LogFrom(0).find("Exit Car button Clicked", mark), std::string::npos);
  EXPECT_EQ(State(level), kOnFoot);
  EXPECT_LT(Vector3::Distance(level.Object("Driver").transform().position(),
                              level.Object("Cars/Bus4/SitCar").transform().position()),
            1);
}

TEST(LevelContentTest, TheDanceDialogsButtonsEndTheLevelWithOrWithoutTheDance) {
  const struct {
    const char* button;
    bool dances;
    int framesToComplete;  // after the press: 18 s with the dance, 2 s without
  } cases[] = {{"Yes", true, 18 * 60}, {"No", false, 2 * 60}};
  for (auto c : cases) {
    SCOPED_TRACE(c.button);
    RealLevel level({{"SelectedBus", 2}}, "Level3");
    ASSERT_TRUE(level.loaded());
    level.TapOk();
    // The driver has to be out of the bus first, as the dance belongs to the character on foot.
    ASSERT_TRUE(level.Tap(std::string(kUi) + "ExitBusButton"));
    GameplayScript::isGameComplete = false;
    FindObjectOfType<ExitCarScript>()->ShowDancingDialog();
    ASSERT_TRUE(level.Tap(std::string(kUi) + "DanceDialog/" + c.button));
    EXPECT_FALSE(level.Object(std::string(kUi) + "DanceDialog").activeSelf());
    // Just over a second after the answer, both cases are still running: the level with "No" needs
    // two seconds to end.
    level.Step(70);
    EXPECT_EQ(level.Object("Driver/FakePoliceMan").activeSelf(), c.dances);
    EXPECT_EQ(level.Get<AudioSource>("LevelUI/Sounds/DanceSound").isPlaying(), c.dances);
    // Brings the total to five frames before the end: 70 + 1005 = 1075 of 1080 with the dance, 70
    // + 45 = 115 of 120 without. The ten frames after that pass the end by five, so completion is
    // pinned to a narrow window.
    level.Step(c.framesToComplete - 75);
    EXPECT_FALSE(GameplayScript::isGameComplete);
    level.Step(10);
    EXPECT_TRUE(GameplayScript::isGameComplete);
  }
}

}  // namespace
}  // namespace busline::test
