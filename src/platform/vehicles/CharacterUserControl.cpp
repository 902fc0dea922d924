/*
 * Feeds the keyboard to the WalkingCharacter on the same object. Update notes a jump press in
 * jumpRequested_; FixedUpdate turns the axes into a direction relative to the main camera, hands
 * both over with the crouch key, and clears the request.
 */
#include "platform/vehicles/CharacterUserControl.h"

#include "platform/core/Engine.h"
#include "platform/core/TypeInfo.h"
#include "platform/render/Camera.h"
#include "platform/vehicles/VehicleKeyboardAxes.h"
#include "platform/vehicles/WalkingCharacter.h"

namespace busline {

namespace {
Vector3 Flat(Vector3 v) {
  v.y = 0;
  return v.normalized();
}
}  // namespace

Vector3 CharacterUserControl::MoveFor(Vector2 axes, const Camera* camera) {
  Vector3 ahead = Vector3::forward();
  Vector3 right = Vector3::right();
  if (camera) {
    const Transform& view = camera->transform();
    const Vector3 flatAhead = Flat(view.forward());
    const Vector3 flatRight = Flat(view.right());
    // A camera looking straight down has no level forward. Both axes then fall back to the world's
    // together, so they stay at right angles.
    if (flatAhead.sqrMagnitude() > 0 && flatRight.sqrMagnitude() > 0) {
      ahead = flatAhead;
      right = flatRight;
    }
  }
  return ahead * axes.y + right * axes.x;
}

void CharacterUserControl::Update() {
  // Only ever sets the flag: a frame may pass without a fixed step, and the press must last until
  // one.
  if (ReadJump()) jumpRequested_ = true;
}

void CharacterUserControl::FixedUpdate() {
  WalkingCharacter* character = gameObject().GetComponent<WalkingCharacter>();
  if (!character) {
    if (!reported_) {
      Log::Write(gameObject().path() +
                 ": CharacterUserControl: needs a WalkingCharacter on its object");
    }
    reported_ = true;
    return;
  }
  const Vector3 move = MoveFor(ReadAxes(), Camera::main());
  character->Move(move, ReadCrouch(), jumpRequested_);
  // Cleared after one step, so two steps in a frame do not jump twice.
  jumpRequested_ = false;
}

Vector2 CharacterUserControl::ReadAxes() {
  const VehicleKeyboardAxes& keys = VehicleKeyboardAxes::Shared();
  return {keys.steer, keys.race};
}

bool CharacterUserControl::ReadCrouch() {
  return Input::GetKey(Key::C);
}

bool CharacterUserControl::ReadJump() {
  return Input::GetKeyDown(Key::Space);
}

void CharacterUserControl::Describe(TypeInfo<CharacterUserControl>& t) {
  t.method("RequestJump", &CharacterUserControl::RequestJump);
}

}  // namespace busline
