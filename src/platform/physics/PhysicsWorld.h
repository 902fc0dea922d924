#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/math/Vector3.h"

namespace busline {

class Collider;
class GameObject;
class Rigidbody;

// A pack built on the physics world (the vehicle pack) that acts inside each step.
class PhysicsStepListener {
 public:
  virtual ~PhysicsStepListener() = default;
  // Before the world moves: transforms have been read, bodies are where they will start from.
  virtual void BeforePhysicsStep(float dt) = 0;
  // After the bodies' poses were written to their transforms, before trigger and collision hooks.
  virtual void AfterPhysicsStep(float /*dt*/) {}
  // The world is going away: drop everything taken from it.
  virtual void OnPhysicsWorldGone() {}
};

// The closest solid hit of a ray.
struct RaycastHit {
  Collider* collider = nullptr;  // what was hit
  Vector3 point;                 // world metres
  Vector3 normal;                // world unit vector
  float distance = 0;            // metres from the origin
};

// The physics of the running engine, over a Bullet dynamics world (gravity 0, -9.81, 0 m/s^2).
// The app adds it to the engine before loading scenes (components join it at OnEnable).
//
// One FixedStep (after the frame's FixedUpdate calls), always Time::kFixedDeltaTime long, with no
// substeps and no interpolation, so that a run is the same every time:
//   1. colliders and bodies that joined or left take their places (bodies' shapes are rebuilt);
//   2. transforms are read: static colliders and triggers follow theirs, kinematic bodies move to
//      theirs, dynamic bodies whose transform code changed are teleported;
//   3. listeners' BeforePhysicsStep (in the order they were added); 4. Bullet steps once;
//   5. dynamic bodies' poses are written to their transforms; listeners' AfterPhysicsStep;
//   6. trigger and collision hooks.
//
// Triggers: a pair is a trigger collider and any other collider (trigger or solid) whose shapes
// overlap, never two colliders of one body; a static trigger and a static collider meet only once
// one of them has moved. Each step's overlapping pairs are compared with the last step's: a new
// pair gets OnTriggerEnter, a pair still there OnTriggerStay, a pair gone OnTriggerExit. Solid
// pairs in which at least one side is a dynamic body get OnCollisionEnter when they start touching.
// Hooks go to the components of both sides: for each side, its collider's object and, when
// different, the object of the body it moves with; each component active, enabled, started and
// overriding the hook. Order within a step: exits, then enters, then stays, then collisions; within
// each, pairs in the order their colliders joined (the earlier joiner first, and its side first).
// A pair whose collider is disabled or destroyed gets nothing more, from that moment on, not even
// an exit; a collider that is enabled again starts with an enter.
class PhysicsWorld final : public EngineSystem {
 public:
  PhysicsWorld();
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // The running engine's world, or null.
  static PhysicsWorld* Find();

  void FixedStep() override;
  void AfterSceneSwitch() override;
  // Places what joined since the last step now (FixedStep and a scene switch do it anyway), so
  // that a new body's mass properties are complete before its first step.
  void PlacePending();

  Vector3 gravity() const;
  void SetGravity(Vector3 g);  // m/s^2; applies to dynamic bodies from the next step
  int64_t stepCount() const;   // steps taken

  // The closest solid collider along the ray (triggers are passed through).
  bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, RaycastHit& hit) const;
  // The colliders that overlapped this one (as a trigger, or inside triggers) at the last step,
  // in join order.
  std::vector<Collider*> OverlapsOf(const Collider& collider) const;

  // Listeners must leave before they are destroyed; they may leave or join during a step.
  void AddStepListener(PhysicsStepListener* listener);
  void RemoveStepListener(PhysicsStepListener* listener);

  // Joining and leaving, for the components.
  void AddBody(Rigidbody& body);
  void RemoveBody(Rigidbody& body);
  // Mass, kinematic switch or gravity switch changed; fromRest also stops the body.
  void ApplyBodyKind(Rigidbody& body, bool fromRest);
  void TeleportBody(Rigidbody& body);  // to its transform, now
  void AddCollider(Collider& collider);
  void RemoveCollider(Collider& collider);
  void RefreshCollider(Collider& collider);  // its shape changed

  struct Impl;

 private:
  friend struct BulletAccess;
  void MarkBelow(GameObject& object);
  std::unique_ptr<Impl> impl_;
};

}  // namespace busline
