#include "platform/render/LensFlare.h"

#include "platform/core/TypeInfo.h"

namespace busline {

void LensFlare::Describe(TypeInfo<LensFlare>& t) {
  t.field("brightness", &LensFlare::brightness, "0 and up; default 1")
      .field("color", &LensFlare::color);
}

}  // namespace busline
