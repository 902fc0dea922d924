/*
 * Registers the label's fields by name, with the font size limited to at least 1 and labelled in
 * pixels.
 */
#include "platform/ui/Text.h"

#include "platform/core/TypeInfo.h"

namespace busline {

void Text::Describe(TypeInfo<Text>& t) {
  t.field("text", &Text::text)
      .field("fontSize", &Text::fontSize, Limits::AtLeast(1, "px"))
      .field("color", &Text::color)
      .field("alignment", &Text::alignment)
      .field("raycastTarget", &Text::raycastTarget);
}

}  // namespace busline
