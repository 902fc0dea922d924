/*
 * Steers a walking figure by moving one simulated finger on the on-screen stick. Start must
 * succeed first: it stores the stick's centre and puts the finger down there. Each Walk then tests
 * for arrival, picks a goal box, has Heading find a clear way on the ground, turns that into stick
 * axes with AxesFor and moves the finger to match. The detour angle kept between frames holds the
 * figure to one side of an obstacle.
 */
#include "app/autopilot/WalkAutopilot.h"

#include <algorithm>
#include <cmath>

#include "app/autopilot/TriggerVolumes.h"
#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/ui/UISystem.h"
#include "platform/ui/VirtualJoystick.h"
#include "platform/vehicles/CharacterUserControl.h"

namespace busline {

namespace {

constexpr float kLookAhead = 1.5f;  // metres of clear way the walk needs
constexpr float kSlowDown = 1.5f;   // metres from the goal where the stick eases off

Vector2 Flat(Vector3 v) {
  return {v.x, v.z};
}

// At 90 degrees (0, 1) becomes (1, 0): facing along world z turns to face along x.
Vector2 Rotated(Vector2 v, float radians) {
  const float c = std::cos(radians), s = std::sin(radians);
  return {v.x * c + v.y * s, -v.x * s + v.y * c};  // positive: clockwise seen from above
}

}  // namespace

WalkAutopilot::WalkAutopilot(Input& input, const UISystem& ui, const GameObject& figure,
                             const VirtualJoystick& stick, std::vector<const BoxCollider*> goals,
                             int pointer)
    : input_(input),
      ui_(ui),
      figure_(figure),
      stick_(stick),
      goals_(std::move(goals)),
      pointer_(pointer) {}

bool WalkAutopilot::Start(std::string& error) {
  // The rect is tested before it is read for the centre, and an invisible stick is refused before
  // any finger goes down.
  const auto rect = ui_.ScreenRectOf(stick_.gameObject());
  if (!rect || !ui_.IsVisible(stick_.gameObject())) {
    error = "the stick " + stick_.gameObject().path() + " is not visible";
    return false;
  }
  centre_ = rect->center();
  input_.SetPointer({pointer_, centre_, true, true, false});
  down_ = true;
  justDown_ = true;
  return true;
}

Vector3 WalkAutopilot::figure() const {
  return TriggerVolumes::BodyCentre(figure_);
}

float WalkAutopilot::goalDistance() const {
  return TriggerVolumes::Distance(goals_, figure());
}

// Casts a ray along the direct way and, if blocked, along ways turned 20, 40 and so on up to 160
// degrees, trying both sides at each step. When all are blocked it returns the direct way and
// keeps the old detour.
Vector2 WalkAutopilot::Heading(Vector2 from, Vector2 goal) {
  const Vector2 direct = (goal - from).normalized();
  const PhysicsWorld* world = PhysicsWorld::Find();
  if (!world) return direct;
  // Capped at the goal's distance, so that a wall behind the goal does not count as in the way.
  const float reach = std::min(kLookAhead, Vector2::Distance(from, goal));
  const float height = figure().y;
  const auto clear = [&](Vector2 way) {
    RaycastHit hit;
    const Vector3 origin{from.x, height, from.y};
    if (!world->Raycast(origin, {way.x, 0, way.y}, reach, hit)) return true;
    // The ray starts inside the figure's body, so a hit on the figure or on anything below it
    // counts as clear.
    for (const GameObject* o = &hit.collider->gameObject(); o; o = o->parent())
      if (o == &figure_) return true;  // its own body
    return false;
  };
  // Back to the direct way as soon as it is clear; else keep turning to the side that worked.
  if (clear(direct)) {
    detour_ = 0;
    return direct;
  }
  // The sign of the last detour picks the side tried first, which keeps the figure from swinging
  // left and right at a wall. With no detour yet, clockwise goes first.
  const float side = detour_ < 0 ? -1.0f : 1.0f;
  for (float degrees = 20; degrees <= 160; degrees += 20) {
    for (float sign : {side, -side}) {
      const float angle = sign * degrees * Mathf::Deg2Rad;
      if (clear(Rotated(direct, angle))) {
        detour_ = angle;
        return Rotated(direct, angle);
      }
    }
  }
  return direct;
}

// Solves axes.x * right + axes.y * ahead = heading by Cramer's rule. With right (0, -1) and ahead
// (1, 0), heading (1, 0) gives axes (0, 1): push the stick straight up.
Vector2 WalkAutopilot::AxesFor(Vector2 heading) const {
  const Camera* camera = Camera::main();
  const Vector2 right = Flat(CharacterUserControl::MoveFor({1, 0}, camera));
  const Vector2 ahead = Flat(CharacterUserControl::MoveFor({0, 1}, camera));
  const float det = right.x * ahead.y - right.y * ahead.x;
  // The two directions are parallel or zero, so there is no solution; zero axes leave the finger
  // on the centre.
  if (std::fabs(det) < 1e-4f) return {0, 0};
  const Vector2 axes{(heading.x * ahead.y - heading.y * ahead.x) / det,
                     (right.x * heading.y - right.y * heading.x) / det};
  return axes.normalized();
}

bool WalkAutopilot::Walk() {
  const Vector3 at = figure();
  const bool inside = std::any_of(goals_.begin(), goals_.end(), [&](const BoxCollider* g) {
    return TriggerVolumes::Inside(*g, at);
  });
  if (inside) {
    Release();
    return true;
  }
  if (justDown_) {  // the frame that sees the finger go down on the centre runs first
    justDown_ = false;
    return false;
  }
  // Toward the nearest point of the nearest goal's volume, at the figure's height.
  const BoxCollider* goal = goals_.front();
  // Needs at least one goal, as front() on an empty list is undefined.
  for (const BoxCollider* g : goals_)
    if (TriggerVolumes::Distance({g}, at) < TriggerVolumes::Distance({goal}, at)) goal = g;
  const Vector2 from = Flat(at), to = Flat(TriggerVolumes::Centre(*goal));
  // Full push from 1.5 m out, less when nearer: 0.9 m gives 0.6. The floor of 0.4 keeps the figure
  // moving at the end.
  const float strength = Mathf::Clamp(Vector2::Distance(from, to) / kSlowDown, 0.4f, 1.0f);
  const Vector2 axes = AxesFor(Heading(from, to)) * strength;
  const float range = stick_.handleRange;
  input_.SetPointer({pointer_, centre_ + ui_.ReferenceToScreen(axes * range), false, true, false});
  return false;
}

void WalkAutopilot::Release() {
  // The flag makes a second call harmless and skips a finger that was never put down.
  if (down_) input_.ReleasePointer(pointer_);
  down_ = false;
}

}  // namespace busline
