#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BusWorld.h"
#include "TestWorld.h"
#include "platform/core/TypeInfo.h"
#include "platform/input/ControlRouter.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/ui/UISystem.h"
#include "platform/ui/UiTypes.h"
#include "platform/ui/VirtualJoystick.h"
#include "platform/vehicles/VehicleKeyboardAxes.h"
#include "platform/vehicles/VehicleTypes.h"

namespace busline::test {

// Records what the pad's presses reach: "play", "menu", "nitro down #64", "nitro up #64", "view".
class PadProbe : public Behaviour {
 public:
  static inline std::vector<std::string> events;  // shared by every PadProbe of a test

  void Play() { events.emplace_back("play"); }
  void Menu() { events.emplace_back("menu"); }
  void View() { events.emplace_back("view"); }
  void NitroDown(PointerEventData d) { events.push_back("nitro down #" + Id(d)); }
  void NitroUp(PointerEventData d) { events.push_back("nitro up #" + Id(d)); }

  static void Describe(TypeInfo<PadProbe>& t) {
    t.method("Play", &PadProbe::Play)
        .method("Menu", &PadProbe::Menu)
        .method("View", &PadProbe::View)
        .method("NitroDown", &PadProbe::NitroDown)
        .method("NitroUp", &PadProbe::NitroUp);
  }
  static std::string Joined() {
    std::string s;
    for (const auto& e : events)
      s += (s.empty() ? "" : " | ") + e;
    return s;
  }

 private:
  static std::string Id(const PointerEventData& d) { return std::to_string(d.pointerId); }
};

inline void RegisterPadTestTypes(TypeRegistry& r) {
  RegisterPhysicsTypes(r);
  RegisterUiTypes(r);
  RegisterVehicleTypes(r);
  r.Register<PadProbe>("PadProbe");
}

// What the scenes bind to the nitro and camera controls here.
inline PadControls TestPadControls() {
  return {"NitroDown", "View"};
}

// A button or pad centred on (x, y) screen pixels (1920x1080), 200 x 100, with `handler`.
inline std::string Control(const std::string& name, int x, int y, const std::string& handler) {
  return R"({"id": ")" + name + R"(", "name": ")" + name +
         R"(", "components": [{"type": "RectTransform", "anchorMin": [0, 0],
          "anchorMax": [0, 0], "anchoredPosition": [)" +
         std::to_string(x) + ", " + std::to_string(y) + R"(], "sizeDelta": [200, 100]},
          {"type": "Image"}, )" +
         handler + "]}";
}

inline std::string Click(const char* operation) {
  return R"({"type": "Button", "onClick": [{"target": {"ref": "probe"}, "component": "PadProbe",
           "operation": ")" +
         std::string(operation) + R"("}]})";
}

// A menu of two buttons (Play above Menu), the level's nitro pad and camera button, and a
// walking stick at the bottom left; plus `more` objects (a ground and a bus).
inline std::string PadScreen(const std::string& more = "") {
  return R"([{"id": "probe", "name": "Probe", "components": [{"type": "PadProbe"}]},
    {"id": "c", "name": "C", "components": [{"type": "Canvas"}], "children": [)" +
         Control("Play", 900, 600, Click("Play")) + "," + Control("Menu", 900, 400, Click("Menu")) +
         "," + Control("Camera", 1700, 950, Click("View")) + "," +
         Control("Nitro", 1500, 200, R"({"type": "EventTrigger",
           "onPointerDown": [{"target": {"ref": "probe"}, "component": "PadProbe",
                              "operation": "NitroDown"}],
           "onPointerUp": [{"target": {"ref": "probe"}, "component": "PadProbe",
                            "operation": "NitroUp"}]})") +
         "," + Control("Stick", 200, 200, R"({"type": "VirtualJoystick", "handleRange": 100})") +
         "]}" + (more.empty() ? "" : "," + more) + "]";
}

// The UI, the physics, the vehicle and UI types and a bus prefab, the shared axes cleared.
class PadWorld {
 public:
  PadWorld() {
    world.WriteFile("prefabs/Bus.json", kBusPrefab);
    PadProbe::events.clear();
  }
  // Writes and loads scene "S" from its objects array, then steps a frame so Starts run.
  bool Load(const std::string& objects) {
    world.WriteScene("S", "{\"objects\": " + objects + "}");
    if (!world.Load("S")) return false;
    world.Step();
    return true;
  }
  Input& input() { return world.engine().input(); }
  GameObject& Get(const std::string& path) {
    GameObject* o = world.Find(path);
    if (!o) {
      ADD_FAILURE() << "no object " << path;
      std::abort();
    }
    return *o;
  }

  TestWorld world{RegisterPadTestTypes};
  UISystem& ui = world.systems().ui();
  PhysicsWorld& physics = world.systems().physics();
};

}  // namespace busline::test
