/*
 * Turns pointer events into a direction and moves a knob to match. Awake hooks the three handlers
 * to the object's EventTrigger, and from then on pointer_ decides the source: while it is set,
 * Follow writes axes_; otherwise Direction and LateUpdate use externalAxes. Release clears the
 * hold, both on pointer up and on disable.
 */
#include "platform/ui/VirtualJoystick.h"

#include <optional>

#include "platform/core/Engine.h"
#include "platform/core/TypeInfo.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UILayout_internal.h"
#include "platform/ui/UISystem.h"

namespace busline {

namespace {
// One of the joystick's handlers as a binding, as a scene would write it.
Binding HandlerBinding(GameObject& object, const TypeDesc& type, const char* operation) {
  Binding b;
  b.target.Set(&object);
  b.component = type.name;
  b.operation = operation;
  b.type = &type;
  b.method = type.FindMethod(operation);
  return b;
}
}  // namespace

void VirtualJoystick::Awake() {
  // Taken before any move of the knob, since MoveHandle adds its offset to this rest position and
  // not to the current one, which would drift.
  if (const RectTransform* knob = handle.Peek()) handleRest_ = knob->anchoredPosition;
  // Its registered type (a game's derived one included) is what the bindings look up.
  const TypeDesc* own = type();
  if (!own) own = Engine::Get().registry().Find(std::type_index(typeid(VirtualJoystick)));
  if (!own) {
    Log::Write(gameObject().path() + ": VirtualJoystick is not registered; it takes no touches");
    return;
  }
  EventTrigger* trigger = gameObject().GetComponent<EventTrigger>();
  if (!trigger) trigger = &gameObject().AddComponent<EventTrigger>();
  GameObject& o = gameObject();
  trigger->onPointerDown.push_back(HandlerBinding(o, *own, "OnPointerDown"));
  trigger->onDrag.push_back(HandlerBinding(o, *own, "OnDrag"));
  trigger->onPointerUp.push_back(HandlerBinding(o, *own, "OnPointerUp"));
}

Vector2 VirtualJoystick::Direction() const {
  // A finger wins over the external axes. When switched off, axes_ is zero because OnDisable
  // released the hold.
  if (held() || !isActiveAndEnabled()) return axes_;
  const Vector2 offset = ExternalOffset();
  return offset.magnitude() < deadZone ? Vector2::zero() : offset;
}

Vector2 VirtualJoystick::ExternalOffset() const {
  const Vector2 offset = externalAxes;
  // Shortens (1, 1) to about (0.71, 0.71) but leaves (0.5, 0) alone, so a half tilt stays half.
  return offset.magnitude() > 1 ? offset.normalized() : offset;
}

void VirtualJoystick::LateUpdate() {
  if (!held()) MoveHandle(ExternalOffset() * handleRange);
}

void VirtualJoystick::OnDisable() {
  Release();
}

void VirtualJoystick::OnPointerDown(PointerEventData data) {
  if (!isActiveAndEnabled() || held()) return;
  pointer_ = data.pointerId;
  Follow(data.position);
}

void VirtualJoystick::OnDrag(PointerEventData data) {
  if (!isActiveAndEnabled() || data.pointerId != pointer_) return;
  Follow(data.position);
}

void VirtualJoystick::OnPointerUp(PointerEventData data) {
  if (data.pointerId == pointer_) Release();
}

void VirtualJoystick::Follow(Vector2 screenPoint) {
  const Vector2 screen = UISystem::CurrentScreenSize();
  const std::optional<Rect> base = ui_internal::LayoutOf(gameObject(), screen);
  const float radius = handleRange * Canvas::ScaleFactor(screen);  // screen pixels
  // Guards the division below; written as a negation, it turns away NaN too.
  if (!base || !(radius > 0)) return;
  // With handleRange 100 and scale 0.5 the radius is 50 pixels: a finger 30 to the right gives
  // 0.6, one 80 to the right gives 1.6, cut to 1.
  Vector2 offset = (screenPoint - base->center()) / radius;
  if (offset.magnitude() > 1) offset = offset.normalized();
  axes_ = offset.magnitude() < deadZone ? Vector2::zero() : offset;
  // Uses the offset from before the dead zone, so the knob follows small movements while the axes
  // still read 0.
  MoveHandle(offset * handleRange);
}

void VirtualJoystick::Release() {
  pointer_ = -1;
  axes_ = Vector2::zero();
  MoveHandle(Vector2::zero());
}

void VirtualJoystick::MoveHandle(Vector2 offset) {
  if (RectTransform* knob = handle.Peek()) knob->anchoredPosition = handleRest_ + offset;
}

void VirtualJoystick::Describe(TypeInfo<VirtualJoystick>& t) {
  t.field("handleRange", &VirtualJoystick::handleRange, Limits::Above(0, "px"))
      .field("deadZone", &VirtualJoystick::deadZone, Limits::Between(0, 1))
      .field("handle", &VirtualJoystick::handle)
      .method("OnPointerDown", &VirtualJoystick::OnPointerDown)
      .method("OnDrag", &VirtualJoystick::OnDrag)
      .method("OnPointerUp", &VirtualJoystick::OnPointerUp);
}

}  // namespace busline
