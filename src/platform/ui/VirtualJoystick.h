#pragma once

#include "platform/core/Component.h"
#include "platform/core/Input.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector2.h"

namespace busline {

class RectTransform;
template <class T>
class TypeInfo;

// An on-screen stick: a base (its own object, with an Image that takes touches) and an optional
// knob that follows the finger. While a pointer that went down on it is held, the axes are the
// pointer's offset from the centre of the base's rect divided by handleRange (kept within the
// unit circle); below deadZone they read 0 and 0; released, they are 0 and 0 again.
//
// It takes its touches through UISystem routing like any control, so scripts and tests drag it
// as a player would: at Awake it adds its three handlers (OnPointerDown, OnDrag, OnPointerUp) to
// the EventTrigger on its object, adding an EventTrigger when there is none; a scene binds
// nothing for it. Only the pointer that went down on it moves it; others are ignored until it is
// released. Disabling it, or deactivating its object, lets go.
//
// Scene values: handleRange above 0 and deadZone 0 .. 1, or the scene does not load.
class VirtualJoystick : public Behaviour {
 public:
  float handleRange = 100;    // reference pixels from the centre to full deflection; > 0
  float deadZone = 0;         // share of handleRange below which the axes read 0; 0 .. 1
  Ref<RectTransform> handle;  // the knob, moved from where the scene put it by the offset (kept
                              // within handleRange); null: none

  // -1 (left, down) .. 1 (right, up); 0 while not held.
  float Horizontal() const { return axes_.x; }
  float Vertical() const { return axes_.y; }
  Vector2 Direction() const { return axes_; }
  bool held() const { return pointer_ >= 0; }

  void Awake() override;
  void OnDisable() override;

  // The pointer handlers it installs; screen pixels, as UISystem sends them.
  void OnPointerDown(PointerEventData data);
  void OnDrag(PointerEventData data);
  void OnPointerUp(PointerEventData data);

  static void Describe(TypeInfo<VirtualJoystick>& t);

 private:
  void Follow(Vector2 screenPoint);
  void Release();
  void MoveHandle(Vector2 offset);  // reference pixels from the rest position

  Vector2 axes_;
  Vector2 handleRest_;  // the knob's anchoredPosition as the scene put it
  int pointer_ = -1;    // the pointer that holds it; -1: none
};

}  // namespace busline
