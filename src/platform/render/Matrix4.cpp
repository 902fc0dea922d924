/*
 * Builds the renderer's 4x4 matrices and applies them to points and directions. TRS and
 * WorldToLocalRigid both take the rotated axes from RotationColumns: the first stores them as
 * columns, the second as rows, which undoes the rotation. Perspective moves view z into w, so its
 * results need MultiplyPoint, which divides by w. MultiplyPoint3x4 and MultiplyVector ignore the
 * bottom row.
 */
#include "platform/render/Matrix4.h"

#include <cmath>

#include "platform/math/Mathf.h"

namespace busline {

namespace {

// The rotation part of a unit quaternion, as the columns of a 3x3 matrix.
void RotationColumns(Quaternion q, Vector3& x, Vector3& y, Vector3& z) {
  x = q * Vector3::right();
  y = q * Vector3::up();
  z = q * Vector3::forward();
}

}  // namespace

Matrix4 Matrix4::TRS(Vector3 position, Quaternion rotation, Vector3 scale) {
  Vector3 x, y, z;
  RotationColumns(rotation, x, y, z);
  // Scaling the columns, not the rows, gives R * S, so the scale acts along the object's own axes
  // before it is turned.
  x *= scale.x;
  y *= scale.y;
  z *= scale.z;
  Matrix4 r;
  r.m = {x.x, x.y, x.z, 0, y.x,        y.y,        y.z,        0,
         z.x, z.y, z.z, 0, position.x, position.y, position.z, 1};
  return r;
}

Matrix4 Matrix4::WorldToLocalRigid(Vector3 position, Quaternion rotation) {
  // The transpose of the rotation, then the position moved back: R^T * T(-p).
  Vector3 x, y, z;
  RotationColumns(rotation, x, y, z);
  Matrix4 r;
  // Listed in memory order, four values to a column, so x, y and z end up as rows.
  r.m = {x.x,
         y.x,
         z.x,
         0,
         x.y,
         y.y,
         z.y,
         0,
         x.z,
         y.z,
         z.z,
         0,
         -Vector3::Dot(x, position),
         -Vector3::Dot(y, position),
         -Vector3::Dot(z, position),
         1};
  return r;
}

Matrix4 Matrix4::Perspective(float fieldOfViewDeg, float aspect, float nearClip, float farClip) {
  const float f = 1.0f / std::tan(fieldOfViewDeg * Mathf::Deg2Rad * 0.5f);
  const float depth = farClip - nearClip;
  Matrix4 r;
  r.m.fill(0);
  r(0, 0) = f / aspect;
  r(1, 1) = f;
  // With near 1 and far 3 these two entries are 2 and -3: z = 1 gives -1 / 1 = -1, and z = 3 gives
  // 3 / 3 = 1.
  r(2, 2) = (farClip + nearClip) / depth;
  r(2, 3) = -2.0f * farClip * nearClip / depth;
  r(3, 2) = 1;  // w = view z: the viewer looks along +z
  return r;
}

Matrix4 Matrix4::operator*(const Matrix4& o) const {
  Matrix4 r;
  for (int c = 0; c < 4; ++c) {
    for (int row = 0; row < 4; ++row) {
      float s = 0;
      for (int k = 0; k < 4; ++k)
        s += (*this)(row, k) * o(k, c);
      r(row, c) = s;
    }
  }
  return r;
}

Vector3 Matrix4::MultiplyPoint(Vector3 p) const {
  const Vector3 a = MultiplyPoint3x4(p);
  const float w = (*this)(3, 0) * p.x + (*this)(3, 1) * p.y + (*this)(3, 2) * p.z + (*this)(3, 3);
  // A point with w = 0 has no finite projection; it comes back undivided.
  return w != 0 ? a / w : a;
}

Vector3 Matrix4::MultiplyPoint3x4(Vector3 p) const {
  return MultiplyVector(p) + Vector3{(*this)(0, 3), (*this)(1, 3), (*this)(2, 3)};
}

Vector3 Matrix4::MultiplyVector(Vector3 v) const {
  const Matrix4& a = *this;
  return {a(0, 0) * v.x + a(0, 1) * v.y + a(0, 2) * v.z,
          a(1, 0) * v.x + a(1, 1) * v.y + a(1, 2) * v.z,
          a(2, 0) * v.x + a(2, 1) * v.y + a(2, 2) * v.z};
}

}  // namespace busline
