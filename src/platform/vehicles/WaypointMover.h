#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"

namespace busline {

class Rigidbody;
class Transform;
template <class T>
class TypeInfo;

// Moves its object along a path of waypoints at a steady speed in game time, so it stands still
// while the time scale is 0, turning about the vertical to face its way (traffic cars, walking
// passengers).
//
// The path: from where the object stands it heads for waypoints[0], then for each next one in
// order. A waypoint is reached when the object comes within reachDistance of it; the rest of that
// move carries on towards the next one, so the speed holds through corners. After the last one it
// goes on to waypoints[0] with `loop`; without, it stays there and finished() turns true. An empty
// or gone entry counts as reached at once (a gone one is logged once, as any reference); a path
// with no entries stands still and says so once in the log.
//
// How it moves:
// - With a Rigidbody on its own object: once per physics step, in FixedUpdate, through
//   MovePosition and MoveRotation, so that a kinematic body meets triggers and pushes what is in
//   its way at a steady velocity (moved per frame, a body would travel one or two frames' worth
//   per step). A dynamic body is teleported each step and still falls; that is logged once: give
//   a moved body isKinematic.
// - Without: once a frame, in Update, by its transform; triggers see a static collider moved this
//   way (see Collider).
//
// Two switches stop it, and neither resets the path: the Behaviour's `enabled` (a passenger
// waits disabled until its door opens) and Pause/Resume (a traffic car held at a stop).
class WaypointMover : public Behaviour {
 public:
  std::vector<Ref<Transform>> waypoints;  // the path, in order; entries may be null
  float speed = 2;                        // m/s along the path; >= 0; default 2
  bool loop = false;                      // after the last waypoint, on to the first again
  bool faceMovement = true;               // turns about the vertical to face its way
  float turnSpeed = 0;                    // deg/s at which it turns; 0 turns at once; >= 0
  float reachDistance = 0.1f;             // m: this near, a waypoint counts as reached; >= 0

  // Raised after OnWaypointReached, once the frame's move has been applied.
  Event waypointReached;

  void Update() override;
  void FixedUpdate() override;

  // Holds it where it is until Resume; the path is kept. Harmless when already paused.
  void Pause() { paused_ = true; }
  void Resume() { paused_ = false; }
  bool isPaused() const { return paused_; }
  // Places the object on waypoints[0] at once (a teleport for a body) facing waypoints[1], and
  // starts the path over: not paused, not finished; waypoints[0] counts as reached on the next
  // move.
  void Restart();
  // The last waypoint was reached without `loop`; cleared by Restart.
  bool finished() const { return finished_; }
  int currentIndex() const { return index_; }       // the waypoint it heads for
  int lastReached() const { return lastReached_; }  // -1 until the first is reached

  static void Describe(TypeInfo<WaypointMover>& t);

 protected:
  // After each waypoint is reached (index into waypoints), once the move has been applied; it may
  // Pause, Restart or disable the mover.
  virtual void OnWaypointReached(int /*index*/) {}

 private:
  void Advance(Rigidbody* body, float dt);
  void Place(Rigidbody* body, Vector3 position, const Vector3* heading, float dt);
  void Next();  // past the waypoint index_

  int index_ = 0;
  int lastReached_ = -1;
  bool paused_ = false;
  bool finished_ = false;
  bool reportedEmpty_ = false;
  bool reportedDynamic_ = false;
  std::vector<int> reached_;  // this move's reached waypoints, for the hooks
};

}  // namespace busline
