// A real level scene set up as the app runs it, shared by the benchmarks that measure one: all
// types registered, the systems added in the app's order, an in-memory store for the settings,
// the scene loaded, its objective dismissed and its countdown off.
#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/App.h"
#include "level/GameplayScript.h"
#include "level/VehicleTouchInput.h"
#include "objectives/ObjectiveDialogScript.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/RenderSystem.h"
#include "platform/store/Prefs.h"
#include "platform/store/Store.h"
#include "platform/ui/UISystem.h"
#include "platform/vehicles/VehicleController.h"

namespace busline {

struct BenchLevelOptions {
  int screenWidth = 0, screenHeight = 0;  // 0: the UI keeps its default size
  EngineSystem* beforeRender = nullptr;   // another system, owned by the caller
};

class BenchLevel {
 public:
  using Settings = std::initializer_list<std::pair<std::string_view, int>>;  // Prefs ints

  // A null backend draws nothing (headless). Check ok() before use.
  BenchLevel(std::unique_ptr<RenderBackend> backend, std::string_view scene, Settings settings,
             BenchLevelOptions options = {})
      : render_(std::move(backend)) {
    engine_.log().SetEcho(false);
    RegisterAllTypes(engine_.registry());
    if (options.screenWidth > 0) ui_.SetScreenSize(options.screenWidth, options.screenHeight);
    systems_ = {&physics_, &ui_, &audio_};
    if (options.beforeRender) systems_.push_back(options.beforeRender);
    systems_.push_back(&render_);
    for (EngineSystem* s : systems_)
      engine_.AddSystem(s);
    Prefs::Install(store_.get());
    for (const auto& [key, value] : settings)
      Prefs::SetInt(key, value);
    ok_ = engine_.scenes().ReadBuild(error_) && engine_.scenes().LoadNow(scene, error_);
    if (!ok_) return;
    Frames(2);
    if (auto* dialog = FindObjectOfType<ObjectiveDialogScript>()) dialog->OkButtonClicked();
    // The countdown off, as in an untimed level: a long run would otherwise lose the level and
    // freeze time, and the frames would measure a paused level.
    if (GameplayScript* controller = GameplayScript::instance.Peek()) controller->check = false;
  }
  ~BenchLevel() {
    for (auto s = systems_.rbegin(); s != systems_.rend(); ++s)
      engine_.RemoveSystem(*s);
    Prefs::Install(nullptr);
  }
  BenchLevel(const BenchLevel&) = delete;
  BenchLevel& operator=(const BenchLevel&) = delete;

  void Frames(int n) {
    for (int i = 0; i < n; ++i)
      engine_.RunFrame(1.0 / 60);
  }

  bool ok() const { return ok_; }
  const std::string& error() const { return error_; }
  Engine& engine() { return engine_; }
  PhysicsWorld& physics() { return physics_; }
  const PhysicsWorld& physics() const { return physics_; }
  RenderSystem& render() { return render_; }
  // Looked up on each call: activating objects can change which one is found.
  static VehicleTouchInput* input() { return FindObjectOfType<VehicleTouchInput>(); }
  static VehicleController* driving() {
    VehicleTouchInput* touch = input();
    return touch ? touch->target.Peek() : nullptr;
  }

 private:
  // Declared before the engine, so that they outlive it.
  PhysicsWorld physics_;
  UISystem ui_;
  AudioSystem audio_;
  RenderSystem render_;
  std::unique_ptr<Store> store_ = Store::OpenInMemory();
  Engine engine_{BUSLINE_ASSETS_DIR};
  std::vector<EngineSystem*> systems_;
  bool ok_ = false;
  std::string error_;
};

}  // namespace busline
