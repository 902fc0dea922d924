/*
 * Carries an object along a list of waypoints at a set speed, turning it towards its way if asked.
 * Update drives objects without a Rigidbody and FixedUpdate those with one, so only one of them
 * advances a given object. Both call Advance, which spends the step's travel, lets Next pick the
 * following waypoint, writes the pose through Place and then runs the hooks.
 */
#include "platform/vehicles/WaypointMover.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/TypeInfo.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/FieldReport.h"
#include "platform/physics/Rigidbody.h"

namespace busline {

namespace {
// Float travel never lands exactly at reachDistance; this much short of it still counts.
constexpr float kReachSlack = 1e-4f;

Vector3 Flat(Vector3 v) {
  v.y = 0;
  return v;
}
// Needs a direction of some length, since a zero one would give yaw 0; the callers check that
// first.
Quaternion Facing(Vector3 flatDirection) {
  const float yaw = std::atan2(flatDirection.x, flatDirection.z) * Mathf::Rad2Deg;
  return Quaternion::Euler(0, yaw, 0);
}
}  // namespace

void WaypointMover::Update() {
  Rigidbody* body = gameObject().GetComponent<Rigidbody>();
  if (!body) Advance(nullptr, Time::deltaTime());
}

void WaypointMover::FixedUpdate() {
  Rigidbody* body = gameObject().GetComponent<Rigidbody>();
  if (!body) return;
  if (!body->isKinematic && !reportedDynamic_) {
    reportedDynamic_ = true;
    Log::Write(gameObject().path() +
               ": WaypointMover: its Rigidbody is not kinematic; it is teleported each step");
  }
  Advance(body, Time::deltaTime());
}

// Records the index for the hooks, then moves on. With three waypoints, after index 2 comes 0 when
// looping; otherwise index_ stays 2 and the path is finished.
void WaypointMover::Next() {
  lastReached_ = index_;
  reached_.push_back(index_);
  if (index_ + 1 < static_cast<int>(waypoints.size())) {
    ++index_;
  } else if (loop) {
    index_ = 0;
  } else {
    finished_ = true;
  }
}

void WaypointMover::Advance(Rigidbody* body, float dt) {
  // Written as !(dt > 0) so that a NaN is refused along with zero and negative times.
  if (paused_ || finished_ || !(dt > 0)) return;
  if (waypoints.empty()) {
    if (!reportedEmpty_) ReportBadField(*this, "waypoints", "no waypoints; it stands still");
    reportedEmpty_ = true;
    return;
  }
  const Vector3 start = transform().position();
  Vector3 at = start;
  float budget = speed * dt;
  // Each waypoint at most once per move, so a path of coinciding points cannot spin forever.
  const size_t maxReached = waypoints.size();
  reached_.clear();
  // Travel left over at a waypoint goes on towards the next: at 5 m/s and 0.02 s the budget is 0.1
  // m, so a waypoint reached after 0.04 m leaves 0.06 m.
  while (!finished_ && reached_.size() < maxReached) {
    const Transform* target = waypoints[static_cast<size_t>(index_)].Get();
    const Vector3 to = target ? target->position() - at : Vector3::zero();
    const float distance = to.magnitude();
    // A null waypoint counts as reached, so it is passed over but still reported. This comes
    // before the budget check, so a waypoint reached with the last of the budget is reported in
    // the same move.
    if (!target || distance <= reachDistance + kReachSlack) {
      Next();
      continue;
    }
    if (budget <= 0) break;
    // Stops reachDistance short of the waypoint, not on it. The test above leaves distance greater
    // than zero, so the division below holds.
    const float step = std::min(budget, distance - reachDistance);
    at += to * (step / distance);
    budget -= step;
  }
  // Taken over the whole move, so a step around a corner faces from its start to its end. A purely
  // vertical move gives no heading and keeps the rotation.
  const Vector3 heading = Flat(at - start);
  Place(body, at, heading.sqrMagnitude() > 1e-12f ? &heading : nullptr, dt);
  // The hooks run last: they may Restart, Pause or disable the mover.
  const std::vector<int> reached = std::move(reached_);
  // A moved-from vector has unspecified contents, so it is emptied explicitly. The hooks loop over
  // the local list, which changes to the mover cannot disturb.
  reached_.clear();
  for (int index : reached) {
    OnWaypointReached(index);
    waypointReached.Raise();
  }
}

void WaypointMover::Place(Rigidbody* body, Vector3 position, const Vector3* heading, float dt) {
  Quaternion rotation = transform().rotation();
  const bool turn = faceMovement && heading;
  if (turn) {
    const Quaternion wanted = Facing(*heading);
    // A turnSpeed of 0 faces the way at once; 90 deg/s with a 0.02 s step turns at most 1.8
    // degrees.
    rotation = turnSpeed > 0 ? Quaternion::RotateTowards(rotation, wanted, turnSpeed * dt) : wanted;
  }
  if (body) {
    body->MovePosition(position);
    if (turn) body->MoveRotation(rotation);
    return;
  }
  transform().SetPosition(position);
  if (turn) transform().SetRotation(rotation);
}

void WaypointMover::Restart() {
  // The state is reset before the early returns, so a paused or finished mover runs again even if
  // there is no first waypoint to jump to.
  index_ = 0;
  lastReached_ = -1;
  paused_ = false;
  finished_ = false;
  if (waypoints.empty()) return;
  const Transform* first = waypoints[0].Get();
  if (!first) return;
  const Vector3 at = first->position();
  Quaternion rotation = transform().rotation();
  // Faces the second waypoint from the start; if that is missing or directly above or below, the
  // rotation stays.
  if (faceMovement && waypoints.size() > 1) {
    if (const Transform* second = waypoints[1].Peek()) {
      const Vector3 way = Flat(second->position() - at);
      if (way.sqrMagnitude() > 1e-12f) rotation = Facing(way);
    }
  }
  if (Rigidbody* body = gameObject().GetComponent<Rigidbody>()) {
    // This is a jump and not travel, hence the Set calls where Place uses the Move ones.
    body->SetPosition(at);
    body->SetRotation(rotation);
    return;
  }
  transform().SetPosition(at);
  transform().SetRotation(rotation);
}

void WaypointMover::Describe(TypeInfo<WaypointMover>& t) {
  t.field("waypoints", &WaypointMover::waypoints)
      .field("speed", &WaypointMover::speed, Limits::AtLeast(0, "m/s"))
      .field("loop", &WaypointMover::loop)
      .field("faceMovement", &WaypointMover::faceMovement)
      .field("turnSpeed", &WaypointMover::turnSpeed, Limits::AtLeast(0, "deg/s"))
      .field("reachDistance", &WaypointMover::reachDistance, Limits::AtLeast(0, "m"))
      .method("Pause", &WaypointMover::Pause)
      .method("Resume", &WaypointMover::Resume)
      .method("Restart", &WaypointMover::Restart);
}

}  // namespace busline
