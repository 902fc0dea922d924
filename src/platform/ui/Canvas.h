#pragma once

#include "platform/core/Component.h"
#include "platform/math/Vector2.h"

namespace busline {

template <class T>
class TypeInfo;

// The root of a UI tree. Its rect is the whole screen, whatever a RectTransform on it says, and
// the reference pixels of everything below it are scaled by ScaleFactor(screen).
//
// Order among canvases, for drawing and for touches (later is on top): by sortingOrder; at equal
// order the active scene's canvases come first and the run-wide scene's after them (an overlay
// kept across loads, such as an ad's, lies on top); then file order, depth-first. A Canvas below
// another Canvas fills the screen too but belongs to the outer tree: it is drawn in its place
// there and its sortingOrder is not used.
class Canvas : public Component {
 public:
  static constexpr Vector2 kReferenceSize{1920, 1080};  // the reference screen, pixels

  int sortingOrder = 0;  // any int; higher draws later and takes touches first; default 0

  // min(screen.x / 1920, screen.y / 1080): screen pixels per reference pixel.
  static float ScaleFactor(Vector2 screenSize);

  static void Describe(TypeInfo<Canvas>& t);
};

}  // namespace busline
