#pragma once

#include <array>
#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeInfo.h"
#include "platform/math/Vector3.h"

namespace busline {

class Transform;

// The driving camera's views, numbered as scenes and the game's camera button count them.
enum class CameraView {
  Fixed = 0,         // rigidly on the target, at fixedOffset / fixedEuler (a driver's view)
  SmoothFollow = 1,  // behind and above the target, catching up smoothly
  Orbit = 2          // circling the target
};

template <>
struct EnumNames<CameraView> {
  static constexpr std::array<std::string_view, 3> names{"Fixed", "SmoothFollow", "Orbit"};
};

// Moves its own object (the camera's) after the target, once a frame in LateUpdate, after the
// physics steps and every Update. Only game time and the target move it, so a run is the same
// every time; at time scale 0 it keeps its place relative to the target. A view change, a new
// target and the first update place it at once, without catching up.
class FollowCameraController : public Behaviour {
 public:
  CameraView view = CameraView::SmoothFollow;  // the view it starts in
  Ref<Transform> target;                       // what it follows; null: it stays where it is
  bool followVelocity = false;      // smooth follow looks along the target's travel (from its
                                    // Rigidbody, when faster than 1 m/s) instead of its heading
  float smoothFollowDistance = 14;  // m behind the target; >= 0
  float smoothFollowHeight = 5;     // m above the target
  float lookAtHeight = 1.5f;        // m above the target that the camera looks at
  float heightDamping = 3;          // 1/s: how fast the height catches up; > 0
  float rotationDamping = 3;        // 1/s: how fast the heading catches up; > 0
  float orbitDistance = 16;         // m from the target, horizontally; >= 0
  float orbitHeight = 6;            // m above the target
  float orbitSpeed = 15;            // deg/s, clockwise seen from above
  Vector3 fixedOffset{-0.6f, 2.4f, 5.4f};  // m, in the target's own axes (a bus driver's seat)
  Vector3 fixedEuler{8, 0, 0};             // degrees, relative to the target
  std::string viewKey = "c";  // key name stepping to the next view (0, 1, 2, 0...); "": none

  void Awake() override;
  void LateUpdate() override;

  // Asks for a view (0 .. 2); it is applied at the next camera update. Others are logged and
  // ignored.
  void SetView(int view);
  // The view key's step: 0 -> 1 -> 2 -> 0.
  void NextView();
  int currentView() const { return static_cast<int>(view); }
  // The view the next update applies: the asked one, or the current one.
  int requestedView() const { return pending_ >= 0 ? pending_ : currentView(); }
  // Follows another target (null: none), placed at once.
  void SetTarget(Transform* t);

  static void Describe(TypeInfo<FollowCameraController>& t);

 private:
  void Place(const Transform& t, float dt, bool snap);
  int pending_ = -1;                     // asked view, -1: none
  int key_ = -1;                         // the view key as a Key, -1: none
  const Transform* followed_ = nullptr;  // the target of the last update
  float yaw_ = 0;                        // degrees, smooth follow's heading
  float height_ = 0;                     // m, smooth follow's height
  float orbitYaw_ = 0;                   // degrees
};

}  // namespace busline
