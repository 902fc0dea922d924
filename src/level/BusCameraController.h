#pragma once

#include "platform/vehicles/FollowCameraController.h"

namespace busline {

template <class T>
class TypeInfo;

// The game's addition to the pack's camera controller: the level's camera button steps the view
// fixed -> smooth follow -> orbit -> smooth follow -> orbit ..., so the fixed view is never
// reached again by the button. The new view is applied at the next camera update (LateUpdate).
class BusCameraController : public FollowCameraController {
 public:
  void CameraButtonClicked();

  static void Describe(TypeInfo<BusCameraController>& t);
};

}  // namespace busline
