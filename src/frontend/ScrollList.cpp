/*
 * Turns drag movement into a bounded shift of the content row.
 */
#include "frontend/ScrollList.h"

#include <algorithm>

#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"

namespace busline {

void ScrollList::Scroll(PointerEventData drag) {
  const float scale = Canvas::ScaleFactor(UISystem::CurrentScreenSize());
  // Written as a negation so that NaN is rejected along with zero and negatives before the
  // division.
  if (!(scale > 0)) return;
  content.With([&](RectTransform& row) {
    const float x = row.anchoredPosition.x + drag.delta.x / scale;
    // std::clamp needs its low bound first, so swapped minX and maxX are put in order here.
    row.anchoredPosition.x = std::clamp(x, std::min(minX, maxX), std::max(minX, maxX));
  });
}

void ScrollList::Describe(TypeInfo<ScrollList>& t) {
  t.field("content", &ScrollList::content)
      .field("minX", &ScrollList::minX, Limits::Unit("px"))
      .field("maxX", &ScrollList::maxX, Limits::Unit("px"))
      .method("Scroll", &ScrollList::Scroll);
}

}  // namespace busline
