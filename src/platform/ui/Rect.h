#pragma once

#include "platform/math/Vector2.h"

namespace busline {

// An axis-aligned rectangle in screen pixels, y up, origin bottom-left.
struct Rect {
  float x = 0;       // left edge, pixels
  float y = 0;       // bottom edge, pixels
  float width = 0;   // pixels; zero or negative makes the rect empty
  float height = 0;  // pixels; zero or negative makes the rect empty

  // Left and bottom edges are inside, right and top edges outside, so neighbours share no point.
  // An empty rect contains nothing.
  constexpr bool Contains(Vector2 p) const {
    return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height;
  }
  constexpr Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  constexpr bool empty() const { return !(width > 0 && height > 0); }
  constexpr bool operator==(const Rect&) const = default;
};

}  // namespace busline
