#pragma once

#include <string>
#include <vector>

#include "TestWorld.h"
#include "platform/core/TypeInfo.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorld.h"

namespace busline::test {

// A test world with the physics types; `physics` is its world's.
class PhysicsTestWorld {
 public:
  explicit PhysicsTestWorld(const std::function<void(TypeRegistry&)>& moreTypes = {});

  // Writes the scene {"objects": [objects]} and loads it; false with the error.
  bool LoadObjects(const std::string& objectsJson);
  // Runs 1/60 s frames until the world has taken `steps` more physics steps.
  void Steps(int64_t steps);
  GameObject& Get(const std::string& path) const;  // fails the test when missing

  TestWorld world;
  PhysicsWorld& physics = world.systems().physics();
};

// Moves its object by `velocity` every FixedUpdate (a static collider or a kinematic body moved
// by its transform), and can deactivate an object or disable a collider at a given step.
class Slider : public Behaviour {
 public:
  Vector3 velocity;            // m/s
  int actAtStep = -1;          // physics step (1-based) at which to act
  Ref<GameObject> deactivate;  // deactivated at that step
  Ref<Collider> destroy;       // destroyed at that step
  void FixedUpdate() override;
  static void Describe(TypeInfo<Slider>& t);
};

// Sets its body's velocity when it starts.
class Launcher : public Behaviour {
 public:
  Vector3 velocity;  // m/s
  void Start() override;
  static void Describe(TypeInfo<Launcher>& t);
};

// Records the trigger and collision hooks its object receives, by physics step.
class ContactLog : public Behaviour {
 public:
  struct Entry {
    std::string receiver, other, kind;
    int64_t step;
  };
  static inline std::vector<Entry> entries;
  static inline std::vector<Collision> collisions;  // as received, with the receiver below
  static inline std::vector<std::string> collisionReceivers;
  bool disableOwnColliderOnEnter = false;  // a one-shot trigger

  void OnTriggerEnter(Collider& other) override;
  void OnTriggerStay(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
  void OnCollisionEnter(Collision& collision) override;
  static void Describe(TypeInfo<ContactLog>& t);

  // "Zone<Mover: Enter@17 Stay@18-46 Exit@47; ..." by receiver and other, in first-seen order.
  static std::string Summary();
  static void Clear() {
    entries.clear();
    collisions.clear();
    collisionReceivers.clear();
  }

 private:
  void Note(const char* kind, Collider& other);
};

void RegisterPhysicsTestTypes(TypeRegistry& r);

}  // namespace busline::test
