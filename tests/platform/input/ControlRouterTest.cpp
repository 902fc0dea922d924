// The keys and a gamepad routed into the game's own controls: the driving and walking axes, the
// back key, and presses through the UI's pointer routing (focus and A, nitro, camera).
#include <gtest/gtest.h>

#include "PadWorld.h"
#include "platform/input/ControlRouter.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/VirtualJoystick.h"
#include "platform/vehicles/VehicleKeyboardAxes.h"

namespace busline::test {
namespace {

// One row of the table: the keys, stick and triggers go in, and the last three fields are the axes
// expected out.
struct AxesCase {
  const char* why;
  std::vector<Key> keys;
  Vector2 stick;
  float accelerate, brake;
  float steer, race;  // the driving axes
  Vector2 walk;       // the joystick's external axes
};

// A key counts as a full 1 or -1, and where key and stick meet on one axis the larger magnitude
// wins: A against a stick at 0.2 gives -1, while W with a stick at (-0.9, 0.1) steers -0.9 yet
// walks 1 forward. The race axis takes the right trigger minus the left, 1 - 0.25 = 0.75, and
// ignores the stick's vertical push.
const AxesCase kAxes[] = {
    {"idle", {}, {}, 0, 0, 0, 0, {0, 0}},
    {"W and D drive and steer, and walk", {Key::W, Key::D}, {}, 0, 0, 1, 1, {1, 1}},
    {"arrows the same way", {Key::Down, Key::Left}, {}, 0, 0, -1, -1, {-1, -1}},
    {"the stick steers and walks", {}, {0.5f, -0.3f}, 0, 0, 0.5f, 0, {0.5f, -0.3f}},
    {"the right trigger accelerates", {}, {}, 0.8f, 0, 0, 0.8f, {0, 0}},
    {"the left trigger brakes through the same axis", {}, {}, 0, 0.6f, 0, -0.6f, {0, 0}},
    {"both triggers: the difference", {}, {}, 1, 0.25f, 0, 0.75f, {0, 0}},
    {"a key beats a slight stick", {Key::A}, {0.2f, 0}, 0, 0, -1, 0, {-1, 0}},
    {"a firm stick beats an idle key", {Key::W}, {-0.9f, 0.1f}, 0, 0, -0.9f, 1, {-0.9f, 1}},
    {"the trigger beats nothing on the keys", {Key::Left}, {}, 0.5f, 0, -1, 0.5f, {-1, 0}},
};

TEST(ControlRouterTest, KeysAndPadFeedTheDrivingAndWalkingAxes) {
  for (const AxesCase& c : kAxes) {
    SCOPED_TRACE(c.why);
    // A fresh Input for each row keeps one row's keys from being held in the next.
    Input keys;
    for (Key k : c.keys)
      keys.Press(k);
    GamepadState pad;
    pad.leftStick = c.stick;
    pad.rightTrigger = c.accelerate;
    pad.leftTrigger = c.brake;
    // The results land in shared statics that outlive the row, so each update has to overwrite all
    // four axes, zeros included.
    ControlRouter::UpdateAxes(keys, pad);
    EXPECT_FLOAT_EQ(VehicleKeyboardAxes::Shared().steer, c.steer);
    EXPECT_FLOAT_EQ(VehicleKeyboardAxes::Shared().race, c.race);
    EXPECT_FLOAT_EQ(VirtualJoystick::externalAxes.x, c.walk.x);
    EXPECT_FLOAT_EQ(VirtualJoystick::externalAxes.y, c.walk.y);
  }
  Input none;
  GamepadState pad;
  pad.Press(ControlRouter::kHandbrakeButton);
  ControlRouter::UpdateAxes(none, pad);
  EXPECT_EQ(VehicleKeyboardAxes::Shared().handbrake, 1);
  // An update with nothing pressed must write 0 over the 1 left by the update before.
  ControlRouter::UpdateAxes(none, {});
  EXPECT_EQ(VehicleKeyboardAxes::Shared().handbrake, 0);
}

// The on-screen stick reads the keys as a drag: the publisher of its axes sees them, the knob
// shows them, and a finger on it takes over.
TEST(ControlRouterTest, KeysMoveTheOnScreenStickAsADragWould) {
  PadWorld w;
  ASSERT_TRUE(w.Load(R"([{"id": "c", "name": "C", "components": [{"type": "Canvas"}],
    "children": [{"id": "s", "name": "Stick", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0],
       "anchoredPosition": [300, 300], "sizeDelta": [300, 300]},
      {"type": "Image"},
      {"type": "VirtualJoystick", "handleRange": 100, "deadZone": 0.2, "handle": {"ref": "k"}}],
    "children": [{"id": "k", "name": "Knob", "components": [
      {"type": "RectTransform", "sizeDelta": [80, 80]}, {"type": "Image"}]}]}]}])"))
      << w.world.lastError();
  const VirtualJoystick& stick = *w.Get("C/Stick").GetComponent<VirtualJoystick>();
  const RectTransform& knob = *w.Get("C/Stick/Knob").GetComponent<RectTransform>();
  ControlRouter router;
  // Both keys stay held until after the finger has come and gone, so the finger has to win over
  // them. Up and Right make (1, 1), which is cut to length 1: 0.70711 on each axis, and 70.711 for
  // the knob at a handleRange of 100.
  w.input().Press(Key::Up);
  w.input().Press(Key::Right);
  router.Route({}, w.input(), &w.ui);
  w.world.Step();
  EXPECT_NEAR(stick.Horizontal(), 0.70711f, 1e-4f) << "a diagonal stays within the circle";
  EXPECT_NEAR(stick.Vertical(), 0.70711f, 1e-4f);
  EXPECT_NEAR(knob.anchoredPosition.x, 70.711f, 1e-3f);
  // The stick is centred on (300, 300), so this is 50 pixels below it: -50 / 100 = -0.5.
  w.input().SetPointer({0, {300, 250}, true, true, false});  // a finger below the centre
  router.Route({}, w.input(), &w.ui);
  w.world.Step();
  EXPECT_FLOAT_EQ(stick.Horizontal(), 0);
  EXPECT_FLOAT_EQ(stick.Vertical(), -0.5f);
  // Finger and keys must all be let go first, or they would hide the slight push of the pad that
  // follows.
  w.input().ReleasePointer(0);
  w.input().Release(Key::Up);
  w.input().Release(Key::Right);
  GamepadState pad;
  // The push is about 0.14 long, under the deadZone of 0.2, so Direction is zero while the knob
  // still moves 0.1 * 100 = 10.
  pad.leftStick = {0.1f, 0.1f};  // inside the stick's own dead zone
  router.Route(pad, w.input(), &w.ui);
  w.world.Step();
  EXPECT_EQ(stick.Direction(), Vector2::zero());
  EXPECT_NEAR(knob.anchoredPosition.x, 10, 1e-3f) << "the knob still shows the push";
}

