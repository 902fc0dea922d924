/*
 * Turns pointer events on the wheel's image into a steering angle and sends it on as a value from
 * -1 to 1. Start binds the handlers and measures the centre; press, drag and release then change
 * wheelAngle by the finger's movement around that centre. Update eases the angle back once the
 * wheel is let go, rotates the image and sends the message.
 */
#include "level/SteeringWheel.h"

#include <cmath>

#include "platform/math/Mathf.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace busline {

namespace {
constexpr float kDeadZone = 20;  // screen pixels around the centre where a drag does not turn

// Looks the handler up by name in the type's description, so each name passed in must also be
// registered in Describe. Without a description the method stays null.
Binding WheelBinding(GameObject& wheel, const char* operation) {
  Binding b;
  b.target.Set(&wheel);
  b.component = "SteeringWheel";
  b.operation = operation;
  b.type = TypeDescOf(typeid(SteeringWheel));
  b.method = b.type ? b.type->FindMethod(operation) : nullptr;
  return b;
}
}  // namespace

void SteeringWheel::Start() {
  Image* image = UI_Element.Get();
  if (!image) return;
  rectT.Set(image->gameObject().GetComponent<RectTransform>());
  EventTrigger* trigger = image->gameObject().GetComponent<EventTrigger>();
  if (!trigger) trigger = &image->gameObject().AddComponent<EventTrigger>();
  trigger->onPointerDown.push_back(WheelBinding(gameObject(), "PressEvent"));
  trigger->onDrag.push_back(WheelBinding(gameObject(), "DragEvent"));
  trigger->onPointerUp.push_back(WheelBinding(gameObject(), "ReleaseEvent"));
  rectT.With([this](RectTransform& r) {
    const Rect rect = r.screenRect();
    centerPoint = {rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f};
  });
}

// Takes the arc cosine of the dot product with straight up, so left and right give the same angle:
// a point directly to either side gives 90. The clamp keeps rounding from pushing the cosine past
// 1, where acos returns NaN.
float SteeringWheel::AngleFromUp(Vector2 point) const {
  const Vector2 v = (point - centerPoint).normalized();
  if (v.magnitude() == 0) return 0;
  const float cosine = Mathf::Clamp(Vector2::Dot(Vector2{0, 1}, v), -1.0f, 1.0f);
  return std::acos(cosine) * Mathf::Rad2Deg;
}

void SteeringWheel::PressEvent(PointerEventData data) {
  wheelBeingHeld = true;
  wheelPrevAngle = AngleFromUp(data.position);
}

void SteeringWheel::DragEvent(PointerEventData data) {
  const float a = AngleFromUp(data.position);
  if (Vector2::Distance(data.position, centerPoint) > kDeadZone) {
    float d = a - wheelPrevAngle;
    // Clockwise movement raises the unsigned angle on the right half but lowers it on the left.
    // Going from 100 to 90 on the left gives d = -10, flipped to +10, a clockwise turn.
    if (data.position.x <= centerPoint.x) d = -d;
    wheelAngle += d;
  }
  wheelAngle = Mathf::Clamp(wheelAngle, -maximumSteeringAngle, maximumSteeringAngle);
  // Updated inside the dead zone too, so a finger leaving it does not add the whole angle it swept
  // there.
  wheelPrevAngle = a;
}

void SteeringWheel::ReleaseEvent(PointerEventData data) {
  // Applies the last stretch of movement before the wheel starts to turn back.
  DragEvent(data);
  wheelBeingHeld = false;
}

void SteeringWheel::Update() {
  if (!wheelBeingHeld && !Mathf::Approximately(wheelAngle, 0)) {
    const float step = wheelReleasedSpeed * Time::deltaTime();
    // A step longer than the remaining angle would overshoot and swing around 0. At 200 deg/s and
    // a 0.02 s frame the step is 4: an angle of 10 becomes 6, and 3 becomes 0.
    if (std::fabs(step) > std::fabs(wheelAngle)) {
      wheelAngle = 0;
    } else {
      wheelAngle -= Mathf::Sign(wheelAngle) * step;
    }
  }
  UI_Element.With([this](Image& image) {
    image.transform().localRotation = Quaternion::Euler(0, 0, -wheelAngle);
  });
  if (GameObject* target = InputController.Peek()) {
    target->SendMessage("SetSteerInput", wheelAngle / maximumSteeringAngle);
  }
}

void SteeringWheel::Describe(TypeInfo<SteeringWheel>& t) {
  t.field("UI_Element", &SteeringWheel::UI_Element)
      .field("maximumSteeringAngle", &SteeringWheel::maximumSteeringAngle, Limits::Unit("deg"))
      .field("wheelReleasedSpeed", &SteeringWheel::wheelReleasedSpeed, Limits::Unit("deg/s"))
      .field("wheelAngle", &SteeringWheel::wheelAngle, Limits::Unit("deg"))
      .field("InputController", &SteeringWheel::InputController)
      .method("PressEvent", &SteeringWheel::PressEvent)
      .method("DragEvent", &SteeringWheel::DragEvent)
      .method("ReleaseEvent", &SteeringWheel::ReleaseEvent);
}

}  // namespace busline
