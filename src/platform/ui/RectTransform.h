#pragma once

#include "platform/core/Component.h"
#include "platform/math/Vector2.h"
#include "platform/ui/Rect.h"

namespace busline {

template <class T>
class TypeInfo;

// Where a UI element sits in its parent's rect, in reference pixels (a 1920x1080 screen) that the
// Canvas scales to the real screen.
//
// Per axis: the anchors mark a span of the parent rect (anchorMin..anchorMax as fractions); the
// element is that span plus sizeDelta wide, so equal anchors give a fixed size and stretched
// anchors a margin. Its pivot sits at the point of the span at the pivot fraction, moved by
// anchoredPosition.
// The parent rect is that of the nearest ancestor: a Canvas fills the screen, an object without a
// RectTransform fills its own parent's rect. The object's Transform plays no part in UI layout.
class RectTransform : public Component {
 public:
  Vector2 anchorMin{0.5f, 0.5f};  // fractions of the parent rect, usually 0..1; default centre
  Vector2 anchorMax{0.5f, 0.5f};  // fractions of the parent rect, usually 0..1; default centre
  Vector2 pivot{0.5f, 0.5f};      // fractions of the own rect; the point anchoredPosition places
  Vector2 anchoredPosition;       // reference pixels from the anchors' point to the pivot; 0
  Vector2 sizeDelta;              // reference pixels added to the anchor span; default (0, 0)

  // The rect in screen pixels (y up, origin bottom-left) through the parents up to the Canvas,
  // at the screen size of the engine's UISystem (1920x1080 without one). Empty (all zero) when no
  // Canvas is above; UISystem::ScreenRectOf tells that case apart.
  Rect screenRect() const;
  // This element's rect inside a parent rect (screen pixels) at a canvas scale factor.
  Rect LayoutIn(const Rect& parent, float scale) const;

  static void Describe(TypeInfo<RectTransform>& t);
};

}  // namespace busline
