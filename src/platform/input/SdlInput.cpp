/*
 * Feeds SDL's events into Input as keys and pointers, and passes the gamepad on once a frame.
 * HandleEvent offers each event to the gamepad first, then handles keys, mouse and fingers itself;
 * mouseHeld_ and fingers_ remember which pointers are down between events. Mouse and touch
 * positions depend on the sizes given to SetWindowGeometry, which start at 1. BeforeFrame must
 * follow the frame's events, since it routes what they have gathered.
 */
#include "platform/input/SdlInput.h"

#include <SDL_touch.h>

namespace busline {

// The three ranges rely on Key listing its letters, digits and function keys in the same unbroken
// order as SDL: SDLK_c is Key::A + 2.
std::optional<Key> SdlInput::KeyFromSdl(SDL_Keycode key) {
  if (key >= SDLK_a && key <= SDLK_z)
    return static_cast<Key>(static_cast<int>(Key::A) + (key - SDLK_a));
  if (key >= SDLK_0 && key <= SDLK_9) {
    return static_cast<Key>(static_cast<int>(Key::Num0) + (key - SDLK_0));
  }
  if (key >= SDLK_F1 && key <= SDLK_F12) {
    return static_cast<Key>(static_cast<int>(Key::F1) + (key - SDLK_F1));
  }
  switch (key) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
      return Key::Escape;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return Key::Return;
    case SDLK_SPACE:
      return Key::Space;
    case SDLK_TAB:
      return Key::Tab;
    case SDLK_BACKSPACE:
      return Key::Backspace;
    case SDLK_UP:
      return Key::Up;
    case SDLK_DOWN:
      return Key::Down;
    case SDLK_LEFT:
      return Key::Left;
    case SDLK_RIGHT:
      return Key::Right;
    case SDLK_LSHIFT:
      return Key::LeftShift;
    case SDLK_RSHIFT:
      return Key::RightShift;
    case SDLK_LCTRL:
      return Key::LeftControl;
    case SDLK_RCTRL:
      return Key::RightControl;
    default:
      return std::nullopt;
  }
}

void SdlInput::SetWindowGeometry(int windowWidth, int windowHeight, int pixelWidth,
                                 int pixelHeight) {
  // At least 1, because FromWindow divides by the window size and a window may report 0.
  windowWidth_ = std::max(windowWidth, 1);
  windowHeight_ = std::max(windowHeight, 1);
  pixelWidth_ = std::max(pixelWidth, 1);
  pixelHeight_ = std::max(pixelHeight, 1);
}

// Scales points to pixels, then flips y: in an 800 x 600 window with a 1600 x 1200 drawable, (100,
// 50) becomes (200, 1100).
Vector2 SdlInput::FromWindow(float x, float y) const {
  const float sx = static_cast<float>(pixelWidth_) / static_cast<float>(windowWidth_);
  const float sy = static_cast<float>(pixelHeight_) / static_cast<float>(windowHeight_);
  return {x * sx, static_cast<float>(pixelHeight_) - y * sy};
}

// Touch positions are fractions of the window, so the size in points plays no part: y 0.25 on 1200
// pixels gives 900.
Vector2 SdlInput::FromTouch(float x, float y) const {
  return {x * static_cast<float>(pixelWidth_), (1.0f - y) * static_cast<float>(pixelHeight_)};
}

// Counts up from 0 to the first id not in use: with the mouse held and one finger on id 1, the
// next finger gets 2.
int SdlInput::FreeTouchId() const {
  for (int id = 0;; ++id) {
    bool used = mouseHeld_ && id == 0;
    for (const auto& [finger, pointer] : fingers_)
      used = used || pointer == id;
    if (!used) return id;
  }
}

