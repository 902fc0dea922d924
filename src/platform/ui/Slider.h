#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/RectTransform.h"

namespace busline {

template <class T>
class TypeInfo;

// A value between two bounds, shown by an optional fill. Display only: the pointer does not move
// it; code and bindings set it through SetValue.
//
// The fill follows every SetValue, and shows the scene's value from Awake on: when the fillRect's
// object has an Image with a fillMethod other than None, its fillAmount becomes the normalised
// value; otherwise the fillRect's anchorMin.x becomes 0 and its anchorMax.x the normalised value,
// so the bar grows rightwards over its parent.
class Slider : public Behaviour {
 public:
  float minValue = 0;           // value at the empty end; default 0. May exceed maxValue: the
                                // bar then runs backwards
  float maxValue = 1;           // value at the full end; default 1
  bool wholeNumbers = false;    // value is rounded to the nearest integer
  Ref<RectTransform> fillRect;  // the fill that shows the value; null for none

  // Always within minValue..maxValue (rounded when wholeNumbers), even after the bounds change.
  float value() const;
  // value() as 0..1 from minValue to maxValue; 0 when the bounds are equal.
  float normalizedValue() const;
  // Clamps to the bounds (NaN counts as minValue), rounds when wholeNumbers, updates the fill.
  void SetValue(float value);

  // Brings a scene value into range and shows it.
  void Awake() override;

  static void Describe(TypeInfo<Slider>& t);

 private:
  float Constrain(float v) const;
  void UpdateFill() const;

  float value_ = 0;  // as set; read through value(), which constrains it
};

}  // namespace busline
