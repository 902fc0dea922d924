// A gamepad in a real level, routed as the window routes it: focus and A start the level from its
// objective dialog, the triggers and stick drive the chosen bus, the right shoulder holds the
// nitro button and Y taps the camera button, each through the level's own controls.
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <string>

#include "app/App.h"
#include "app/Options.h"
#include "level/BusCameraController.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/input/ControlRouter.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/store/Prefs.h"
#include "platform/store/Store.h"
#include "platform/ui/Button.h"
#include "platform/ui/UISystem.h"
#include "platform/ui/VirtualJoystick.h"
#include "platform/vehicles/VehicleController.h"
#include "platform/vehicles/VehicleKeyboardAxes.h"
#include "vehicle/VehicleNitro.h"

namespace busline::test {
namespace {

class PadLevel {
 public:
  PadLevel() {
    engine_.log().SetEcho(false);
    RegisterAllTypes(engine_.registry());
    for (EngineSystem* s : std::initializer_list<EngineSystem*>{&physics_, &audio_, &ui_})
      engine_.AddSystem(s);
    Prefs::Install(store_.get());
    Prefs::SetInt("SelectedBus", 2);
    Prefs::SetInt("SelectedMode", 2);
    Time::setTimeScale(1);
    VehicleKeyboardAxes::Shared() = {};
    router_.SetControls(LevelPadControls());
    std::string error;
    loaded_ = engine_.scenes().ReadBuild(error) && engine_.scenes().LoadNow("Level3", error);
    EXPECT_TRUE(loaded_) << error;
    if (loaded_) engine_.RunFrame(1.0 / 60.0);
  }
  ~PadLevel() {
    Prefs::Install(nullptr);
    for (EngineSystem* s : std::initializer_list<EngineSystem*>{&ui_, &audio_, &physics_})
      engine_.RemoveSystem(s);
    VehicleKeyboardAxes::Shared() = {};
    VirtualJoystick::externalAxes = {};
  }
  PadLevel(const PadLevel&) = delete;
  PadLevel& operator=(const PadLevel&) = delete;

  // Frames with the pad as it is, routed before each; its edges count in the first.
  void Frames(int n = 1) {
    for (int i = 0; i < n; ++i) {
      router_.Route(pad, engine_.input(), &ui_);
      engine_.RunFrame(1.0 / 60.0);
      pad.EndFrame();
    }
  }
  // A press and release of a pad button, a frame each.
  void Click(PadButton b) {
    pad.Press(b);
    Frames();
    pad.Release(b);
    Frames();
  }
  template <class T>
  T& Get(const std::string& path) {
    GameObject* o = engine_.activeScene()->FindPath(path);
    T* c = o ? o->GetComponent<T>() : nullptr;
    if (!c) throw std::runtime_error(path + ": no such component");
    return *c;
  }
  bool loaded() const { return loaded_; }
  UISystem& ui() { return ui_; }

  GamepadState pad;

 private:
  // Declared before the engine, so that they outlive it.
  PhysicsWorld physics_;
  AudioSystem audio_;
  UISystem ui_;
  std::unique_ptr<Store> store_ = Store::OpenInMemory();
  Engine engine_{BUSLINE_ASSETS_DIR};
  ControlRouter router_;
  bool loaded_ = false;
};

TEST(PadControlsTest, APadPlaysALevelThroughItsOwnControls) {
  PadLevel level;
  ASSERT_TRUE(level.loaded());
  const Button& ok = level.Get<Button>("Objective/ObjectiveDialog/OK");
  level.Click(PadButton::A);  // no focus yet: A only shows it
  EXPECT_EQ(level.ui().focus(), &ok) << "the dialog's one button takes the focus";
  const VehicleController& bus = level.Get<VehicleController>("Cars/Bus2");
  level.Click(PadButton::A);
  ASSERT_TRUE(level.ui().IsVisible(level.Get<Button>("LevelUI/Canvas/CameraButton").gameObject()))
      << "OK started the level and showed its controls";

  level.pad.rightTrigger = 1;
  level.pad.leftStick = {-1, 0};
  level.Frames(30);
  EXPECT_FLOAT_EQ(bus.throttleInput, 1);
  EXPECT_FLOAT_EQ(bus.steerInput, -1);
  EXPECT_GT(bus.forwardSpeed(), 0.5f);
  level.pad = {};

  VehicleNitro& nitro = level.Get<VehicleNitro>("Cars/Bus2");
  level.pad.Press(ControlRouter::kHoldButton);
  level.Frames(5);
  EXPECT_TRUE(nitro.boosting());
  level.pad.Release(ControlRouter::kHoldButton);
  level.Frames();
  EXPECT_FALSE(nitro.boosting());

  const BusCameraController& camera = level.Get<BusCameraController>("LevelUI/MainCamera");
  EXPECT_EQ(camera.currentView(), 1);
  level.Click(ControlRouter::kClickButton);
  EXPECT_EQ(camera.currentView(), 2);
  level.Click(ControlRouter::kClickButton);
  EXPECT_EQ(camera.currentView(), 1);
}

}  // namespace
}  // namespace busline::test
