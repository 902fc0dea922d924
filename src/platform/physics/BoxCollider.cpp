#include "platform/physics/BoxCollider.h"

#include <algorithm>
#include <cmath>

#include <btBulletCollisionCommon.h>

#include "platform/core/TypeInfo.h"
#include "platform/physics/FieldReport.h"

namespace busline {

namespace {
constexpr float kMaxMargin = 0.04f;  // m, Bullet's usual box margin, kept inside the box
}

void BoxCollider::SetSize(Vector3 s) {
  size = s;
  CheckFields();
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

void BoxCollider::CheckFields() {
  float* axes[] = {&size.x, &size.y, &size.z};
  for (float* a : axes) {
    if (std::isfinite(*a) && *a > 0) continue;
    ReportBadField(
        *this, "size",
        "each side must be above 0, found " + FormatVector(size) + "; such sides are taken as 1");
    for (float* b : axes) {
      if (!(std::isfinite(*b) && *b > 0)) *b = 1;
    }
    return;
  }
}

void BoxCollider::Describe(TypeInfo<BoxCollider>& t) {
  t.base<Collider>().field("size", &BoxCollider::size, "metres per axis, each > 0");
}

}  // namespace busline
