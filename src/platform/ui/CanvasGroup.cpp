#include "platform/ui/CanvasGroup.h"

#include "platform/core/TypeInfo.h"

namespace busline {

void CanvasGroup::Describe(TypeInfo<CanvasGroup>& t) {
  t.field("alpha", &CanvasGroup::alpha, "0..1, clamped")
      .field("interactable", &CanvasGroup::interactable)
      .field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
}

}  // namespace busline
