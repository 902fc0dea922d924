#pragma once

#include "platform/physics/Collider.h"

namespace busline {

// A box centred on `center`, along the object's axes, scaled with the object.
class BoxCollider : public Collider {
 public:
  Vector3 size = Vector3::one();  // metres per axis, before the object's scale; each > 0; 1,1,1

  // Resizes the box; applied at the next step without ending the pairs it is in.
  void SetSize(Vector3 s);  // each side > 0; anything else is a misuse and aborts

  static void Describe(TypeInfo<BoxCollider>& t);

 private:
  std::unique_ptr<btCollisionShape> CreateShape(Vector3 lossyScale) const override;
  float Volume(Vector3 lossyScale) const override;
  Vector3 InertiaPerKg(Vector3 lossyScale) const override;
  Vector3 Extents(Vector3 lossyScale) const;  // full size in metres
};

}  // namespace busline
