/*
 * Follows a planned route by setting a bus's pedals and wheel once a frame. Start plans the route
 * and fills at_ and limit_, which the progress, aim and speed calculations index, so it must
 * succeed before Drive is called. Drive finds the rear axle's place on the route and then backs
 * off from a stall, backs up to an overshot goal or follows the lane. The segment index, the lane
 * shift and the stall and back-off timers carry over from frame to frame.
 */
#include "app/autopilot/BusAutopilot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/autopilot/TriggerVolumes.h"
#include "level/VehicleTouchInput.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/vehicles/VehicleController.h"

namespace busline {

namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();
constexpr float kAtRest = 0.1f;        // m/s: the input's own threshold for rolling
constexpr float kHalfWidth = 1.3f;     // metres either side of a bus's centre line
constexpr float kRayHeight = 1.0f;     // metres above the road
constexpr float kStallSeconds = 2.5f;  // accelerator down without moving: something holds it
constexpr float kBackOffSeconds = 2;
constexpr float kPassing = 20;  // metres past an obstacle's near end before looking back: a bus
                                // and a car length

Vector2 Flat(Vector3 v) {
  // World x and z become the plane's x and y; height is dropped.
  return {v.x, v.z};
}

float AngleBetween(Vector2 a, Vector2 b) {
  // Rounding can push the dot of two unit vectors just past 1, where acos would give NaN, hence
  // the clamp.
  return std::acos(Mathf::Clamp(Vector2::Dot(a.normalized(), b.normalized()), -1.0f, 1.0f));
}

}  // namespace

BusAutopilot::BusAutopilot(VehicleTouchInput& input, RoadMap map,
                           std::vector<const BoxCollider*> goals, Settings settings)
    : input_(input), map_(std::move(map)), goals_(std::move(goals)), settings_(settings) {}

bool BusAutopilot::Start(std::string& error) {
  const VehicleController* bus = input_.target.Peek();
  if (!bus) {
    error = "no bus under the touch input";
    return false;
  }
  if (goals_.empty()) {
    error = "no trigger volume to drive into";
    return false;
  }
  // The goal whose volume lies nearest: a target normally has one.
  const Vector3 from = body();
  // Only the route depends on this choice: Drive finishes inside any of the goals.
  const BoxCollider* goal = goals_.front();
  for (const BoxCollider* g : goals_)
    if (Vector3::Distance(TriggerVolumes::Centre(*g), from) <
        Vector3::Distance(TriggerVolumes::Centre(*goal), from))
      goal = g;
  const Pose pose = CurrentPose();
  auto route =
      RoutePlanner::Plan(map_, Flat(from), pose.heading, Flat(TriggerVolumes::Centre(*goal)));
  if (!route) {
    error = "no road to it";
    return false;
  }
  route_ = std::move(*route);
  at_.assign(route_.points.size(), 0);
  limit_.assign(route_.points.size(), settings_.cruiseSpeed);
  for (size_t i = 1; i < route_.points.size(); ++i)
    at_[i] = at_[i - 1] + Vector2::Distance(route_.points[i - 1], route_.points[i]);
  for (size_t i = 1; i + 1 < route_.points.size(); ++i) {
    const float turn = AngleBetween(route_.points[i] - route_.points[i - 1],
                                    route_.points[i + 1] - route_.points[i]);
    // The limit falls with the cosine of the turn. At the default speeds a 45 degree bend allows
    // 13 * 0.71 = 9.2 m/s; a right angle gives 0, which the floor raises to 5.
    limit_[i] = std::max(settings_.turnSpeed, settings_.cruiseSpeed * std::cos(turn));
  }
  limit_.back() = 0;
  segment_ = 0;
  return true;
}

Vector3 BusAutopilot::body() const {
  const VehicleController* bus = input_.target.Peek();
  return bus ? TriggerVolumes::BodyCentre(bus->gameObject()) : Vector3{};
}

float BusAutopilot::speed() const {
  const VehicleController* bus = input_.target.Peek();
  return bus ? bus->forwardSpeed() : 0;
}

float BusAutopilot::goalDistance() const {
  return TriggerVolumes::Distance(goals_, body());
}

