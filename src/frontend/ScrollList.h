#pragma once

#include "platform/core/Engine.h"
#include "platform/core/TypeInfo.h"

namespace busline {

class RectTransform;

// A horizontal list that follows a drag: an EventTrigger's onDrag on the list's viewport is
// bound to Scroll, which moves the content sideways within its bounds. The UI toolkit has no
// scroll view of its own; the level list of the environment variant uses this one.
class ScrollList : public Behaviour {
 public:
  Ref<RectTransform> content;  // the row of items that moves; its anchoredPosition.x is kept
                               // within minX..maxX
  float minX = 0;              // reference pixels: anchoredPosition.x with the row's end in view
  float maxX = 0;              // reference pixels: anchoredPosition.x with its start in view

  // Moves the content by the drag's horizontal movement (screen pixels, converted to reference
  // pixels by the canvas scale), then clamps it to minX..maxX.
  void Scroll(PointerEventData drag);

  static void Describe(TypeInfo<ScrollList>& t);
};

}  // namespace busline
