#pragma once

// A real level scene from the game's assets, with the systems the app adds, for the tests that
// play the game's own levels.
#include <gtest/gtest.h>

#include <initializer_list>
#include <stdexcept>
#include <string>
#include <utility>

#include "DriveTypes.h"
#include "level/BusCameraController.h"
#include "level/VehicleRoster.h"
#include "level/VehicleTouchInput.h"
#include "objectives/ObjectiveDialogScript.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/store/Prefs.h"
#include "platform/store/Store.h"
#include "platform/ui/UISystem.h"
#include "platform/vehicles/VehicleController.h"
#include "platform/vehicles/VehicleKeyboardAxes.h"

namespace busline::test {

inline constexpr const char* kUi = "LevelUI/Canvas/";

// Level3 from the game's assets with the systems the app adds and a fresh in-memory store whose
// settings are given before the scene loads.
class RealLevel {
 public:
  explicit RealLevel(std::initializer_list<std::pair<const char*, int>> settings,
                     const std::string& scene = "Level3") {
    engine_.log().SetEcho(false);
    RegisterDriveTypes(engine_.registry());
    for (EngineSystem* s : std::initializer_list<EngineSystem*>{&physics_, &audio_, &ui_})
      engine_.AddSystem(s);
    Prefs::Install(store_.get());
    for (auto [key, value] : settings)
      Prefs::SetInt(key, value);
    Time::setTimeScale(1);
    VehicleKeyboardAxes::Shared() = {};
    std::string error;
    EXPECT_TRUE(engine_.scenes().ReadBuild(error)) << error;
    loaded_ = engine_.scenes().LoadNow(scene, error);
    EXPECT_TRUE(loaded_) << error;
    if (loaded_) Step();
  }
  ~RealLevel() {
    Prefs::Install(nullptr);
    for (EngineSystem* s : std::initializer_list<EngineSystem*>{&ui_, &audio_, &physics_})
      engine_.RemoveSystem(s);
  }
  RealLevel(const RealLevel&) = delete;
  RealLevel& operator=(const RealLevel&) = delete;

  bool loaded() const { return loaded_; }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i)
      engine_.RunFrame(1.0 / 60.0);
  }
  GameObject* Find(const std::string& path) { return engine_.activeScene()->FindPath(path); }
  GameObject& Object(const std::string& path) {
    GameObject* o = engine_.activeScene()->FindPath(path);
    if (!o) throw std::runtime_error("no object " + path);
    return *o;
  }
  template <class T>
  T& Get(const std::string& path) {
    T* c = Object(path).GetComponent<T>();
    if (!c) throw std::runtime_error(path + " lacks the component");
    return *c;
  }
  VehicleController& Bus(int number) {
    return Get<VehicleController>("Cars/Bus" + std::to_string(number));
  }
  VehicleTouchInput& input() { return Get<VehicleTouchInput>("LevelUI/BusInput"); }
  VehicleRoster& roster() { return Get<VehicleRoster>("LevelUI/VehicleRoster"); }
  BusCameraController& camera() { return Get<BusCameraController>("LevelUI/MainCamera"); }
  // The objective dialog's OK handler: the level starts and its controls show.
  void Ok() {
    FindObjectOfType<ObjectiveDialogScript>()->OkButtonClicked();
    Step();
  }
  // The objective dialog's OK pressed as a player does, with every binding the level gives it.
  void TapOk() {
    if (!Tap("Objective/ObjectiveDialog/OK")) ADD_FAILURE() << "OK not reached";
  }
  // The centre of a control on the screen; (-1, -1) when it is hidden.
  Vector2 CentreOf(const std::string& path) {
    const GameObject& o = Object(path);
    if (!ui_.IsVisible(o)) return {-1, -1};
    const Rect r = *ui_.ScreenRectOf(o);
    return {r.x + r.width / 2, r.y + r.height / 2};
  }
  // A finger on a control (at its centre, or `offset` from it), held until Lift; false when the
  // touch does not reach the control.
  bool Press(const std::string& path, Vector2 offset = {}) {
    const GameObject& o = Object(path);
    if (!ui_.IsVisible(o)) return false;
    const Vector2 at = CentreOf(path) + offset;
    bool reached = false;
    for (GameObject* hit = ui_.HitTest(at); hit && !reached; hit = hit->parent())
      reached = hit == &o;
    engine_.input().SetPointer({0, at, true, true, false});
    Step();
    return reached;
  }
  void MoveTo(Vector2 at) {
    engine_.input().SetPointer({0, at, false, true, false});
    Step();
  }
  void Lift() {
    engine_.input().ReleasePointer(0);
    Step();
  }
  bool Tap(const std::string& path) {
    const bool reached = Press(path);
    Lift();
    return reached;
  }
  std::string LogFrom(size_t from) {
    std::string out;
    const auto& lines = engine_.log().lines();
    for (size_t i = from; i < lines.size(); ++i)
      out += (out.empty() ? "" : "\n") + lines[i];
    return out;
  }

 private:
  // Declared before the engine, so that they outlive it.
  PhysicsWorld physics_;
  AudioSystem audio_;
  UISystem ui_;
  std::unique_ptr<Store> store_ = Store::OpenInMemory();
  Engine engine_{BUSLINE_ASSETS_DIR};
  bool loaded_ = false;
};

}  // namespace busline::test
