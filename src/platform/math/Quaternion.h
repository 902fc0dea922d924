#pragma once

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
  static float Dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

  // Euler angles in degrees, each in [0, 360), such that Euler(eulerAngles()) is this rotation.
  Vector3 eulerAngles() const;
  Quaternion inverse() const { return {-x, -y, -z, w}; }
  Quaternion normalized() const;

  Quaternion operator*(Quaternion o) const;  // o first, then this
  Vector3 operator*(Vector3 v) const;        // v rotated
  bool operator==(const Quaternion&) const = default;
};

}  // namespace busline
