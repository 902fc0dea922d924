// A game controller through SDL, as a player plugs one in: a virtual controller attached while
// the game runs, its stick and triggers driving a bus, its d-pad and A pressing a menu button,
// then pulled out again.
#include <gtest/gtest.h>

#include <SDL.h>

#include "PadWorld.h"
#include "platform/input/SdlGamepad.h"
#include "platform/input/SdlInput.h"
#include "platform/vehicles/VehicleController.h"

namespace busline::test {
namespace {

TEST(GamepadTest, AxesAndButtonsMapFromSdl) {
  // SDL's range is uneven, with one more step below zero than above, yet both ends must give
  // exactly 1 and -1. Dividing by 32767 alone would give about -1.00003 at the low end.
  EXPECT_FLOAT_EQ(SdlGamepad::AxisFromSdl(32767), 1);
  EXPECT_FLOAT_EQ(SdlGamepad::AxisFromSdl(-32768), -1);
  EXPECT_FLOAT_EQ(SdlGamepad::AxisFromSdl(0), 0);
  EXPECT_EQ(SdlGamepad::ButtonFromSdl(SDL_CONTROLLER_BUTTON_A), PadButton::A);
  EXPECT_EQ(SdlGamepad::ButtonFromSdl(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER),
            PadButton::RightShoulder);
  EXPECT_EQ(SdlGamepad::ButtonFromSdl(SDL_CONTROLLER_BUTTON_DPAD_LEFT), PadButton::DpadLeft);
  // A button with no counterpart in PadButton gives an empty optional, not some default button.
  EXPECT_EQ(SdlGamepad::ButtonFromSdl(SDL_CONTROLLER_BUTTON_GUIDE), std::nullopt);
}

// The virtual controller's joystick, which the test moves.
class VirtualPad {
 public:
  VirtualPad() {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    // Axes and buttons are sized by SDL's controller enums, so Axis and Button can pass those enum
    // values straight on as joystick indices.
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Test Pad";
    index_ = SDL_JoystickAttachVirtualEx(&desc);
    if (index_ >= 0) joystick_ = SDL_JoystickOpen(index_);
  }
  ~VirtualPad() { Unplug(); }
  bool attached() const { return joystick_ != nullptr; }
  void Axis(SDL_GameControllerAxis axis, Sint16 value) {
    // SDL takes up the new value at its next joystick update, so a test has to run a frame, which
    // polls events, before checking the effect.
    SDL_JoystickSetVirtualAxis(joystick_, axis, value);
  }
  void Button(SDL_GameControllerButton button, bool down) {
    SDL_JoystickSetVirtualButton(joystick_, button, down ? 1 : 0);
  }
  void Unplug() {
    if (!joystick_) return;
    SDL_JoystickClose(joystick_);
    joystick_ = nullptr;
    SDL_JoystickDetachVirtual(index_);
  }

 private:
  int index_ = -1;
  SDL_Joystick* joystick_ = nullptr;
};

TEST(GamepadTest, APluggedInControllerDrivesTheBusPressesAButtonAndUnplugs) {
  PadWorld w;
  ASSERT_TRUE(w.Load(
      PadScreen(std::string(kGround) + "," +
                BusAt("Bus", {0, 0.05f, 0}, 0, R"("bus/VehicleInput.target": {"ref": "bus"})"))))
      << w.world.lastError();
  const VehicleController& bus = *w.Get("Bus").GetComponent<VehicleController>();
  {
    // The inner scope destroys the pad first and then the SDL input, both before SDL_Quit.
    SdlInput sdl;
    if (!sdl.OpenGamepads(TestPadControls())) GTEST_SKIP() << w.world.LogFrom();
    auto frame = [&](int frames = 1) {
      for (int i = 0; i < frames; ++i) {
        SDL_Event e;
        // The queue is drained before BeforeFrame, so all that SDL has reported by now counts in
        // this frame.
        while (SDL_PollEvent(&e))
          sdl.HandleEvent(e, w.input());
        sdl.BeforeFrame(w.input(), &w.ui);
        w.world.Step();
      }
    };
    const size_t logStart = w.world.log().size();
    VirtualPad pad;
    ASSERT_TRUE(pad.attached()) << SDL_GetError();
    // A trigger axis spans the whole signed range, so 0 would mean half pulled and rest is the
    // lowest value.
    pad.Axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, -32768);  // triggers at rest
    pad.Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -32768);
    frame();
    EXPECT_EQ(w.world.LogFrom(logStart), "gamepad: connected Test Pad");
    EXPECT_EQ(bus.throttleInput, 0);

    pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
    pad.Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    // One second of full throttle gives the bus the forward speed that the brake check below
    // relies on.
    frame(60);
    EXPECT_FLOAT_EQ(bus.steerInput, 1);
    EXPECT_FLOAT_EQ(bus.throttleInput, 1);
    EXPECT_GT(bus.forwardSpeed(), 0.1f);
    pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
    pad.Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -32768);
    // The race axis is now 0 - 1 = -1, which a bus rolling forward takes as braking, not as
    // reverse throttle.
    pad.Axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767);
    frame(2);
    EXPECT_FLOAT_EQ(bus.steerInput, 0);
    EXPECT_FLOAT_EQ(bus.throttleInput, 0) << "rolling forward, the brake trigger brakes";
    EXPECT_FLOAT_EQ(bus.brakeInput, 1);

    for (SDL_GameControllerButton b : {SDL_CONTROLLER_BUTTON_DPAD_DOWN,     // the camera button
                                       SDL_CONTROLLER_BUTTON_DPAD_LEFT}) {  // then Play
      pad.Button(b, true);
      frame();
      // This release is seen in the next frame, along with the next button's press.
      pad.Button(b, false);
    }
    pad.Button(SDL_CONTROLLER_BUTTON_A, true);
    frame();
    pad.Button(SDL_CONTROLLER_BUTTON_A, false);
    frame();
    EXPECT_EQ(PadProbe::Joined(), "play");

    pad.Unplug();
    frame();
    EXPECT_EQ(w.world.LogFrom(logStart),
              "gamepad: connected Test Pad\ngamepad: disconnected Test Pad");
    // The left trigger was still fully pulled at the unplugging, so the shared race axis stood at
    // -1 and has to be brought back to 0.
    frame();
    EXPECT_EQ(VehicleKeyboardAxes::Shared().race, 0) << "a pulled-out pad holds nothing";
  }
  SDL_Quit();
}

}  // namespace
}  // namespace busline::test
