/*
 * Registers the physics components under the names given here, the abstract Collider base as well
 * as BoxCollider, which derives from it.
 */
#include "platform/physics/PhysicsTypes.h"

#include "platform/core/TypeInfo.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"

namespace busline {

void RegisterPhysicsTypes(TypeRegistry& r) {
  r.Register<Rigidbody>("Rigidbody");
  r.Register<Collider>("Collider");
  r.Register<BoxCollider>("BoxCollider");
  r.Register<WheelCollider>("WheelCollider");
}

}  // namespace busline
