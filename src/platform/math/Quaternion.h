#pragma once

#include <cmath>

#include "platform/math/Vector3.h"

namespace busline {

// A unit rotation. Euler angles are in degrees and are applied z (roll), then x (pitch), then
// y (yaw); a positive yaw turns clockwise seen from above.
struct Quaternion {
  float x = 0;
  float y = 0;
  float z = 0;
  float w = 1;

  static constexpr Quaternion identity() { return {0, 0, 0, 1}; }
  static Quaternion Euler(float xDeg, float yDeg, float zDeg);
  static Quaternion Euler(Vector3 deg) { return Euler(deg.x, deg.y, deg.z); }
  static Quaternion AngleAxis(float deg, Vector3 axis);
  // The rotation that turns forward (+z) to `forward`, keeping `up` as near up as possible.
  static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::up());
  // Interpolates along the shorter arc; t is clamped to 0..1.
  static Quaternion Slerp(Quaternion a, Quaternion b, float t);
  static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegrees);
  static float Angle(Quaternion a, Quaternion b);  // degrees, 0..180
  static float Dot(Quaternion a, Quaternion b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  }

  // Euler angles in degrees, each in [0, 360), such that Euler(eulerAngles()) is this rotation.
  Vector3 eulerAngles() const;
  Quaternion inverse() const { return {-x, -y, -z, w}; }
  Quaternion normalized() const {
    const float n = x * x + y * y + z * z + w * w;
    if (n < 1e-20f) return identity();
    const float inv = 1.0f / std::sqrt(n);
    return {x * inv, y * inv, z * inv, w * inv};
  }

  // o first, then this.
  Quaternion operator*(Quaternion o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
  }
  // v rotated: v + 2w(q x v) + 2 q x (q x v).
  Vector3 operator*(Vector3 v) const {
    const Vector3 q{x, y, z};
    const Vector3 t = Vector3::Cross(q, v) * 2.0f;
    return v + t * w + Vector3::Cross(q, t);
  }
  bool operator==(const Quaternion&) const = default;
};

}  // namespace busline
