#include "platform/ui/Text.h"

#include "platform/core/TypeInfo.h"

namespace busline {

void Text::Describe(TypeInfo<Text>& t) {
  t.field("text", &Text::text)
      .field("fontSize", &Text::fontSize, "reference pixels, at least 1")
      .field("color", &Text::color)
      .field("alignment", &Text::alignment)
      .field("raycastTarget", &Text::raycastTarget);
}

}  // namespace busline