BusAutopilot::Pose BusAutopilot::CurrentPose() const {
  // Start and Drive check that there is a bus before they call this, so the pointer is not tested
  // again.
  const VehicleController& bus = *input_.target.Peek();
  const Transform& t = bus.gameObject().transform();
  Vector3 front, rear;
  int fronts = 0, rears = 0;
  for (const Ref<WheelCollider>& w : bus.wheels()) {
    const WheelCollider* wheel = w.Peek();
    if (!wheel) continue;
    const Vector3 p = wheel->gameObject().transform().position();
    if (wheel->steered) {
      front = front + p;
      ++fronts;
    } else {
      rear = rear + p;
      ++rears;
    }
  }
  Pose pose;
  pose.heading = Flat(t.forward()).normalized();
  // Before its first step a bus has no wheels gathered: take its own position for both axles.
  const Vector2 frontAxle = fronts ? Flat(front / static_cast<float>(fronts)) : Flat(t.position());
  pose.rear = rears ? Flat(rear / static_cast<float>(rears)) : Flat(t.position());
  // The floor keeps the steering formula usable when both axles fall back to the same position and
  // the distance between them is 0.
  pose.wheelbase = std::max(2.0f, Vector2::Distance(frontAxle, pose.rear));
  pose.bodyAhead = Vector2::Dot(Flat(body()) - pose.rear, pose.heading);
  return pose;
}

// Looks at the current segment and at most the two after it, so segment_ never moves back. The
// returned distance can still shrink within a segment while the bus reverses.
float BusAutopilot::Progress(Vector2 rear) {
  float bestAlong = at_[segment_];
  float bestDistance = kInfinity;
  size_t best = segment_;
  // The next few segments only, so that a route that passes near itself is not cut short.
  for (size_t i = segment_; i + 1 < route_.points.size() && i < segment_ + 3; ++i) {
    const Vector2 a = route_.points[i], b = route_.points[i + 1];
    const float length = Vector2::Distance(a, b);
    const Vector2 d = length > 0 ? (b - a) / length : Vector2{};
    const float s = Mathf::Clamp(Vector2::Dot(rear - a, d), 0.0f, length);
    const float distance = Vector2::Distance(rear, a + d * s);
    // The margin leaves ties with the earlier segment, as at a corner point that two segments
    // share.
    if (distance < bestDistance - 0.01f) {
      bestDistance = distance;
      bestAlong = at_[i] + s;
      best = i;
    }
  }
  segment_ = best;
  return bestAlong;
}

Vector2 BusAutopilot::PointAt(float along) const {
  const size_t last = route_.points.size() - 1;
  for (size_t i = 0; i < last; ++i) {
    if (along <= at_[i + 1]) {
      const float length = at_[i + 1] - at_[i];
      const float t = length > 0 ? (along - at_[i]) / length : 0;
      return route_.points[i] + (route_.points[i + 1] - route_.points[i]) * t;
    }
  }
  // Near the goal the lookahead runs off the route. Extending the last segment keeps the aim well
  // ahead of the axle, so the wheel does not swing as the end comes close.
  const Vector2 end = route_.points[last];
  const Vector2 from = last > 0 ? route_.points[last - 1] : end;
  const Vector2 d = Vector2::Distance(from, end) > 0 ? (end - from).normalized() : Vector2{};
  return end + d * (along - at_[last]);
}

float BusAutopilot::TargetSpeed(float along, float bodyLeft) const {
  const float a = settings_.deceleration;
  float target = settings_.cruiseSpeed;
  for (size_t i = segment_ + 1; i + 1 < route_.points.size(); ++i) {
    // The speed from which the planned deceleration still reaches the corner's limit, v^2 =
    // limit^2 + 2 * a * d, with 2 m in hand. For a 5 m/s corner 20 m ahead at 2 m/s^2 that is
    // sqrt(25 + 72) = 9.8 m/s.
    const float to = std::max(0.0f, at_[i] - along - 2);
    target = std::min(target, std::sqrt(limit_[i] * limit_[i] + 2 * a * to));
  }
  // Braking late at the goal is what the planned rate allows for; the bus can do three times it.
  const float stop = std::sqrt(2 * a * std::max(0.0f, bodyLeft - 0.5f));
  // The stopping speed reaches 0 half a metre before the goal; with 18.5 m left at 2 m/s^2 it is
  // sqrt(72) = 8.5 m/s.
  return std::min(target, stop);
}

