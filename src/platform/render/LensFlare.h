#pragma once

#include "platform/core/Component.h"
#include "platform/math/Color.h"

namespace busline {

template <class T>
class TypeInfo;

// A glow drawn over the scene at its object's world position (a brake light, a police light),
// only while it is enabled and its object active in the hierarchy: switching `enabled` is how
// game code turns it on and off.
class LensFlare : public Behaviour {
 public:
  float brightness = 1;          // size and strength of the glow; 0 and up (below is an error)
  Color color = Color::white();  // RGBA 0..1; default white

  static void Describe(TypeInfo<LensFlare>& t);
};

}  // namespace busline
