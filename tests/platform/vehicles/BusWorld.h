#pragma once

#include <string>

#include "PhysicsTestWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicles/VehicleController.h"

namespace busline::test {

// A 12 m city bus for the tests: 12 t, a 2.55 x 2.8 x 12 m body, a 5.9 m wheelbase, front
// wheels steered and rear wheels driven, everything else the controller's defaults; with
// telemetry, damage and an input whose target is left empty.
// Its origin is on the ground between the wheels; its camera pivot is the child "CameraPivot".
extern const char* const kBusPrefab;
// A flat ground 4 km square whose top is y = 0.
extern const char* const kGround;
// A prefab instance of the bus: {"prefab": ..., "id": id, "name": name, position, yaw}.
std::string BusAt(const std::string& id, Vector3 position, float yawDeg = 0,
                  const std::string& overrides = "");

// A PhysicsTestWorld with the vehicle types and the bus prefab written.
class BusWorld : public PhysicsTestWorld {
 public:
  BusWorld();
  VehicleController& Bus(const std::string& path) const;
};

// The bus's body box corners in the world, for swept extents.
std::array<Vector3, 8> BodyCorners(const VehicleController& bus);

}  // namespace busline::test
