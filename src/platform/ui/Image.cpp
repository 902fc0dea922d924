/*
 * Keeps the shown fraction within range and registers the image's fields and setters by name.
 */
#include "platform/ui/Image.h"

#include "platform/core/TypeInfo.h"
#include "platform/math/Mathf.h"

namespace busline {

void Image::SetFillAmount(float amount) {
  // NaN is caught before the clamp, whose comparisons cannot order it. 1.5 becomes 1 and -0.2
  // becomes 0.
  fillAmount_ = amount == amount ? Mathf::Clamp01(amount) : 0.0f;  // NaN != NaN
}

void Image::Describe(TypeInfo<Image>& t) {
  t.field("sprite", &Image::sprite)
      .field("color", &Image::color)
      .field("fillMethod", &Image::fillMethod)
      .field("raycastTarget", &Image::raycastTarget)
      .field("preserveAspect", &Image::preserveAspect)
      .field("fillAmount", &Image::fillAmount_, Limits::Between(0, 1))
      .method("SetFillAmount", &Image::SetFillAmount)
      .method("SetSprite", &Image::SetSprite);
}

}  // namespace busline
