// Objects the game's rules look up by name, tag or place, each missing from a small scene: the
// component that looked logs one line naming the scene, itself and what it missed, does the rest
// of its work and the game runs on.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "DriveTypes.h"
#include "TestWorld.h"
#include "frontend/BusSelectionScriptNew.h"
#include "frontend/LevelSelectionScriptScroll.h"
#include "level/ExitCarScript.h"
#include "level/GameplayScript.h"
#include "level/VehicleTouchInput.h"
#include "objectives/FinalPositionScript.h"
#include "objectives/ParkingPositionScript.h"
#include "platform/core/Time.h"
#include "platform/store/Prefs.h"
#include "platform/store/Store.h"
#include "state/PrefKeys.h"

namespace busline::test {
namespace {

// A fresh engine and store for one case, so that no case's line hides another's.
class Level {
 public:
  // The mode is stored before the scene loads, so a component that reads it while starting already
  // finds it. `objects` is a comma-separated list of JSON objects without the outer brackets,
  // which are added here. A fatal gtest assertion cannot be used in a constructor, so the result
  // of loading goes into `loaded` for the test to assert.
  Level(const std::string& objects, int mode) {
    Prefs::SetInt(prefkeys::kSelectedMode, mode);
    world.WriteScene("S", R"({"objects": [)" + objects + "]}");
    loaded = world.Load("S");
  }
  // Both flags are static and outlive the world. Without this reset the case that wins the level
  // would leave isGameComplete set for the cases and tests that run after it.
  ~Level() {
    GameplayScript::isGameStarted = false;
    GameplayScript::isGameComplete = false;
  }
  // Throws instead of returning null, because a reference has no empty value. gtest reports the
  // exception as a failure of the test, and the cases after it in the table do not run.
  template <class T>
  T& Get(const std::string& path) {
    GameObject* o = world.Find(path);
    T* c = o ? o->GetComponent<T>() : nullptr;
    if (!c) throw std::runtime_error(path + " has no such component");
    return *c;
  }
  // A missing object counts as inactive. A true result therefore proves that the object exists and
  // that its whole parent chain is active, while a false one does not tell the two reasons apart.
  bool Active(const std::string& path) {
    GameObject* o = world.Find(path);
    return o && o->activeInHierarchy();
  }
  // Compares whole lines, so a message with one different character counts as 0 and a repeated one
  // as 2; the test accepts neither.
  size_t Count(const std::string& line) const {
    return static_cast<size_t>(std::count(world.log().begin(), world.log().end(), line));
  }

  // Built before the constructor's body runs, which needs it for the scene. It goes away with the
  // Level at the end of a table row, so the counted log holds the lines of one case.
  TestWorld world{RegisterDriveTypes};
  bool loaded = false;
};

// Ends with a comma, so at least one more object has to follow it in the scene's list.
constexpr const char* kOneBus = R"({"id": "cars", "name": "Cars", "tag": "Cars",
  "children": [{"id": "bus1", "name": "Bus1", "tag": "Player"}]},)";

