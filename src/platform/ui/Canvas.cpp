/*
 * Computes the canvas scale and registers the sorting order by name.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>

#include "platform/core/TypeInfo.h"

namespace busline {

float Canvas::ScaleFactor(Vector2 screenSize) {
  // The smaller ratio keeps the whole reference area on screen: 2400x1080 gives min(1.25, 1) = 1.
  return std::min(screenSize.x / kReferenceSize.x, screenSize.y / kReferenceSize.y);
}

void Canvas::Describe(TypeInfo<Canvas>& t) {
  t.field("sortingOrder", &Canvas::sortingOrder);
}

}  // namespace busline
