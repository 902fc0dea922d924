/*
 * Feeds hand-built SDL events to SdlInput and checks the state they leave in Input, for keys, the
 * mouse and fingers. The helpers build zeroed events, HandleEvent applies them, and Pointer looks
 * a result up by id. A press flag lasts until EndFrame, so tests call it between a press and what
 * should follow in a later frame. Positions come out in drawable pixels with y up, so tests that
 * check them set the window geometry first.
 */
#include <gtest/gtest.h>

#include "platform/core/Input.h"
#include "platform/input/SdlInput.h"
#include "platform/vehicles/VehicleKeyboardAxes.h"

namespace busline::test {
namespace {

SDL_Event KeyEvent(Uint32 type, SDL_Keycode key, bool repeat = false) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = key;
  e.key.repeat = repeat ? 1 : 0;
  return e;
}

// SDL_Event is a union, so the coordinates must go into the member that fits the type. The zeroed
// `which` field marks an ordinary mouse, not SDL_TOUCH_MOUSEID.
SDL_Event Mouse(Uint32 type, int x, int y) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = x;
    e.motion.y = y;
  } else {
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
  }
  return e;
}

// Finger positions are fractions of the window from 0 to 1 with y down, not points as for the
// mouse.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

// Searches by id, so no test depends on the order of the list; null means that no pointer has the
// id.
const PointerState* Pointer(const Input& input, int id) {
  for (const PointerState& p : input.pointers())
    if (p.id == id) return &p;
  return nullptr;
}

TEST(SdlInputTest, KeysMapByMeaning) {
  struct Case {
    SDL_Keycode sdl;
    Key key;
  };
  for (const Case& c : {Case{SDLK_ESCAPE, Key::Escape}, Case{SDLK_AC_BACK, Key::Escape},
                        Case{SDLK_a, Key::A}, Case{SDLK_z, Key::Z}, Case{SDLK_0, Key::Num0},
                        Case{SDLK_F12, Key::F12}, Case{SDLK_UP, Key::Up},
                        Case{SDLK_KP_ENTER, Key::Return}, Case{SDLK_RCTRL, Key::RightControl}}) {
    SCOPED_TRACE(KeyName(c.key));
    EXPECT_EQ(SdlInput::KeyFromSdl(c.sdl), c.key);
  }
  EXPECT_EQ(SdlInput::KeyFromSdl(SDLK_CAPSLOCK), std::nullopt);
}

TEST(SdlInputTest, KeysPressAndReleaseAndRepeatsAreIgnored) {
  SdlInput sdl;
  Input input;
  sdl.HandleEvent(KeyEvent(SDL_KEYDOWN, SDLK_w), input);
  EXPECT_TRUE(input.keyDown(Key::W));
  // Without this the first press would still read as down and the repeat check below would prove
  // nothing.
  input.EndFrame();
  sdl.HandleEvent(KeyEvent(SDL_KEYDOWN, SDLK_w, true), input);
  EXPECT_FALSE(input.keyDown(Key::W)) << "a repeat is no new press";
  EXPECT_TRUE(input.keyHeld(Key::W));
  sdl.HandleEvent(KeyEvent(SDL_KEYUP, SDLK_w), input);
  EXPECT_TRUE(input.keyUp(Key::W));
}

TEST(SdlInputTest, HeldKeysDriveTheSharedAxes) {
  SdlInput sdl;
  Input input;
  sdl.HandleEvent(KeyEvent(SDL_KEYDOWN, SDLK_UP), input);
  sdl.HandleEvent(KeyEvent(SDL_KEYDOWN, SDLK_a), input);
  sdl.BeforeFrame(input, nullptr);
  EXPECT_EQ(VehicleKeyboardAxes::Shared().race, 1);
  EXPECT_EQ(VehicleKeyboardAxes::Shared().steer, -1);
  sdl.ReleaseAll(input);
  // Works the axes out again from the keys now held, which are none.
  sdl.BeforeFrame(input, nullptr);
  EXPECT_EQ(VehicleKeyboardAxes::Shared().race, 0) << "losing the focus lets go of the keys";
  EXPECT_EQ(VehicleKeyboardAxes::Shared().steer, 0);
}

// The window is 640 x 360 points on a 1280 x 720 drawable: positions double and y flips.
TEST(SdlInputTest, TheMouseIsPointerZeroInPixelsYUp) {
  SdlInput sdl;
  sdl.SetWindowGeometry(640, 360, 1280, 720);
  Input input;
  sdl.HandleEvent(Mouse(SDL_MOUSEMOTION, 5, 5), input);
  EXPECT_TRUE(input.pointers().empty()) << "no pointer while no button is held";
  sdl.HandleEvent(Mouse(SDL_MOUSEBUTTONDOWN, 100, 60), input);
  sdl.HandleEvent(Mouse(SDL_MOUSEMOTION, 110, 60), input);
  const PointerState* p = Pointer(input, 0);
  ASSERT_TRUE(p);
  EXPECT_TRUE(p->down) << "a drag in the frame of the press keeps the press";
  EXPECT_TRUE(p->held);
  // The later event wins: x is 110 * 2 = 220, y is 720 - 60 * 2 = 600.
  EXPECT_EQ(p->position, (Vector2{220, 600}));
  input.EndFrame();
  sdl.HandleEvent(Mouse(SDL_MOUSEBUTTONUP, 120, 60), input);
  p = Pointer(input, 0);
  ASSERT_TRUE(p);
  EXPECT_TRUE(p->up);
  EXPECT_EQ(p->position, (Vector2{240, 600}));
}

TEST(SdlInputTest, FingersArePointersOfTheirOwn) {
  SdlInput sdl;
  sdl.SetWindowGeometry(1280, 720, 1280, 720);
  Input input;
  sdl.HandleEvent(Finger(SDL_FINGERDOWN, 77, 0.25f, 0.5f), input);
  sdl.HandleEvent(Finger(SDL_FINGERDOWN, 78, 0.75f, 0.0f), input);
  ASSERT_TRUE(Pointer(input, 0));
  ASSERT_TRUE(Pointer(input, 1));
  // Ids follow the order of landing, not SDL's 77 and 78. Here x is 0.25 * 1280 and y is (1 - 0.5)
  // * 720; a y of 0 is the top edge, hence 720 below.
  EXPECT_EQ(Pointer(input, 0)->position, (Vector2{320, 360}));
  EXPECT_EQ(Pointer(input, 1)->position, (Vector2{960, 720}));
  input.EndFrame();
  sdl.HandleEvent(Finger(SDL_FINGERUP, 77, 0.25f, 0.5f), input);
  EXPECT_TRUE(Pointer(input, 0)->up);
  EXPECT_TRUE(Pointer(input, 1)->held) << "the other finger stays down";
  input.EndFrame();
  // Id 0 still belonged to the lifted finger in the frame of its release, so the new one lands
  // after EndFrame.
  sdl.HandleEvent(Finger(SDL_FINGERDOWN, 79, 0.5f, 0.5f), input);
  EXPECT_TRUE(Pointer(input, 0)->down) << "a new finger takes the lowest free id";
}

TEST(SdlInputTest, MouseEventsCopiedFromTouchesAreIgnored) {
  SdlInput sdl;
  Input input;
  SDL_Event e = Mouse(SDL_MOUSEBUTTONDOWN, 10, 10);
  // SDL can send a mouse event for a touch as well; taking both would count one finger twice.
  e.button.which = SDL_TOUCH_MOUSEID;
  sdl.HandleEvent(e, input);
  EXPECT_TRUE(input.pointers().empty());
}

}  // namespace
}  // namespace busline::test