float BusAutopilot::Steer(const Pose& pose, Vector2 aim) const {
  const VehicleController& bus = *input_.target.Peek();
  const Vector2 to = aim - pose.rear;
  // The floor avoids dividing by almost nothing when the aim lies on the axle.
  const float distance = std::max(1.0f, to.magnitude());
  // Signed angle from the heading to the aim, positive to the right.
  const float alpha =
      std::atan2(pose.heading.y * to.x - pose.heading.x * to.y, Vector2::Dot(pose.heading, to));
  // The wheel angle whose arc takes the rear axle through the aim. With a 6 m wheelbase and an aim
  // 10 m away, 30 degrees to the right, it is atan(0.6) = 0.54 rad; a steerLock of 0.6 turns that
  // into an input of 0.9.
  const float wheel = std::atan(2 * pose.wheelbase * std::sin(alpha) / distance);
  return Mathf::Clamp(wheel / std::max(0.1f, bus.steerLock), -1.0f, 1.0f);
}

float BusAutopilot::Blocked(Vector2 aim, float range) const {
  const VehicleController& bus = *input_.target.Peek();
  const PhysicsWorld* world = PhysicsWorld::Find();
  // Without a physics world nothing can be seen, and the way counts as clear.
  if (!world) return kInfinity;
  const Transform& t = bus.gameObject().transform();
  const Vector3 front = TriggerVolumes::BodyCentre(bus.gameObject()) + t.forward() * 6.2f;
  const Vector3 origin{front.x, t.position().y + kRayHeight, front.z};
  const Vector2 d2 = (aim - Flat(origin)).normalized();
  const Vector3 direction{d2.x, 0, d2.y};
  const Vector3 side{d2.y, 0, -d2.x};  // to the right of the ray
  float nearest = kInfinity;
  // Three parallel rays, along both sides and the centre line, stand in for the bus's width.
  for (float offset : {-kHalfWidth, 0.0f, kHalfWidth}) {
    RaycastHit hit;
    if (!world->Raycast(origin + side * offset, direction, range, hit)) continue;
    // A ray that reports the bus's own body counts as clear.
    if (hit.collider->attachedRigidbody() == bus.body()) continue;
    // Only what stands on the road is in the way: the buildings beside it never are.
    if (RoutePlanner::Nearest(map_, Flat(hit.point)).distance > map_.roadWidth / 2 + 0.5f) continue;
    nearest = std::min(nearest, hit.distance);
  }
  return nearest;
}

void BusAutopilot::AvoidObstacles(const Pose& pose, Vector2& aim, float& limit, float v) {
  // Braking distance plus 12 m: at 13 m/s and 2 m/s^2 that is 42 + 12 = 54 m.
  const float range = v * v / (2 * settings_.deceleration) + 12;
  const Vector2 right{pose.heading.y, -pose.heading.x};
  if (shift_ != 0) {
    // The aim is still the unshifted point here, so this asks whether the bus's own lane is free
    // again. Until it is, and the passing distance is used up, the shift stays.
    if (shiftLeft_ > 0 || Blocked(aim, range) < kInfinity) {
      aim = aim + right * shift_;
      return;
    }
    shift_ = 0;
  }
  const float ahead = Blocked(aim, range);
  if (ahead == kInfinity) return;
  // The next lane over, toward the middle of the road, then the kerb side.
  const float width = 2 * map_.laneOffset > 0 ? 2 * map_.laneOffset : 3.5f;
  for (float shift : {width, -width}) {
    // The other lane must be clear for 14 m beyond the obstacle's near end, or the bus would move
    // out with no room to pass.
    if (Blocked(aim + right * shift, ahead + 14) == kInfinity) {
      shift_ = shift;
      // An obstacle 30 m ahead keeps the bus in the other lane for at least 50 m of progress.
      shiftLeft_ = ahead + kPassing;
      aim = aim + right * shift;
      return;
    }
  }
  // With neither side free, the speed is held to what stops the bus 4 m short of the obstacle.
  limit = std::min(limit, std::sqrt(2 * settings_.deceleration * std::max(0.0f, ahead - 4)));
}

