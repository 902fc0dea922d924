#pragma once

namespace busline {

class TypeRegistry;

// Rigidbody, Collider, BoxCollider, WheelCollider.
void RegisterPhysicsTypes(TypeRegistry& registry);

}  // namespace busline
