#pragma once

#include <string>
#include <vector>

#include "app/autopilot/RoutePlanner.h"
#include "platform/math/Vector3.h"

namespace busline {

class BoxCollider;
class PhysicsWorld;
class VehicleController;
class VehicleTouchInput;

// Drives the player's bus to a goal as a player would: only through the touch input's
// SetRaceInput (the pedals: 1, 0 or -1) and SetSteerInput (the wheel: -1 .. 1). It reads the
// bus's pose and speed, the goal's trigger volumes, the road map and, to see what stands in the
// way, rays through the physics world; nothing else of the game.
//
// Once per frame, Drive follows the planned route: pure pursuit of a point ahead on the lane for
// the steering; for the pedals a target speed, the least of the cruise speed, what each corner
// ahead allows at the planned deceleration and what stops the body at the goal. Something solid
// ahead moves the bus to the next lane while that lane is clear, or brakes it to a stop short of
// it. Stalled against something, it backs off and tries again. At the goal it brakes (-1 while
// rolling forward, 1 while rolling back, which also brakes) and lets the pedals go at rest, since
// the brake held at rest would reverse.
class BusAutopilot {
 public:
  struct Settings {
    float cruiseSpeed = 13;  // m/s on the straight
    float turnSpeed = 5;     // m/s through a right-angle corner
    float deceleration = 2;  // m/s^2 the speed plan allows for
  };

  // The input, its bus, the map and the goals must outlive the autopilot.
  BusAutopilot(VehicleTouchInput& input, RoadMap map, std::vector<const BoxCollider*> goals,
               Settings settings);

  // Plans from where the bus stands; false with what is missing ("no bus under the touch input").
  bool Start(std::string& error);
  // One frame: sets the pedals and the wheel. True once the bus's body is inside a goal at rest;
  // then the pedals are let go and the wheel centred.
  bool Drive();
  // Lets the pedals and the wheel go.
  void Release();

  Vector3 body() const;        // the bus's body centre, world
  float speed() const;         // m/s forward, negative backwards
  float goalDistance() const;  // metres from the body centre to the nearest goal
  const Route& route() const { return route_; }

 private:
  struct Pose {
    Vector2 rear;     // the rear axle, on the ground
    Vector2 heading;  // unit, on the ground
    float wheelbase;  // metres
    float bodyAhead;  // metres from the rear axle to the body centre, along the heading
  };
  Pose CurrentPose() const;
  // Metres along the route of the rear axle's projection; advances the segment index.
  float Progress(Vector2 rear);
  Vector2 PointAt(float along) const;  // beyond the end: on along the last segment
  float TargetSpeed(float along, float bodyLeft) const;
  float Steer(const Pose& pose, Vector2 aim) const;
  // Metres to the nearest solid thing on the road along a corridor as wide as the bus, from its
  // front toward `aim` (up to `range`); infinity when clear.
  float Blocked(Vector2 aim, float range) const;
  void AvoidObstacles(const Pose& pose, Vector2& aim, float& limit, float v);
  void Pedal(float target, float v);
  bool BackOff(float v);                 // straight back, away from what holds it
  bool BackUp(float bodyLeft, float v);  // straight back to an overshot goal
  void Race(float race);                 // the pedals: 1, 0 or -1

  VehicleTouchInput& input_;
  RoadMap map_;
  std::vector<const BoxCollider*> goals_;
  Settings settings_;
  Route route_;
  std::vector<float> at_;     // metres along the route at each point
  std::vector<float> limit_;  // m/s allowed at each point (its corner)
  size_t segment_ = 0;        // the route segment the rear axle is on
  float shift_ = 0;           // metres to the right of the lane while passing something
  float shiftLeft_ = 0;       // metres still to drive before looking to shift back
  float lastAlong_ = 0;
  float stalled_ = 0;  // seconds with the accelerator down and no speed
  float backing_ = 0;  // seconds still to back off
};

}  // namespace busline
