#pragma once

#include <string>
#include <vector>

#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace busline {

class BoxCollider;
class GameObject;
class Input;
class UISystem;
class VirtualJoystick;

// Walks the figure on foot to a goal with the on-screen stick, as a finger does: a pointer goes
// down on the stick's centre and then moves, once per frame, to the offset whose axes (the
// offset over the stick's range) make the figure walk toward the goal as seen from the main
// camera. A wall or a body in the way turns the walk aside, to whichever side is clear. Inside a
// goal it lifts the finger, and the stick reads 0 and 0 again.
class WalkAutopilot {
 public:
  // Everything must outlive the autopilot; `pointer` is an id no other finger holds.
  WalkAutopilot(Input& input, const UISystem& ui, const GameObject& figure,
                const VirtualJoystick& stick, std::vector<const BoxCollider*> goals, int pointer);

  // Puts the finger down on the stick's centre; false with why not ("the stick is not visible").
  bool Start(std::string& error);
  // One frame: moves the finger. True once the figure is inside a goal; the finger is lifted.
  bool Walk();
  void Release();

  Vector3 figure() const;  // the figure's body centre, world
  float goalDistance() const;

 private:
  Vector2 Heading(Vector2 from, Vector2 goal);  // the way to walk, unit, on the ground
  Vector2 AxesFor(Vector2 heading) const;       // stick axes that walk that way

  Input& input_;
  const UISystem& ui_;
  const GameObject& figure_;
  const VirtualJoystick& stick_;
  std::vector<const BoxCollider*> goals_;
  int pointer_;
  Vector2 centre_;         // the stick's centre, screen pixels
  float detour_ = 0;       // radians the walk is turned aside; 0 on the direct way
  bool down_ = false;      // the finger is on the stick
  bool justDown_ = false;  // it went down before this frame: it moves from the next one
};

}  // namespace busline
