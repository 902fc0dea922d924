/*
 * Provides the JSON scenes and the world that the driving tests share. The constructor writes the
 * bus prefab into the world's files, and the text from BusAt refers to it by that path, so the
 * text needs a world holding the file. After a scene is loaded, Bus finds a controller by object
 * path and BodyCorners turns its body box into world points.
 */
#include "BusWorld.h"

#include <gtest/gtest.h>

#include "platform/physics/BoxCollider.h"
#include "platform/vehicles/VehicleTypes.h"

namespace busline::test {

const char* const kBusPrefab = R"({"object": {"id": "bus", "name": "Bus",
  "components": [
    {"type": "Rigidbody", "mass": 12000, "centerOfMass": [0, 1.1, -0.3]},
    {"type": "VehicleController", "cameraPivot": {"ref": "pivot"}},
    {"type": "VehicleTelemetry"},
    {"type": "VehicleDamage"},
    {"type": "VehicleInput"}],
  "children": [
    {"id": "body", "name": "body", "transform": {"position": [0, 1.8, 0]},
     "components": [{"type": "BoxCollider", "size": [2.55, 2.8, 12]}]},
    {"id": "fl", "name": "WheelFL", "transform": {"position": [-1.05, 0.85, 3.3]},
     "components": [{"type": "WheelCollider", "steered": true}]},
    {"id": "fr", "name": "WheelFR", "transform": {"position": [1.05, 0.85, 3.3]},
     "components": [{"type": "WheelCollider", "steered": true}]},
    {"id": "rl", "name": "WheelRL", "transform": {"position": [-1.05, 0.85, -2.6]},
     "components": [{"type": "WheelCollider", "driven": true, "handbrake": true}]},
    {"id": "rr", "name": "WheelRR", "transform": {"position": [1.05, 0.85, -2.6]},
     "components": [{"type": "WheelCollider", "driven": true, "handbrake": true}]},
    {"id": "pivot", "name": "CameraPivot", "transform": {"position": [0, 2, 0]}}]}})";

const char* const kGround = R"({"id": "ground", "name": "Ground",
  "transform": {"position": [0, -0.5, 0]},
  "components": [{"type": "BoxCollider", "size": [4000, 1, 4000]}]})";

// The overrides are spliced in as the inside of a JSON object, so pass members without the outer
// braces; an empty string gives {}. Nothing is escaped, so the id must be plain text.
std::string BusAt(const std::string& id, Vector3 p, float yawDeg, const std::string& overrides) {
  return R"({"prefab": "prefabs/Bus.json", "id": ")" + id + R"(", "name": ")" + id +
         R"(", "transform": {"position": [)" + std::to_string(p.x) + ", " + std::to_string(p.y) +
         ", " + std::to_string(p.z) + R"(], "rotation": [0, )" + std::to_string(yawDeg) +
         R"(, 0]}, "overrides": {)" + overrides + "}}";
}

BusWorld::BusWorld() : PhysicsTestWorld(RegisterVehicleTypes) {
  world.WriteFile("prefabs/Bus.json", kBusPrefab);
}

VehicleController& BusWorld::Bus(const std::string& path) const {
  return *Get(path).GetComponent<VehicleController>();
}

std::array<Vector3, 8> BodyCorners(const VehicleController& bus) {
  const GameObject& body = *bus.gameObject().FindChild("body");
  const Vector3 half = body.GetComponent<BoxCollider>()->size * 0.5f;
  std::array<Vector3, 8> out;
  for (int i = 0; i < 8; ++i) {
    // Bits 0, 1 and 2 of i pick the sign of x, y and z, so i = 5 gives (1.275, -1.4, 6) for the
    // 2.55 x 2.8 x 12 box.
    const Vector3 local{i & 1 ? half.x : -half.x, i & 2 ? half.y : -half.y,
                        i & 4 ? half.z : -half.z};
    out[static_cast<size_t>(i)] = body.transform().TransformPoint(local);
  }
  return out;
}

}  // namespace busline::test
