#include "platform/physics/BoxCollider.h"

#include <algorithm>
#include <cmath>

#include <btBulletCollisionCommon.h>

#include "platform/core/TypeInfo.h"

namespace busline {

namespace {
constexpr float kMaxMargin = 0.04f;  // m, Bullet's usual box margin, kept inside the box
}

void BoxCollider::SetSize(Vector3 s) {
  if (!(s.x > 0 && s.y > 0 && s.z > 0)) {
    EngineFatal(gameObject().path() + ": BoxCollider.SetSize needs each side above 0");
  }
  size = s;
  ShapeChanged();
}

Vector3 BoxCollider::Extents(Vector3 scale) const {
  return {std::fabs(size.x * scale.x), std::fabs(size.y * scale.y), std::fabs(size.z * scale.z)};
}

std::unique_ptr<btCollisionShape> BoxCollider::CreateShape(Vector3 scale) const {
  const Vector3 e = Extents(scale);
  auto box = std::make_unique<btBoxShape>(btVector3(e.x, e.y, e.z) * 0.5f);
  // A margin larger than a fifth of the thinnest side would round the box off.
  box->setMargin(std::min(kMaxMargin, 0.2f * 0.5f * std::min({e.x, e.y, e.z})));
  return box;
}

float BoxCollider::Volume(Vector3 scale) const {
  const Vector3 e = Extents(scale);
  return e.x * e.y * e.z;
}

Vector3 BoxCollider::InertiaPerKg(Vector3 scale) const {
  const Vector3 e = Extents(scale);
  return Vector3(e.y * e.y + e.z * e.z, e.x * e.x + e.z * e.z, e.x * e.x + e.y * e.y) / 12.0f;
}

void BoxCollider::Describe(TypeInfo<BoxCollider>& t) {
  t.base<Collider>().field("size", &BoxCollider::size, Limits::Above(0, "m"));
}

}  // namespace busline
