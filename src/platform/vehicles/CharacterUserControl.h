#pragma once

#include "platform/core/Component.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace busline {

class Camera;
template <class T>
class TypeInfo;

// Turns the player's stick into a WalkingCharacter's moves, once per physics step (FixedUpdate,
// before the step). The stick's axes (ReadAxes: x right, y ahead, each -1 .. 1) become a move
// relative to the main camera's view, flattened: y along its forward and x along its right, both
// with their vertical part removed and normalised; with no main camera (or one looking straight
// down), along world forward (+z) and right (+x). The move, the crouch flag (ReadCrouch) and the
// jump request go to the WalkingCharacter on its own object (a missing one is logged once); the
// request is then cleared.
//
// The base reads the keyboard: the steer and race axes of VehicleKeyboardAxes::Shared() (arrows or
// WASD), C held to crouch, space pressed to jump. A game control derives from it and overrides
// the Read hooks, e.g. ReadAxes to read an on-screen stick.
class CharacterUserControl : public Behaviour {
 public:
  // Latches a jump request (ReadJump) for the next physics step.
  void Update() final;
  // Reads the axes and crouch, and moves the character.
  void FixedUpdate() final;

  // Asks for a jump at the next physics step (a jump button's binding).
  void RequestJump() { jumpRequested_ = true; }

  // The world move for stick axes as seen from `camera` (null: world axes); magnitude as given.
  static Vector3 MoveFor(Vector2 axes, const Camera* camera);

  static void Describe(TypeInfo<CharacterUserControl>& t);

 protected:
  // Every physics step: the stick, x right and y ahead, each -1 .. 1.
  virtual Vector2 ReadAxes();
  // Every physics step: crouch held.
  virtual bool ReadCrouch();
  // Every frame: a jump asked for this frame.
  virtual bool ReadJump();

 private:
  bool jumpRequested_ = false;
  bool reported_ = false;
};

}  // namespace busline
