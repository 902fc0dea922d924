/*
 * Poses a camera on, behind or around its target once a frame. View requests from the key or from
 * code only fill pending_; LateUpdate takes the request, decides whether this frame must snap, and
 * has Place compute the pose. Smooth follow and orbit carry their angle and height from frame to
 * frame, so a snap seeds them anew.
 */
#include "platform/vehicles/FollowCameraController.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Rigidbody.h"

namespace busline {

namespace {
constexpr float kFollowSpeed = 1.0f;  // m/s: slower travel gives no direction to follow

// Degrees from +z towards +x, with y ignored: (1, 0, 0) gives 90. Heading undoes it.
float YawOf(Vector3 direction) {
  return std::atan2(direction.x, direction.z) * Mathf::Rad2Deg;
}
Vector3 Heading(float yawDeg) {
  const float r = yawDeg * Mathf::Deg2Rad;
  return {std::sin(r), 0, std::cos(r)};
}
// The share of the way to catch up in dt at `rate` per second, whatever the frame step.
float CatchUp(float rate, float dt) {
  // At rate 3 and dt 0.1 this is about 0.26; two half steps leave the same gap as one whole step.
  // A dt of 0 gives 0.
  return 1 - std::exp(-rate * dt);
}
}  // namespace

void FollowCameraController::Awake() {
  // An unknown name leaves key_ at -1, which LateUpdate takes as no key.
  if (auto key = KeyFromName(viewKey)) key_ = static_cast<int>(*key);
}

void FollowCameraController::SetView(int v) {
  if (v < 0 || v > 2) {
    Log::Write(gameObject().path() + ": FollowCameraController.SetView(" + std::to_string(v) +
               "): views are 0, 1 and 2");
    return;
  }
  pending_ = v;
}

void FollowCameraController::NextView() {
  // Counts from the requested view, so two calls before one update move two views on.
  SetView((requestedView() + 1) % 3);
}

void FollowCameraController::SetTarget(Transform* t) {
  target.Set(t);
  followed_ = nullptr;  // placed afresh at the next update
}

void FollowCameraController::LateUpdate() {
  if (key_ >= 0 && Input::GetKeyDown(static_cast<Key>(key_))) NextView();
  bool snap = false;
  if (pending_ >= 0) {
    // Asking for the view already shown does not snap.
    snap = pending_ != currentView();
    view = static_cast<CameraView>(pending_);
    pending_ = -1;
  }
  const Transform* t = target.Peek();
  if (!t) return;
  snap = snap || t != followed_;
  followed_ = t;
  Place(*t, Time::deltaTime(), snap);
}

void FollowCameraController::Place(const Transform& t, float dt, bool snap) {
  Transform& self = transform();
  const Vector3 at = t.position();
  const Vector3 look = at + Vector3::up() * lookAtHeight;
  switch (view) {
    case CameraView::Fixed:
      self.SetPosition(t.TransformPoint(fixedOffset));
      self.SetRotation(t.rotation() * Quaternion::Euler(fixedEuler));
      return;
    case CameraView::SmoothFollow: {
      Vector3 ahead = t.forward();
      ahead.y = 0;
      if (followVelocity) {
        if (const Rigidbody* rb = t.gameObject().GetComponentInParent<Rigidbody>()) {
          Vector3 v = rb->velocity();
          v.y = 0;
          if (v.magnitude() > kFollowSpeed) ahead = v;
        }
      }
      // With no horizontal direction, as when the target points straight up, the last yaw stays;
      // atan2 of zeros would swing the camera to yaw 0.
      const float wantedYaw = ahead.sqrMagnitude() > 0 ? YawOf(ahead) : yaw_;
      const float wantedHeight = at.y + smoothFollowHeight;
      if (snap) {
        yaw_ = wantedYaw;
        height_ = wantedHeight;
      } else {
        // DeltaAngle takes the short way round: from 350 to 10 it is +20, not -340.
        yaw_ += Mathf::DeltaAngle(yaw_, wantedYaw) * CatchUp(rotationDamping, dt);
        height_ += (wantedHeight - height_) * CatchUp(heightDamping, dt);
      }
      // Only yaw and height lag; the horizontal distance is exact in every frame.
      Vector3 p = at - Heading(yaw_) * smoothFollowDistance;
      p.y = height_;
      self.SetPosition(p);
      self.SetRotation(Quaternion::LookRotation(look - p));
      return;
    }
    case CameraView::Orbit: {
      // Heading(orbitYaw_) points from the target to the camera, so adding 180 starts the circle
      // behind the target.
      if (snap) orbitYaw_ = YawOf(t.forward()) + 180;
      // Wrapped so the angle stays small: 355 plus 10 becomes 5.
      orbitYaw_ = std::fmod(orbitYaw_ + orbitSpeed * dt, 360.0f);
      const Vector3 p = at + Heading(orbitYaw_) * orbitDistance + Vector3::up() * orbitHeight;
      self.SetPosition(p);
      self.SetRotation(Quaternion::LookRotation(look - p));
      return;
    }
  }
}

void FollowCameraController::Describe(TypeInfo<FollowCameraController>& t) {
  t.field("view", &FollowCameraController::view)
      .field("target", &FollowCameraController::target)
      .field("followVelocity", &FollowCameraController::followVelocity)
      .field("smoothFollowDistance", &FollowCameraController::smoothFollowDistance,
             Limits::Unit("m"))
      .field("smoothFollowHeight", &FollowCameraController::smoothFollowHeight, Limits::Unit("m"))
      .field("lookAtHeight", &FollowCameraController::lookAtHeight, Limits::Unit("m"))
      .field("heightDamping", &FollowCameraController::heightDamping, Limits::Unit("1/s"))
      .field("rotationDamping", &FollowCameraController::rotationDamping, Limits::Unit("1/s"))
      .field("orbitDistance", &FollowCameraController::orbitDistance, Limits::Unit("m"))
      .field("orbitHeight", &FollowCameraController::orbitHeight, Limits::Unit("m"))
      .field("orbitSpeed", &FollowCameraController::orbitSpeed, Limits::Unit("deg/s"))
      .field("fixedOffset", &FollowCameraController::fixedOffset, Limits::Unit("m"))
      .field("fixedEuler", &FollowCameraController::fixedEuler, Limits::Unit("deg"))
      .field("viewKey", &FollowCameraController::viewKey)
      .method("SetView", &FollowCameraController::SetView)
      .method("NextView", &FollowCameraController::NextView);
}

}  // namespace busline
