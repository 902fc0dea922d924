#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"
#include "platform/physics/PhysicsWorld.h"

namespace busline {

class Animator;
class Rigidbody;
template <class T>
class TypeInfo;

// A figure on foot: walks, turns, crouches and jumps on a dynamic Rigidbody of its own object,
// whose solid colliders (a box the figure's size) are its shape. A dynamic body is the choice
// because the world then does the hard parts: gravity keeps it on the ground, walls, buses and
// kerbs stop it, and it meets triggers as any body does. To walk like a figure and not slide like
// a box, each step it
// - sets its horizontal velocity to the move at once, and keeps the vertical one (gravity, jumps);
//   in the air the horizontal velocity is kept, there is no steering mid-jump;
// - cannot be tipped (no rotation from contacts: Bullet's angular factor 0) and turns only about
//   the vertical, towards its way, at turnSpeed;
// - has no ground friction while it walks (so it keeps its speed exactly) and full friction while
//   it stands (so it does not creep down a slope).
// It is grounded when a ray straight down from the middle of its colliders meets a solid within
// groundCheckDistance below their lowest point (triggers do not count), and not while it rises
// from a jump. At walking and jumping speeds (under 10 m/s) a step moves it 0.2 m at most, so it
// cannot pass through a ground of that thickness or more.
//
// Each physics step, before the world moves (PhysicsStepListener), the move last given by Move
// is applied and then forgotten: without a Move in a step it stands. A missing or kinematic body
// leaves it standing; a missing body, or one without a solid collider, is logged once. Its
// animator's bool flags follow each step; a flag named "" is not driven, and a name the animator
// lacks is logged once by the animator.
class WalkingCharacter : public Behaviour, public PhysicsStepListener {
 public:
  float moveSpeed = 2.5f;            // m/s at full stick (a move of magnitude 1); >= 0
  float turnSpeed = 540;             // deg/s towards its way; > 0
  float jumpSpeed = 4.5f;            // m/s upwards at take-off; >= 0; 0: no jumps
  float crouchSpeedFactor = 0.5f;    // share of moveSpeed while crouching; 0 .. 1
  float groundCheckDistance = 0.1f;  // m below its lowest point that still counts as ground; > 0
  Ref<Animator> animator;  // the flags' animator; null: the first on its object or below, if any
  std::string walkFlag = "walk";      // true while it moves on the ground; "": not driven
  std::string crouchFlag = "crouch";  // true while it crouches on the ground; "": not driven
  std::string jumpFlag = "jump";      // true while it is in the air; "": not driven

  ~WalkingCharacter() override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  // The input for the next physics step: `move` in world axes (its vertical part is ignored, a
  // magnitude above 1 counts as 1), crouch held, a jump asked for (taken only on the ground and
  // not crouching). Call it every physics step, from FixedUpdate; a later call in the same step
  // replaces an earlier one.
  void Move(Vector3 move, bool crouch, bool jump);

  Vector3 velocity() const;                      // world m/s of its body; zero without one
  bool grounded() const { return grounded_; }    // as found at the last step
  bool crouching() const { return crouching_; }  // crouched at the last step
  bool walking() const { return walking_; }      // moved on the ground at the last step
  bool airborne() const { return airborne_; }    // on a dynamic body and off the ground

  // PhysicsStepListener.
  void BeforePhysicsStep(float dt) override;
  void OnPhysicsWorldGone() override { world_ = nullptr; }

  static void Describe(TypeInfo<WalkingCharacter>& t);

 private:
  struct Command {
    Vector3 move;
    bool crouch = false;
    bool jump = false;
  };
  bool FindGround(Rigidbody& body);
  void Turn(Rigidbody& body, Vector3 flatMove, float dt);
  void SetFlags();

  PhysicsWorld* world_ = nullptr;  // while listening
  Command command_;                // for the next step
  bool grounded_ = false;
  bool crouching_ = false;
  bool walking_ = false;
  bool airborne_ = false;
  bool rising_ = false;    // left the ground by a jump and still going up
  bool reported_ = false;  // a broken set-up is logged once
};

}  // namespace busline
