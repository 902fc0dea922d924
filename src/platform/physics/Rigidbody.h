#pragma once

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace busline {

class PhysicsWorld;
template <class T>
class TypeInfo;
namespace physics_internal {
struct BodyRecord;
}

// How AddForce and AddTorque read their vector.
enum class ForceMode {
  Force,          // N (N m): spread over the next step, scaled by 1 / mass
  Acceleration,   // m/s^2 (rad/s^2): spread over the next step, whatever the mass
  Impulse,        // N s (N m s): the velocity changes at once, scaled by 1 / mass
  VelocityChange  // m/s (rad/s): added to the velocity at once, whatever the mass
};

// A body moved by the physics world. Its shape is made of the solid colliders on its object and
// on descendants that have no Rigidbody of their own, taken when it joins (and again whenever such
// a collider joins or leaves); the mass is shared out between them by volume.
//
// - Dynamic: forces, gravity and contacts move it; after each step the world writes its pose to
//   the object's transform. Setting that transform from code teleports the body at the next step
//   and keeps its velocity.
// - Kinematic (`isKinematic`, SetKinematic): forces and velocities are ignored; it follows its
//   transform, and pushes dynamic bodies with the velocity it moved at. A move of more than 2 m
//   or 30 degrees in one step is taken as a teleport (a snap into place), as is SetPosition.
//
// Lifecycle: it joins the PhysicsWorld at OnEnable (the world must have been added to the engine
// before) and leaves at OnDisable. The fields are read when it joins; change them afterwards
// through the operations. Forces added in FixedUpdate act in the step that follows it.
class Rigidbody : public Component {
 public:
  float mass = 1;             // kg; > 0; default 1
  bool isKinematic = false;   // follows its transform instead of forces; default false
  bool useGravity = true;     // world gravity applies (dynamic only); default true
  float drag = 0;             // 1/s: each step the velocity is divided by 1 + drag dt; >= 0
  float angularDrag = 0.05f;  // 1/s: the same for the angular velocity; >= 0; default 0.05
  Vector3 centerOfMass;       // metres from the object's origin along its own axes; default 0

  ~Rigidbody() override;
  void OnEnable() override;
  void OnDisable() override;

  // Velocity of the centre of mass, world m/s; zero while not in a world.
  Vector3 velocity() const;
  void SetVelocity(Vector3 v);         // dynamic only
  Vector3 angularVelocity() const;     // world rad/s
  void SetAngularVelocity(Vector3 w);  // dynamic only

  // World axes, and the body's own axes. Ignored while kinematic.
  void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
  void AddRelativeForce(Vector3 force, ForceMode mode = ForceMode::Force);
  void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
  void AddRelativeTorque(Vector3 torque, ForceMode mode = ForceMode::Force);

  // The object's world pose (what the world last wrote or was told).
  Vector3 position() const;
  Quaternion rotation() const;
  // Teleports now: no velocity arises from the jump; a dynamic body keeps its velocity.
  void SetPosition(Vector3 p);
  void SetRotation(Quaternion q);
  // Kinematic: moves there during the next step, pushing what is in the way. Dynamic: teleports.
  void MovePosition(Vector3 p);
  void MoveRotation(Quaternion q);

  // Freezes (true) or releases (false) the body. Either way it starts from rest.
  void SetKinematic(bool kinematic);
  void SetMass(float kilograms);  // > 0; anything else is a misuse and aborts
  void SetUseGravity(bool use);

  // The world's centre of mass, metres.
  Vector3 worldCenterOfMass() const;
  bool inWorld() const { return record_ != nullptr; }

  static void Describe(TypeInfo<Rigidbody>& t);

 private:
  friend class PhysicsWorld;
  friend struct BulletAccess;
  PhysicsWorld* world_ = nullptr;                   // while joined
  physics_internal::BodyRecord* record_ = nullptr;  // while joined
};

}  // namespace busline
