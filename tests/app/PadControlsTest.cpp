// A gamepad in a real level, routed as the window routes it: focus and A start the level from its
// objective dialog, the triggers and stick drive the chosen bus, the right shoulder holds the
// nitro button and Y taps the camera button, each through the level's own controls.
#include <gtest/gtest.h>

#include "RealGame.h"
#include "app/App.h"
#include "app/Options.h"
#include "level/BusCameraController.h"
#include "platform/input/ControlRouter.h"
#include "platform/ui/Button.h"
#include "platform/ui/VirtualJoystick.h"
#include "platform/vehicles/VehicleController.h"
#include "platform/vehicles/VehicleKeyboardAxes.h"
#include "vehicle/VehicleNitro.h"

namespace busline::test {
namespace {

// Level3 with bus 2 in the level mode, the pad routed as the window routes it.
class PadLevel : public RealGame {
 public:
  PadLevel() : RealGame(RegisterAllTypes, {{"SelectedBus", 2}, {"SelectedMode", 2}}, "Level3") {
    router_.SetControls(LevelPadControls());
  }
  PadLevel(const PadLevel&) = delete;
  PadLevel& operator=(const PadLevel&) = delete;

  // Frames with the pad as it is, routed before each; its edges count in the first.
  void Frames(int n = 1) {
    for (int i = 0; i < n; ++i) {
      router_.Route(pad, engine().input(), &ui());
      Step();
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

  GamepadState pad;

 private:
  ControlRouter router_;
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