// One frame of the pad: routed, the frame run, the pad's edges cleared.
void Frame(PadWorld& w, ControlRouter& router, GamepadState& pad) {
  // Route comes before the step so that the frame sees this input. EndFrame clears only the edges:
  // a button stays held until the test releases it.
  router.Route(pad, w.input(), &w.ui);
  w.world.Step();
  pad.EndFrame();
}

TEST(ControlRouterTest, DpadAndAPressTheFocusedButtonThroughTheTapRouting) {
  PadWorld w;
  ASSERT_TRUE(w.Load(PadScreen())) << w.world.lastError();
  ControlRouter router;
  GamepadState pad;
  // Camera, at y 950, is the highest button of the screen.
  pad.Press(PadButton::DpadDown);  // no focus yet: the topmost button
  Frame(w, router, pad);
  EXPECT_EQ(w.ui.focus(), w.Get("C/Camera").GetComponent<Button>());
  pad.Release(PadButton::DpadDown);
  // Play at y 600 and Menu at y 400 both lie to the left of Camera; Play is the nearer.
  pad.Press(PadButton::DpadLeft);
  Frame(w, router, pad);
  EXPECT_EQ(w.ui.focus(), w.Get("C/Play").GetComponent<Button>());
  pad.Release(PadButton::DpadLeft);
  pad.Press(PadButton::DpadDown);
  Frame(w, router, pad);
  EXPECT_EQ(w.ui.focus(), w.Get("C/Menu").GetComponent<Button>());
  pad.Press(PadButton::A);
  Frame(w, router, pad);
  EXPECT_EQ(PadProbe::Joined(), "") << "a click comes on release, as with a finger";
  EXPECT_EQ(w.ui.HitTest({900, 400}), &w.Get("C/Menu"));
  pad.Release(PadButton::A);
  Frame(w, router, pad);
  EXPECT_EQ(PadProbe::Joined(), "menu");
  // DpadDown is still held here, but its edge is gone, so the new press alone moves the focus. It
  // moves before the tap lands: the other way round, the result would be a second "menu".
  pad.Press(PadButton::DpadUp);
  pad.Press(PadButton::A);  // pressed and released between two frames: a tap
  pad.Release(PadButton::A);
  Frame(w, router, pad);
  EXPECT_EQ(PadProbe::Joined(), "menu | play");
}

