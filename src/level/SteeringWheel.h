#pragma once

#include "platform/core/Engine.h"
#include "platform/core/TypeInfo.h"

namespace busline {

class Image;
class RectTransform;

// The on-screen steering wheel: a finger turns it around its centre; released, it turns back
// to 0. Every frame it sends "SetSteerInput" (wheelAngle / maximumSteeringAngle) to the object
// that drives the selected bus.
class SteeringWheel : public Behaviour {
 public:
  Ref<Image> UI_Element;             // the wheel's image
  float maximumSteeringAngle = 200;  // degrees either way
  float wheelReleasedSpeed = 200;    // degrees per second back to 0 once released
  float wheelAngle = 0;              // degrees; positive is clockwise (steering right)
  Ref<GameObject> InputController;   // receives "SetSteerInput"

  // Takes the image's rectangle, hooks the three pointer handlers onto its event trigger and
  // notes the wheel's centre in screen coordinates.
  void Start() override;
  void Update() override;

  float GetClampedValue() const { return wheelAngle / maximumSteeringAngle; }
  float GetAngle() const { return wheelAngle; }
  void PressEvent(PointerEventData data);
  void DragEvent(PointerEventData data);
  void ReleaseEvent(PointerEventData data);

  bool held() const { return wheelBeingHeld; }
  static void Describe(TypeInfo<SteeringWheel>& t);

 private:
  float AngleFromUp(Vector2 point) const;  // unsigned, 0..180 degrees
  Ref<RectTransform> rectT;                // the image's rectangle, from UI_Element at the start
  Vector2 centerPoint;                     // the image's centre in screen pixels
  float wheelPrevAngle = 0;                // finger angle at the previous pointer event
  bool wheelBeingHeld = false;
};

}  // namespace busline
