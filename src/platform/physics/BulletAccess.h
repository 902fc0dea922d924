#pragma once

// Bullet handles for platform packs built directly on Bullet (the vehicle pack). Game code never
// includes this; it uses the components.

#include <cstdint>

#include "platform/math/Vector3.h"

class btCollisionObject;
class btDiscreteDynamicsWorld;
class btRigidBody;

namespace busline {

class Collider;
class PhysicsWorld;
class Rigidbody;
struct RaycastHit;

struct BulletAccess {
  // The body's Bullet body (its frame is the centre of mass, along the object's axes), or null
  // while it is not in a world.
  static btRigidBody* BodyOf(const Rigidbody& body);
  // Changes whenever the Bullet body behind the component is made anew; 0 while there is none.
  static uint64_t BodyIdOf(const Rigidbody& body);
  static btDiscreteDynamicsWorld& WorldOf(PhysicsWorld& world);
  // The closest solid hit on the segment from `from` to `to`, exact for boxes (triggers and
  // `ignore` are passed through): the Bullet object hit, or null. Fills `hit` when it hits.
  static const btCollisionObject* CastRay(PhysicsWorld& world, Vector3 from, Vector3 to,
                                          const btCollisionObject* ignore, RaycastHit& hit);
};

}  // namespace busline
