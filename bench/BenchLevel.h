// A real level scene set up as the app runs it, shared by the benchmarks that measure one: all
// types registered, the platform's systems as the app adds them (an in-memory store for the
// settings), the scene loaded, its objective dismissed and its countdown off.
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
#include "platform/core/Engine.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/RenderSystem.h"
#include "platform/runtime/PlatformSystems.h"
#include "platform/store/Prefs.h"
#include "platform/ui/UISystem.h"
#include "platform/vehicles/VehicleController.h"

namespace busline {

struct BenchLevelOptions {
  int screenWidth = 0, screenHeight = 0;  // 0: the UI keeps its default size
};

class BenchLevel {
 public:
  using Settings = std::initializer_list<std::pair<std::string_view, int>>;  // Prefs ints

  // A null backend draws nothing (headless). Check ok() before use.
  BenchLevel(std::unique_ptr<RenderBackend> backend, std::string_view scene, Settings settings,
             BenchLevelOptions options = {})
      : systems_(Platform(std::move(backend))) {
    engine_.log().SetEcho(false);
    RegisterAllTypes(engine_.registry());
    if (options.screenWidth > 0) {
      systems_.ui().SetScreenSize(options.screenWidth, options.screenHeight);
    }
    systems_.AddTo(engine_);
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
  BenchLevel(const BenchLevel&) = delete;
  BenchLevel& operator=(const BenchLevel&) = delete;

  void Frames(int n) {
    for (int i = 0; i < n; ++i)
      engine_.RunFrame(1.0 / 60);
  }

  bool ok() const { return ok_; }
  const std::string& error() const { return error_; }
  Engine& engine() { return engine_; }
  PhysicsWorld& physics() { return systems_.physics(); }
  const PhysicsWorld& physics() const { return systems_.physics(); }
  RenderSystem& render() { return systems_.render(); }
  // Looked up on each call: activating objects can change which one is found.
  static VehicleTouchInput* input() { return FindObjectOfType<VehicleTouchInput>(); }
  static VehicleController* driving() {
    VehicleTouchInput* touch = input();
    return touch ? touch->target.Peek() : nullptr;
  }

 private:
  static PlatformOptions Platform(std::unique_ptr<RenderBackend> backend) {
    PlatformOptions options;
    options.render = std::move(backend);
    return options;
  }

  PlatformSystems systems_;  // declared before the engine, so that it outlives it
  Engine engine_{BUSLINE_ASSETS_DIR};
  bool ok_ = false;
  std::string error_;
};

}  // namespace busline
