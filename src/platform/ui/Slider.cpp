/*
 * Holds a number within two bounds and mirrors it onto a fill. SetValue, which Awake also uses,
 * stores the constrained value and then updates the fill. Reads constrain again, because the
 * bounds are public and may have changed since the store.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/TypeInfo.h"
#include "platform/math/Mathf.h"
#include "platform/ui/Image.h"

namespace busline {

float Slider::Constrain(float v) const {
  if (v != v) v = minValue;  // NaN
  if (wholeNumbers) v = std::round(v);
  // Clamping last keeps a rounded value inside the bounds: with a maximum of 2.5, 2.5 rounds to 3
  // and returns to 2.5. Sorting the bounds lets minValue exceed maxValue.
  return Mathf::Clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
}

float Slider::value() const {
  return Constrain(value_);
}

float Slider::normalizedValue() const {
  return Mathf::InverseLerp(minValue, maxValue, value());
}

void Slider::SetValue(float value) {
  value_ = Constrain(value);
  UpdateFill();
}

void Slider::Awake() {
  SetValue(value_);
}

void Slider::UpdateFill() const {
  RectTransform* fill = fillRect.Peek();
  if (!fill) return;
  const float t = normalizedValue();
  Image* image = fill->gameObject().GetComponent<Image>();
  if (image && image->fillMethod != FillMethod::None) {
    image->SetFillAmount(t);
    return;
  }
  // Only the horizontal anchors are written, so the pivot, sizeDelta and vertical anchors still
  // shape the bar.
  fill->anchorMin.x = 0;
  fill->anchorMax.x = t;
}

void Slider::Describe(TypeInfo<Slider>& t) {
  t.field("minValue", &Slider::minValue)
      .field("maxValue", &Slider::maxValue)
      .field("wholeNumbers", &Slider::wholeNumbers)
      .field("fillRect", &Slider::fillRect)
      .field("value", &Slider::value_)
      .method("SetValue", &Slider::SetValue);
}

}  // namespace busline
