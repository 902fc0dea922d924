/*
 * Turns anchors, pivot, offset and size into a screen rectangle. LayoutIn resolves one element
 * against a given parent rect, while screenRect asks the shared layout code for the result at the
 * current screen size.
 */
#include "platform/ui/RectTransform.h"

#include "platform/core/TypeInfo.h"
#include "platform/ui/UILayout_internal.h"
#include "platform/ui/UISystem.h"

namespace busline {

Rect RectTransform::screenRect() const {
  return ui_internal::LayoutOf(gameObject(), UISystem::CurrentScreenSize()).value_or(Rect{});
}

Rect RectTransform::LayoutIn(const Rect& parent, float scale) const {
  const Vector2 origin{parent.x, parent.y};
  const Vector2 parentSize{parent.width, parent.height};
  const Vector2 lo = origin + Vector2::Scale(parentSize, anchorMin);
  const Vector2 span = Vector2::Scale(parentSize, anchorMax - anchorMin);
  // Only sizeDelta and anchoredPosition are scaled; the span comes from the parent rect and is
  // already in screen pixels.
  const Vector2 size = span + sizeDelta * scale;
  const Vector2 pivotAt = lo + Vector2::Scale(span, pivot) + anchoredPosition * scale;
  // With a parent 1920 wide at x 0, anchors 0 to 1, pivot 0.5, sizeDelta.x -100 and scale 1, the
  // width is 1820, the pivot lands at 960 and the left edge at 50.
  const Vector2 corner = pivotAt - Vector2::Scale(size, pivot);
  return {corner.x, corner.y, size.x, size.y};
}

void RectTransform::Describe(TypeInfo<RectTransform>& t) {
  t.field("anchorMin", &RectTransform::anchorMin)
      .field("anchorMax", &RectTransform::anchorMax)
      .field("pivot", &RectTransform::pivot)
      .field("anchoredPosition", &RectTransform::anchoredPosition, Limits::Unit("px"))
      .field("sizeDelta", &RectTransform::sizeDelta, Limits::Unit("px"));
}

}  // namespace busline
