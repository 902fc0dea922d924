#pragma once

#include <array>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace busline {

// A 4x4 float matrix for the renderer, stored column-major (element (row r, column c) at
// m[c * 4 + r]) so that data() goes to glUniformMatrix4fv without transposing. Points are
// columns: M * p, and A * B applies B first.
struct Matrix4 {
  std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};  // identity

  static constexpr Matrix4 identity() { return {}; }
  // T * R * S: a point is scaled, then rotated, then moved to `position`.
  static Matrix4 TRS(Vector3 position, Quaternion rotation, Vector3 scale);
  // The inverse of T * R (no scale): world -> the space of a viewer at `position` turned by
  // `rotation`. Its axes stay the world's kind: x right, y up, +z ahead.
  static Matrix4 WorldToLocalRigid(Vector3 position, Quaternion rotation);
  // A perspective projection for a viewer looking along +z: vertical field of view in degrees,
  // aspect = width / height. Depth maps to GL's clip range: z_ndc -1 at `nearClip`, +1 at
  // `farClip`. Needs 0 < nearClip < farClip and 0 < fieldOfView < 180.
  static Matrix4 Perspective(float fieldOfViewDeg, float aspect, float nearClip, float farClip);

  constexpr float operator()(int row, int col) const {
    return m[static_cast<size_t>(col * 4 + row)];
  }
  constexpr float& operator()(int row, int col) { return m[static_cast<size_t>(col * 4 + row)]; }
  const float* data() const { return m.data(); }

  Matrix4 operator*(const Matrix4& o) const;
  // The point through the full matrix, divided by w (a projection gives normalised device
  // coordinates).
  Vector3 MultiplyPoint(Vector3 p) const;
  // The point through the upper 3x4 part only (affine matrices: faster, no division).
  Vector3 MultiplyPoint3x4(Vector3 p) const;
  // The direction through the upper 3x3 part (no translation).
  Vector3 MultiplyVector(Vector3 v) const;
  bool operator==(const Matrix4&) const = default;
};

}  // namespace busline
