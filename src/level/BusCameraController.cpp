#include "level/BusCameraController.h"

#include "platform/core/TypeInfo.h"

namespace busline {

void BusCameraController::CameraButtonClicked() {
  // The view already asked for this frame counts, so two clicks in a frame step twice.
  const int v = requestedView();
  SetView(v == static_cast<int>(CameraView::Orbit) ? static_cast<int>(CameraView::SmoothFollow)
                                                   : v + 1);
}

void BusCameraController::Describe(TypeInfo<BusCameraController>& t) {
  t.base<FollowCameraController>().method("CameraButtonClicked",
                                          &BusCameraController::CameraButtonClicked);
}

}  // namespace busline