TEST(ControlRouterTest, ShoulderHoldsTheNitroPadAndYTapsTheCameraButton) {
  PadWorld w;
  ASSERT_TRUE(w.Load(PadScreen())) << w.world.lastError();
  ControlRouter router;
  // The router is told the nitro and camera controls by the names of the handlers bound to them,
  // NitroDown and View.
  router.SetControls(TestPadControls());
  GamepadState pad;
  pad.Press(ControlRouter::kHoldButton);
  Frame(w, router, pad);
  EXPECT_EQ(PadProbe::Joined(), "nitro down #65");
  // The shoulder button presses as pointer 65 and the finger as pointer 0, so each gets its own
  // down and up, and lifting the finger leaves the shoulder's hold in place.
  w.input().SetPointer({0, {1500, 200}, true, true, false});  // a finger on it as well
  Frame(w, router, pad);
  w.input().ReleasePointer(0);
  Frame(w, router, pad);
  pad.Release(ControlRouter::kHoldButton);
  Frame(w, router, pad);
  EXPECT_EQ(PadProbe::Joined(), "nitro down #65 | nitro down #0 | nitro up #0 | nitro up #65");
  PadProbe::events.clear();
  pad.Press(ControlRouter::kClickButton);
  Frame(w, router, pad);
  pad.Release(ControlRouter::kClickButton);
  Frame(w, router, pad);
  EXPECT_EQ(PadProbe::Joined(), "view");
  // With the button inactive, a full press and release must add nothing to the list, which
  // therefore still reads "view".
  w.Get("C/Camera").SetActive(false);
  pad.Press(ControlRouter::kClickButton);
  Frame(w, router, pad);
  pad.Release(ControlRouter::kClickButton);
  Frame(w, router, pad);
  EXPECT_EQ(PadProbe::Joined(), "view") << "no camera button on screen: nothing to press";
}

TEST(ControlRouterTest, BIsTheBackKeyAndLosingTheFocusLetsGo) {
  PadWorld w;
  ASSERT_TRUE(w.Load(PadScreen())) << w.world.lastError();
  ControlRouter router;
  router.SetControls(TestPadControls());
  GamepadState pad;
  pad.Press(ControlRouter::kBackButton);
  pad.Press(ControlRouter::kHoldButton);
  // The steps of Frame are written out here because the Escape edge is checked between routing and
  // stepping.
  router.Route(pad, w.input(), &w.ui);
  EXPECT_TRUE(w.input().keyDown(Key::Escape));
  w.world.Step();
  pad.EndFrame();
  router.Route(pad, w.input(), &w.ui);
  EXPECT_TRUE(w.input().keyHeld(Key::Escape));
  // The shoulder button is still down on the pad, so the nitro's up event comes from this call and
  // not from a release. The step after it delivers the event to the probe.
  router.ReleaseAll(w.input());
  w.world.Step();
  EXPECT_EQ(PadProbe::Joined(), "nitro down #65 | nitro up #65");
  pad.Release(ControlRouter::kBackButton);
  router.Route(pad, w.input(), &w.ui);
  EXPECT_TRUE(w.input().keyUp(Key::Escape));
}

}  // namespace
}  // namespace busline::test