// A move keeps the pointer's down edge, so a press and a drag in one frame still press.
void SdlInput::Move(Input& input, int id, Vector2 position) {
  for (const PointerState& p : input.pointers()) {
    if (p.id == id && p.held) {
      // Changing a copy keeps the pointer's other flags. An id that is not held matches nothing,
      // so a late move cannot bring a pointer back.
      PointerState moved = p;
      moved.position = position;
      input.SetPointer(moved);
      return;
    }
  }
}

bool SdlInput::HandleEvent(const SDL_Event& e, Input& input) {
  if (gamepad_.HandleEvent(e)) return true;
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // Key repeats are consumed here, so a key held down counts as one press.
      if (e.key.repeat) return true;
      const std::optional<Key> key = KeyFromSdl(e.key.keysym.sym);
      if (!key) return true;
      if (e.type == SDL_KEYDOWN) {
        input.Press(*key);
      } else {
        input.Release(*key);
      }
      return true;
    }
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.which == SDL_TOUCH_MOUSEID) return true;
      mouseButtons_ |= SDL_BUTTON(e.button.button);
      // The first button puts the pointer down and further ones only join the mask. With left and
      // right down, letting go of left keeps the pointer; letting go of right then releases it.
      if (!mouseHeld_) {
        mouseHeld_ = true;
        input.SetPointer(
            {0, FromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y)), true,
             true, false});
      }
      return true;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID) return true;
      mouseButtons_ &= ~SDL_BUTTON(e.button.button);
      if (mouseHeld_ && mouseButtons_ == 0) {
        // The move comes first, so the release happens where the button went up, even if no motion
        // event reported that place.
        Move(input, 0, FromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
        input.ReleasePointer(0);
        mouseHeld_ = false;
      }
      return true;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) return true;
      if (mouseHeld_) {
        Move(input, 0, FromWindow(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
      }
      return true;
    case SDL_FINGERDOWN: {
      // A finger already tracked keeps its pointer id; a second one would leave the first pointer
      // without a release.
      if (fingers_.count(e.tfinger.fingerId)) return true;
      const int id = FreeTouchId();
      fingers_[e.tfinger.fingerId] = id;
      input.SetPointer({id, FromTouch(e.tfinger.x, e.tfinger.y), true, true, false});
      return true;
    }
    case SDL_FINGERMOTION:
      if (auto it = fingers_.find(e.tfinger.fingerId); it != fingers_.end()) {
        Move(input, it->second, FromTouch(e.tfinger.x, e.tfinger.y));
      }
      return true;
    case SDL_FINGERUP:
      if (auto it = fingers_.find(e.tfinger.fingerId); it != fingers_.end()) {
        // Moved before the release, as for the mouse. The entry is erased last, which frees the id
        // for the next finger.
        Move(input, it->second, FromTouch(e.tfinger.x, e.tfinger.y));
        input.ReleasePointer(it->second);
        fingers_.erase(it);
      }
      return true;
    default:
      return false;
  }
}

// The records are cleared along with the pointers, so an up event arriving later for one of these
// fingers or the mouse finds nothing and is ignored.
void SdlInput::ReleaseAll(Input& input) {
  for (size_t k = 0; k < static_cast<size_t>(Key::Count); ++k)
    input.Release(static_cast<Key>(k));
  if (mouseHeld_) input.ReleasePointer(0);
  for (const auto& [finger, id] : fingers_)
    input.ReleasePointer(id);
  fingers_.clear();
  mouseHeld_ = false;
  mouseButtons_ = 0;
  router_.ReleaseAll(input);
}

bool SdlInput::OpenGamepads(PadControls controls) {
  // Stored before the gamepads are opened, and kept even if that fails.
  router_.SetControls(std::move(controls));
  return gamepad_.Open();
}

void SdlInput::BeforeFrame(Input& input, UISystem* ui) {
  // Route reads the button edges, so they are cleared only after it; otherwise a short tap between
  // two frames would be lost.
  router_.Route(gamepad_.Poll(), input, ui);
  gamepad_.EndFrame();
}

}  // namespace busline
