// The manager's disable and select steps.
#include <gtest/gtest.h>

#include "BusWorld.h"
#include "platform/vehicles/FollowCameraController.h"
#include "platform/vehicles/VehicleDamage.h"
#include "platform/vehicles/VehicleInput.h"
#include "platform/vehicles/VehicleKeyboardAxes.h"
#include "platform/vehicles/VehicleManager.h"
#include "platform/vehicles/VehicleTelemetry.h"

namespace busline::test {
namespace {

// Three buses under "Cars", a camera and the manager; `managerFields` completes the manager.
std::string Scene(const std::string& managerFields, const std::string& more = "") {
  // managerFields follows a comma inside the manager's JSON, so it must hold at least one member,
  // while `more` has to bring its own leading comma. The buses stand 10 m apart, well over their
  // 2.55 m width, so they do not touch.
  return std::string("[") + kGround + R"(, {"id": "cars", "name": "Cars", "children": [)" +
         BusAt("bus1", {0, 0.05f, 0}) + "," + BusAt("bus2", {10, 0.05f, 0}) + "," +
         BusAt("bus3", {20, 0.05f, 0}) + R"(]},
      {"id": "camera", "name": "Camera", "components": [{"type": "FollowCameraController"}]},
      {"id": "manager", "name": "Manager", "components": [{"type": "VehicleManager",
        "vehicles": [{"ref": "bus1/bus"}, {"ref": "bus2/bus"}, {"ref": "bus3/bus"}],
        "followCamera": {"ref": "camera"}, )" +
         managerFields + "}]}" + more + "]";
}

// "on" or "off" for each of the bus's input, telemetry and damage, its controls and its brake.
std::string StateOf(const VehicleController& bus) {
  // All three components must be on the bus, since they are dereferenced unchecked. The int casts
  // cut towards zero, so a throttle of 0.9 would print as 0; the text is exact for whole inputs
  // only.
  const GameObject& o = bus.gameObject();
  auto onOff = [](bool on) { return on ? "on" : "off"; };
  return std::string(onOff(o.GetComponent<VehicleInput>()->enabled())) + " " +
         onOff(o.GetComponent<VehicleTelemetry>()->enabled()) + " " +
         onOff(o.GetComponent<VehicleDamage>()->enabled()) + " controls " +
         onOff(bus.controlsEnabled()) + " throttle " + std::to_string(int(bus.throttleInput)) +
         " brake " + std::to_string(int(bus.brakeInput));
}

constexpr const char* kOn = "on on on controls on throttle 0 brake 0";
// A disabled bus is not merely idle: its brake stays fully on, which keeps it in place while
// another one is driven.
constexpr const char* kOff = "off off off controls off throttle 0 brake 1";

TEST(ManagerTest, StartDisablesEveryVehicleAndSelectsTheDefault) {
  BusWorld w;
  ASSERT_TRUE(w.LoadObjects(Scene(R"("defaultVehicle": 2)"))) << w.world.lastError();
  w.world.Step();
  VehicleController& bus1 = w.Bus("Cars/bus1");
  VehicleController& bus3 = w.Bus("Cars/bus3");
  auto& manager = *w.Get("Manager").GetComponent<VehicleManager>();
  auto& camera = *w.Get("Camera").GetComponent<FollowCameraController>();
  // The index counts from 0, so 2 is bus3.
  EXPECT_EQ(manager.selectedIndex(), 2);
  EXPECT_EQ(StateOf(bus1), kOff);
  EXPECT_EQ(StateOf(w.Bus("Cars/bus2")), kOff);
  EXPECT_EQ(StateOf(bus3), kOn);
  // The prefab has no target for its input, so this one was set by the selection, and the null on
  // bus1 shows that an unselected bus gets none.
  EXPECT_EQ(bus3.gameObject().GetComponent<VehicleInput>()->target.Peek(), &bus3);
  EXPECT_EQ(bus1.gameObject().GetComponent<VehicleInput>()->target.Peek(), nullptr);
  EXPECT_EQ(camera.target.Peek(), &w.Get("Cars/bus3/CameraPivot").transform());

  // Only the selected bus answers the keyboard; the others hold their brakes.
  VehicleKeyboardAxes::Shared() = {};
  // The axes are shared by the inputs of all three buses, so bus1 standing still shows that its
  // own input and controls are off, not that the key failed to reach it.
  VehicleKeyboardAxes::Shared().race = 1;
  w.Steps(100);
  VehicleKeyboardAxes::Shared() = {};
  EXPECT_GT(bus3.speedKmh(), 10);
  EXPECT_LT(std::fabs(bus1.speedKmh()), 0.1f);
  bus1.SetInputs(0, 1, 0, 0);  // ignored while its controls are off
  EXPECT_EQ(StateOf(bus1), kOff);

  // Changing the selection has to do both halves: bus3 is shut down with its brake on, and bus1 is
  // switched on and given the camera.
  manager.SelectVehicle(0);
  EXPECT_EQ(StateOf(bus1), kOn);
  EXPECT_EQ(StateOf(bus3), kOff);
  EXPECT_EQ(camera.target.Peek(), &w.Get("Cars/bus1/CameraPivot").transform());
  EXPECT_EQ(bus1.gameObject().GetComponent<VehicleInput>()->target.Peek(), &bus1);

  // Marks the end of the log so that LogFrom returns just what the refused call adds. The refusal
  // must also leave the selection at 0.
  const size_t logged = w.world.log().size();
  manager.SelectVehicle(5);
  EXPECT_EQ(w.world.LogFrom(logged),
            "Manager: VehicleManager.SelectVehicle(5): no such entry (the list has 3)");
  EXPECT_EQ(manager.selectedIndex(), 0);
}

TEST(ManagerTest, ASharedInputFollowsTheSelection) {
  BusWorld w;
  // Here the manager is given one input on a separate object, whose target has to move with the
  // selection.
  ASSERT_TRUE(w.LoadObjects(Scene(R"("defaultVehicle": 1, "input": {"ref": "controls"})",
                                  R"(, {"id": "controls", "name": "Controls",
                                         "components": [{"type": "VehicleInput"}]})")))
      << w.world.lastError();
  w.world.Step();
  auto& manager = *w.Get("Manager").GetComponent<VehicleManager>();
  auto& shared = *w.Get("Controls").GetComponent<VehicleInput>();
  VehicleController& bus2 = w.Bus("Cars/bus2");
  EXPECT_EQ(shared.target.Peek(), &bus2);
  EXPECT_EQ(StateOf(bus2), kOn);
  // Disabling the selected bus directly leaves nothing selected, shown as index -1.
  manager.DisableVehicle(bus2);
  EXPECT_EQ(shared.target.Peek(), nullptr);  // lets go of a disabled vehicle
  EXPECT_EQ(manager.selectedIndex(), -1);
  EXPECT_EQ(StateOf(bus2), kOff);
  // Selecting must also work from that empty state, with the shared input picking up the new bus.
  manager.SelectVehicle(2);
  EXPECT_EQ(shared.target.Peek(), &w.Bus("Cars/bus3"));
}

}  // namespace
}  // namespace busline::test
