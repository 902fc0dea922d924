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
// The keys and a gamepad hold it through `externalAxes`: while no pointer holds the joystick its
// axes are those (kept within the unit circle, 0 below the dead zone) and the knob shows them in
// LateUpdate, so whatever reads the joystick sees them as a drag.
//
// Scene values: handleRange above 0 and deadZone 0 .. 1, or the scene does not load.
class VirtualJoystick : public Behaviour {
 public:
  float handleRange = 100;    // reference pixels from the centre to full deflection; > 0
  float deadZone = 0;         // share of handleRange below which the axes read 0; 0 .. 1
  Ref<RectTransform> handle;  // the knob, moved from where the scene put it by the offset (kept
                              // within handleRange); null: none

  // Run-wide: the stick as the keys or a gamepad hold it, x right and y up, each -1 .. 1. The
  // window's input writes it before every frame; 0 and 0 when nobody does.
  static inline Vector2 externalAxes;

  // -1 (left, down) .. 1 (right, up); while not held, from externalAxes (0 when idle); 0 while
  // switched off.
  float Horizontal() const { return Direction().x; }
  float Vertical() const { return Direction().y; }
  Vector2 Direction() const;
  bool held() const { return pointer_ >= 0; }

  void Awake() override;
  // While not held, puts the knob where externalAxes point.
  void LateUpdate() override;
  void OnDisable() override;

  // The pointer handlers it installs; screen pixels, as UISystem sends them.
  void OnPointerDown(PointerEventData data);
  void OnDrag(PointerEventData data);
  void OnPointerUp(PointerEventData data);

  static void Describe(TypeInfo<VirtualJoystick>& t);

 private:
  void Follow(Vector2 screenPoint);
  Vector2 ExternalOffset() const;  // externalAxes within the unit circle
  void Release();
  void MoveHandle(Vector2 offset);  // reference pixels from the rest position

  Vector2 axes_;
  Vector2 handleRest_;  // the knob's anchoredPosition as the scene put it
  int pointer_ = -1;    // the pointer that holds it; -1: none
};

}  // namespace busline
