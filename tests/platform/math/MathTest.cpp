/*
 * Pins the conventions of Quaternion, Vector3 and Mathf with small worked cases. Angles are in
 * degrees, with x right, y up and z forward; Euler angles apply roll about z first, then pitch
 * about x, then yaw about y. ExpectNear compares vectors axis by axis within a tolerance.
 */
#include <gtest/gtest.h>

#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"

namespace busline {
namespace {

void ExpectNear(Vector3 a, Vector3 b, float tol = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

struct RotationCase {
  const char* why;
  Vector3 euler;
  Vector3 in;
  Vector3 out;
};

// The last two rows pin the order. Under (90, 90, 0) pitch takes up to forward and yaw takes
// forward to right; yaw first would leave up alone and end at (0, 0, 1).
const RotationCase kRotations[] = {
    {"a positive yaw turns forward to the right (clockwise from above)",
     {0, 90, 0},
     {0, 0, 1},
     {1, 0, 0}},
    {"a positive pitch turns forward down", {90, 0, 0}, {0, 0, 1}, {0, -1, 0}},
    {"a positive roll turns right to up", {0, 0, 90}, {1, 0, 0}, {0, 1, 0}},
    {"roll is applied before pitch, pitch before yaw", {90, 90, 0}, {0, 1, 0}, {1, 0, 0}},
    {"and z before x: roll then pitch", {90, 0, 90}, {1, 0, 0}, {0, 0, 1}},
};

TEST(Quaternion, EulerAnglesRotateAsTheAxesSay) {
  for (const RotationCase& c : kRotations) {
    SCOPED_TRACE(c.why);
    ExpectNear(Quaternion::Euler(c.euler) * c.in, c.out);
  }
}

TEST(Quaternion, EulerAnglesRoundTrip) {
  // No pitch here is at 90 degrees, so the same numbers must come back, in the range from 0 up to
  // 360: 350 stays 350 and does not become -10.
  const Vector3 angles[] = {{10, 20, 30}, {350, 45, 5}, {0, 270, 0}, {80, 100, 200}, {0, 0, 0}};
  for (Vector3 e : angles) {
    SCOPED_TRACE(testing::Message() << e.x << " " << e.y << " " << e.z);
    const Quaternion q = Quaternion::Euler(e);
    const Quaternion back = Quaternion::Euler(q.eulerAngles());
    EXPECT_NEAR(Quaternion::Angle(q, back), 0.0f, 0.05f);
    ExpectNear(q.eulerAngles(), e, 0.01f);
  }
  // Gimbal lock: the rotation survives even when the angles are rewritten.
  const Quaternion locked = Quaternion::Euler(90, 30, 20);
  EXPECT_NEAR(Quaternion::Angle(locked, Quaternion::Euler(locked.eulerAngles())), 0.0f, 0.05f);
}

TEST(Quaternion, LookRotationSlerpAndInverse) {
  const Quaternion look = Quaternion::LookRotation({1, 0, 0});
  ExpectNear(look * Vector3::forward(), {1, 0, 0});
  ExpectNear(look.eulerAngles(), {0, 90, 0}, 0.01f);
  const Quaternion half = Quaternion::Slerp(Quaternion::identity(), look, 0.5f);
  ExpectNear(half.eulerAngles(), {0, 45, 0}, 0.01f);
  ExpectNear(look.inverse() * (look * Vector3{1, 2, 3}), {1, 2, 3});
  // The turn stops at 30 of the 90 degrees and half stands at 45, so 15 remain.
  EXPECT_NEAR(Quaternion::Angle(Quaternion::RotateTowards(Quaternion::identity(), look, 30), half),
              15.0f, 0.01f);
}

TEST(Mathf, ClampLerpMoveTowardsAndAngles) {
  EXPECT_EQ(Mathf::Clamp(5, 0, 3), 3);
  EXPECT_FLOAT_EQ(Mathf::Lerp(0, 10, 1.5f), 10);
  // An empty range gives 0 instead of a division by zero.
  EXPECT_FLOAT_EQ(Mathf::InverseLerp(2, 2, 5), 0);
  EXPECT_FLOAT_EQ(Mathf::MoveTowards(1, 10, 2), 3);
  EXPECT_FLOAT_EQ(Mathf::MoveTowards(1, 2, 5), 2);
  // The short way round counts: +20, not -340.
  EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350, 10), 20);
  EXPECT_FLOAT_EQ(Mathf::WrapAngle(540), 180);
  ExpectNear(Vector3::MoveTowards({0, 0, 0}, {10, 0, 0}, 3), {3, 0, 0});
  ExpectNear(Vector3{0, 0, 0}.normalized(), {0, 0, 0});
}

}  // namespace
}  // namespace busline
