/*
 * Registers the glow's brightness, which may not be negative, and its colour.
 */
#include "platform/render/LensFlare.h"

#include "platform/core/TypeInfo.h"

namespace busline {

void LensFlare::Describe(TypeInfo<LensFlare>& t) {
  t.field("brightness", &LensFlare::brightness, Limits::AtLeast(0))
      .field("color", &LensFlare::color);
}

}  // namespace busline
