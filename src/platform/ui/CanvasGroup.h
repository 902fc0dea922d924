#pragma once

#include "platform/core/Component.h"

namespace busline {

template <class T>
class TypeInfo;

// Opacity and touch switches for an object and everything below it. Groups nest: alphas
// multiply, the switches must all be on. A disabled CanvasGroup has no effect.
class CanvasGroup : public Behaviour {
 public:
  float alpha = 1;             // opacity 0..1 (a scene value outside is refused); default 1.
                               // At 0 the subtree is not drawn and not visible, but it still
                               // takes touches.
  bool interactable = true;    // false: Buttons below still take touches but do not click
  bool blocksRaycasts = true;  // false: nothing below takes touches; they reach what lies behind

  static void Describe(TypeInfo<CanvasGroup>& t);
};

}  // namespace busline
