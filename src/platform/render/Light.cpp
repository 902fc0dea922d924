#include "platform/render/Light.h"

#include "platform/core/TypeInfo.h"

namespace busline {

void Light::Describe(TypeInfo<Light>& t) {
  t.field("lightType", &Light::lightType, "Directional or Point")
      .field("color", &Light::color)
      .field("intensity", &Light::intensity, "0 and up; default 1")
      .field("range", &Light::range, "metres, above 0; default 10");
}

}  // namespace busline