// Chooses a pedal with a dead band, so that it does not flicker around the target: for 8 m/s it
// accelerates below 7.7, brakes above 8.7 and coasts between. A target under 0.3 means stop, which
// pushes against the way the bus rolls and lets go at rest.
void BusAutopilot::Pedal(float target, float v) {
  float race = 0;
  if (target < 0.3f) {
    race = v > kAtRest ? -1.0f : v < -kAtRest ? 1.0f : 0.0f;
  } else if (v < target - 0.3f) {
    race = 1;
  } else if (v > target + 0.7f) {
    race = -1;
  }
  Race(race);
}

bool BusAutopilot::Drive() {
  if (!input_.target.Peek()) return false;
  const float v = speed();
  const Vector3 centre = body();
  const bool inside = std::any_of(goals_.begin(), goals_.end(), [&](const BoxCollider* g) {
    return TriggerVolumes::Inside(*g, centre);
  });
  if (inside && std::fabs(v) <= kAtRest) {
    Release();
    return true;
  }
  const Pose pose = CurrentPose();
  const float along = Progress(pose.rear);
  // Only forward progress uses up the passing distance; reversing neither uses it nor gives it
  // back.
  const float travelled = std::max(0.0f, along - lastAlong_);
  lastAlong_ = along;
  shiftLeft_ -= travelled;
  // The route is measured at the rear axle but the body must reach the goal, so the body's lead is
  // taken off. It turns negative once the body has passed the end.
  const float bodyLeft = at_.back() - along - pose.bodyAhead;

  // A back-off in progress runs its time out before anything else is tried, apart from the arrival
  // test above.
  if (backing_ > 0) return BackOff(v);
  if (bodyLeft < -0.5f && !inside) return BackUp(bodyLeft, v);

  // Looks further ahead the faster it goes: 7 m at rest, 12.8 m at 13 m/s, never more than 16.
  const float lookahead = Mathf::Clamp(5 + 0.6f * std::fabs(v), 7.0f, 16.0f);
  Vector2 aim = PointAt(along + lookahead);
  // Once the body is inside any goal the bus brakes where it is instead of driving on to the
  // route's end.
  float limit = inside ? 0 : TargetSpeed(along, bodyLeft);
  // May change both the aim and the limit, so it has to run before the wheel and the pedals are
  // set.
  AvoidObstacles(pose, aim, limit, v);
  input_.SetSteerInput(Steer(pose, aim));
  Pedal(limit, v);

  // Letting go of the accelerator or reaching 0.3 m/s starts the count again from 0.
  stalled_ = input_.MyRaceInput > 0 && v < 0.3f ? stalled_ + Time::deltaTime() : 0;
  if (stalled_ > kStallSeconds) {
    stalled_ = 0;
    backing_ = kBackOffSeconds;
  }
  return false;
}

bool BusAutopilot::BackOff(float v) {
  backing_ -= Time::deltaTime();
  input_.SetSteerInput(0);
  // Reverses up to 2 m/s and then rolls, with the wheel straight, until the time is up.
  Race(v > -2 ? -1.0f : 0.0f);
  return false;
}

bool BusAutopilot::BackUp(float bodyLeft, float v) {
  input_.SetSteerInput(0);
  // The reverse speed shrinks toward the goal so that the bus can stop there: 1 m past it at 2
  // m/s^2 allows 2 m/s, and the cap of 3 applies from 2.25 m.
  const float back = -std::min(3.0f, std::sqrt(2 * settings_.deceleration * -bodyLeft));
  Race(v > back + 0.3f ? -1.0f : v < back - 0.5f ? 1.0f : 0.0f);
  return false;
}

void BusAutopilot::Race(float race) {
  // Only a change is a new touch, as a pedal is pressed or let go.
  if (race != input_.MyRaceInput) input_.SetRaceInput(race);
}

void BusAutopilot::Release() {
  Race(0);
  input_.SetSteerInput(0);
}

}  // namespace busline