// A stop (pick-up or final) with its cameras and door button, and no children at all.
std::string ChildlessStop(const std::string& type, const std::string& extra) {
  // `extra` is spliced in between two properties, so it must bring its own trailing comma. The
  // stop camera, the gate and the group start inactive: finding one of them active later means the
  // stop switched it on. The stop has no "children" key, which is what makes its lookups by index
  // and by name fail.
  return std::string(kOneBus) + R"(
    {"id": "mainCamera", "name": "MainCamera"},
    {"id": "stopCamera", "name": "StopCamera", "active": false},
    {"id": "gate", "name": "Gate", "active": false},
    {"id": "group", "name": "Group", "active": false},
    {"id": "stop", "name": "Stop", "components": [{"type": ")" +
         type + R"(", "MainCamera": {"ref": "mainCamera"},
      "ParkingCamera": {"ref": "stopCamera"}, )" +
         extra + R"( "Buses": [null, null, null, null, null, null]}]})";
}

// One row of the table. Only the lines named in `lines` are counted, so other output in the log
// does not fail a case.
struct Case {
  const char* why;
  std::string objects;                 // the scene's objects
  int mode;                            // the stored SelectedMode
  // The second run asks for the same missing object again, which is how the test shows that a
  // repeated lookup does not repeat its line.
  std::function<void(Level&)> act;     // run twice after the first frame; null: Start alone
  std::vector<std::string> lines;      // each logged exactly once
  // Runs last, after the extra frames; null when the logged line is all there is to check.
  std::function<void(Level&)> wentOn;  // what still happened despite the missing object
};

// The table is built on the first call and kept, so the returned reference stays valid for the
// rest of the run.
const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = {
      {"a pick-up stop on an object without children docks and opens its door all the same",
       ChildlessStop("ParkingPositionScript", R"("OpenGateButton": {"ref": "gate"},)"),
       0,
       [](Level& l) {
         // Docks by a direct call, so no bus has to be held in a trigger for a second first.
         l.Get<ParkingPositionScript>("Stop").ActivateParking();
         // Has to follow the docking, which shows the door button that this click hides. Both
         // rounds of the act end with the click, so the gate is hidden when the checks run.
         l.Get<ParkingPositionScript>("Stop").DoorOpenButtonClicked();
       },
       {"S: Stop: child 0 is missing (it has 0); skipped",
        R"(S: Stop: ParkingPositionScript: child "arrow" is missing; skipped)",
        R"(S: Stop: ParkingPositionScript: child "Characters" is missing; skipped)"},
       [](Level& l) {
         EXPECT_TRUE(l.Get<ParkingPositionScript>("Stop").isReadyTostartParking);
         // The stop camera was authored inactive and the main one active, so these two lines show
         // that the cameras were really swapped after the lookups of the children had failed.
         EXPECT_TRUE(l.Active("StopCamera"));
         EXPECT_FALSE(l.Active("MainCamera"));
         EXPECT_FALSE(l.Active("Gate")) << "the door button hid itself";
       }},
      {"a final stop on an object without children docks and shows its passengers' group",
       ChildlessStop("FinalPositionScript", R"("Characters": {"ref": "group"},)"),
       0,
       [](Level& l) {
         l.Get<FinalPositionScript>("Stop").ActivateParking();
         // Called directly, because the stop's own delay of 1.5 s of game time would not run out
         // in the few short frames the test steps.
         l.Get<FinalPositionScript>("Stop").DoorOpenButtonClicked();
       },
       {"S: Stop: child 0 is missing (it has 0); skipped",
        R"(S: Stop: FinalPositionScript: child "arrow" is missing; skipped)",
        R"(S: Stop: FinalPositionScript: child "Characters" is missing; skipped)"},
       [](Level& l) {
         EXPECT_TRUE(l.Active("StopCamera"));
         // The group is reached through the component's "Characters" reference, whereas the logged
         // miss is a child looked up by that name. The two are separate, so the group still shows
         // when the child is absent.
         EXPECT_TRUE(l.Active("Group"));
       }},
      {"a stop whose passenger group is empty",
       std::string(kOneBus) + R"(
         {"id": "stop", "name": "Stop", "components": [{"type": "ParkingPositionScript",
           "Buses": [null, null, null, null, null, null]}],
          "children": [{"id": "marker", "name": "Marker"}, {"id": "arrow", "name": "arrow"},
                       {"id": "chars", "name": "Characters"}]})",
       0,
       [](Level& l) { l.Get<ParkingPositionScript>("Stop").DoorOpenButtonClicked(); },
       {"S: Stop/Characters: child 0 is missing (it has 0); skipped"},
       nullptr},
      {"a stop in a level without \"Cars\" docks no bus",
       R"({"id": "stop", "name": "Stop", "components": [{"type": "ParkingPositionScript"}]})",
       0,
       nullptr,
       {R"(S: Stop: ParkingPositionScript: active object "Cars" is missing; skipped)"},
       [](Level& l) {
         // With no "Cars" there are no buses to take, so the slots must stay null instead of
         // pointing at some other object.
         for (const auto& bus : l.Get<ParkingPositionScript>("Stop").Buses)
           EXPECT_EQ(bus.Peek(), nullptr);
       }},
      {"the roster in a level without an object tagged \"Cars\"",
       R"({"id": "roster", "name": "Roster", "components": [{"type": "VehicleRoster"}]})",
       0,
       nullptr,
       {R"(S: Roster: VehicleRoster: active object tagged "Cars" is missing; skipped)"},
       nullptr},
      {"the map pointer in a level without \"Cars\"",
       R"({"id": "pointer", "name": "Pointer", "components": [{"type": "CarPointerScript"}]})",
       0,
       nullptr,
       {R"(S: Pointer: CarPointerScript: active object "Cars" is missing; skipped)"},
       nullptr},
      {"the level controller in stunt mode without the nitro bar, then winning without sounds",
       R"({"id": "level", "name": "Level", "components": [{"type": "GameplayScript",
           "nitrobutton": {"ref": "nitro"}, "GameCompleteDialog": {"ref": "complete"}}]},
         {"id": "nitro", "name": "Nitro", "active": false},
         {"id": "complete", "name": "Complete", "active": false})",
       prefkeys::kModeStunt,
       [](Level& l) { l.Get<GameplayScript>("Level").ShowGameComplete(); },
       {R"(S: Level: GameplayScript: active object "nitrobar" is missing; skipped)",
        R"(S: Level: GameplayScript: active object "GPSound" is missing; skipped)",
        R"(S: Level: GameplayScript: active object "LevelCompleteSound" is missing; skipped)"},
       [](Level& l) {
         // The button starts inactive and the row stores the stunt mode, so seeing it active shows
         // that start-up went on past the missing bar.
         EXPECT_TRUE(l.Active("Nitro")) << "the nitro button is shown all the same";
         EXPECT_TRUE(l.Active("Complete"));
         // This static flag is the one the destructor of Level clears again.
         EXPECT_TRUE(GameplayScript::isGameComplete);
       }},
      {"a bus's nitro without the level's bar",
       R"({"id": "bus", "name": "Bus", "components": [{"type": "VehicleNitro"}]})",
       prefkeys::kModeLevels,
       nullptr,
       {R"(S: Bus: VehicleNitro: object "nitrobar" is missing; skipped)"},
       nullptr},
      {"a nitro bar without its image",
       R"({"id": "bus", "name": "Bus", "components": [{"type": "VehicleNitro"}]},
         {"id": "bar", "name": "nitrobar", "active": false})",
       prefkeys::kModeLevels,
       nullptr,
       {R"(S: Bus: VehicleNitro: Image on nitrobar is missing; skipped)"},
       nullptr},
      {"the touch input on a bus without a brake light",
       R"({"id": "bus", "name": "Bus", "components": [{"type": "VehicleController"}],
           "children": [{"id": "body", "name": "body"}]},
         {"id": "input", "name": "Input", "components": [{"type": "VehicleTouchInput",
           "target": {"ref": "bus"}}]})",
       0,
       [](Level& l) { l.Get<VehicleTouchInput>("Input").SetRaceInput(-1); },
       {R"(S: Input: VehicleTouchInput: child "body/BackLightFlare" of Bus is missing; skipped)"},
       [](Level& l) { EXPECT_EQ(l.Get<VehicleTouchInput>("Input").MyRaceInput, -1); }},
      {"the dance without the driver's \"Harry\"",
       R"({"id": "ui", "name": "UI", "components": [{"type": "ExitCarScript",
           "PlayerAnimator": {"ref": "model"}, "FakePoliceMan": {"ref": "dancer"}}]},
         {"id": "model", "name": "Model"}, {"id": "dancer", "name": "Dancer", "active": false})",
       0,
       [](Level& l) { l.Get<ExitCarScript>("UI").StartDance(); },
       {R"(S: UI: ExitCarScript: child "Harry" of Model is missing; skipped)"},
       [](Level& l) {
         // The dancer is authored inactive and the model active, so both checks see a change made
         // by StartDance, although the lookup of "Harry" under the model found nothing.
         EXPECT_TRUE(l.Active("Dancer"));
         EXPECT_FALSE(l.Active("Model"));
       }},
      {"the level list without \"Levels\"",
       R"({"id": "manager", "name": "Manager", "components": [{"type": "LevelManagerScript"}]})",
       0,
       nullptr,
       {R"(S: Manager: LevelManagerScript: active object "Levels" is missing; skipped)"},
       nullptr},
      {"a level button without its lock",
       R"({"id": "list", "name": "List", "components": [{"type": "LevelSelectionScript",
           "LevelsBtns": [{"ref": "button"}]}]}, {"id": "button", "name": "Button"})",
       0,
       nullptr,
       {"S: Button: child 0 is missing (it has 0); skipped"},
       nullptr},
      {"a level picked in the scrolling list without a click sound or a loading picture",
       R"({"id": "list", "name": "List", "components": [{"type": "LevelSelectionScriptScroll"}]},
         {"id": "loading", "name": "Loading"})",
       0,
       [](Level& l) { l.Get<LevelSelectionScriptScroll>("List").LevelButtonClicked(2); },
       {R"(S: List: LevelSelectionScriptScroll: active object "buttonclick" is missing; skipped)",
        R"(S: List: LevelSelectionScriptScroll: Image on Loading is missing; skipped)"},
       [](Level&) { EXPECT_EQ(Prefs::GetInt(prefkeys::kCurrentLevel, 0), 3); }},
      {"the garage's lock, buy button and price found by name when the scene leaves them unset",
       R"({"id": "garage", "name": "Garage", "components": [{"type": "BusSelectionScriptNew"}]})",
       0,
       [](Level& l) { l.Get<BusSelectionScriptNew>("Garage").HideLockAndResetPrice(); },
       {R"(S: Garage: BusSelectionScriptNew: active object "locked" is missing; skipped)",
        R"(S: Garage: BusSelectionScriptNew: active object "Buy" is missing; skipped)",
        R"(S: Garage: BusSelectionScriptNew: active object "BusPrice" is missing; skipped)"},
       nullptr},
  };
  return cases;
}

// Each row gets its own Level, runs one frame, acts twice, runs three more frames and only then is
// judged. The count must be exactly one: zero means the miss went unnoticed, two or more that a
// repeated lookup logged again.
TEST(RequiredObjects, EachMissingOneIsLoggedOnceWithItsAskerAndTheRestGoesOn) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.why);
    Level level(c.objects, c.mode);
    // A fatal failure leaves the whole test, so a scene that does not load also stops the rows
    // after it.
    ASSERT_TRUE(level.loaded) << level.world.lastError();
    // Lets the components start before `act` calls them; for rows without an act, the lookups made
    // while starting are the subject.
    level.world.Step();
    if (c.act) {
      c.act(level);
      c.act(level);
    }
    // Gives per-frame code the chance to ask again, so a component that logged its miss on each
    // frame would be caught by the count.
    level.world.Step(3);
    for (const std::string& line : c.lines)
      EXPECT_EQ(level.Count(line), 1u) << line << "\nin the log:\n" << level.world.LogFrom();
    if (c.wentOn) c.wentOn(level);
  }
}

}  // namespace
}  // namespace busline::test
