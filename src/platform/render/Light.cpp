/*
 * Registers a light's authored settings; intensity may be 0, but range must be above it.
 */
#include "platform/render/Light.h"

#include "platform/core/TypeInfo.h"

namespace busline {

void Light::Describe(TypeInfo<Light>& t) {
  t.field("lightType", &Light::lightType)
      .field("color", &Light::color)
      .field("intensity", &Light::intensity, Limits::AtLeast(0))
      .field("range", &Light::range, Limits::Above(0, "m"));
}

}  // namespace busline
