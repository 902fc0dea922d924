/*
 * Gives UI tests a world to load scenes into, fingers to press with and a component that records
 * what the UI calls. A test loads a JSON objects array, feeds pointer states through UiWorld, each
 * followed by one frame, and reads the calls back from Probe. The record is static, so it belongs
 * to the newest UiWorld: constructing one empties it.
 */
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "TestWorld.h"
#include "platform/core/TypeInfo.h"
#include "platform/ui/UISystem.h"
#include "platform/ui/UiTypes.h"

namespace busline::test {

// Records what the UI sends it: "click:Play", "down:Gas #0 at(150,150) from(150,150) d(0,0)".
class Probe : public Behaviour {
 public:
  static inline std::vector<std::string> events;  // shared by every Probe of a test

  void Clicked() { events.push_back("click:" + gameObject().name()); }
  void Down(PointerEventData d) { Note("down", d); }
  void Drag(PointerEventData d) { Note("drag", d); }
  void Up(PointerEventData d) { Note("up", d); }

  static void Describe(TypeInfo<Probe>& t) {
    t.method("Clicked", &Probe::Clicked)
        .method("Down", &Probe::Down)
        .method("Drag", &Probe::Drag)
        .method("Up", &Probe::Up);
  }
  static std::string Joined() {
    std::string s;
    for (const auto& e : events)
      s += (s.empty() ? "" : " | ") + e;
    return s;
  }

 private:
  // %g drops trailing zeros, so 150.0 is written as "150" and expected strings stay short.
  void Note(const char* what, const PointerEventData& d) {
    char buf[160];
    std::snprintf(buf, sizeof buf, "%s:%s #%d at(%g,%g) from(%g,%g) d(%g,%g)", what,
                  gameObject().name().c_str(), d.pointerId, d.position.x, d.position.y,
                  d.pressPosition.x, d.pressPosition.y, d.delta.x, d.delta.y);
    events.emplace_back(buf);
  }
};

inline void RegisterUiTestTypes(TypeRegistry& r) {
  RegisterUiTypes(r);
  r.Register<Probe>("Probe");
}

// A TestWorld with the UI types, and pointer gestures that each take one frame.
class UiWorld {
 public:
  // The list outlives each world, so without this a test would see the events of the one before.
  UiWorld() { Probe::events.clear(); }

  // Writes and loads scene "S" from its objects array, then steps a frame so Starts run.
  bool Load(const std::string& objects) {
    world.WriteScene("S", "{\"objects\": " + objects + "}");
    if (!world.Load("S")) return false;
    world.Step();
    return true;
  }
  // A missing object fails the test but does not stop it: the caller gets a new object named
  // "missing ..." to work on.
  GameObject& Get(const std::string& path) {
    GameObject* o = world.Find(path);
    if (!o) ADD_FAILURE() << "no object " << path;
    return o ? *o : world.engine().CreateGameObject("missing " + path);
  }
  template <class T>
  T& Get(const std::string& path) {
    T* c = Get(path).GetComponent<T>();
    if (!c) {
      ADD_FAILURE() << "no component on " << path;
      std::abort();
    }
    return *c;
  }

  void Down(Vector2 p, int id = 0) { Feed({id, p, true, true, false}); }
  void Move(Vector2 p, int id = 0) { Feed({id, p, false, true, false}); }
  // Takes no position: the pointer is released where it last was.
  void Up(int id = 0) {
    world.engine().input().ReleasePointer(id);
    world.Step();
  }
  void Tap(Vector2 p) {
    Down(p);
    Up();
  }

  // Must stay declared before ui, whose initialiser reads it.
  TestWorld world{RegisterUiTestTypes};
  UISystem& ui = world.systems().ui();

 private:
  void Feed(const PointerState& p) {
    world.engine().input().SetPointer(p);
    world.Step();
  }
};

}  // namespace busline::test
