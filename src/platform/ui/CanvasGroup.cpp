/*
 * Registers the group's opacity and switches by name; only alpha carries a limit, 0 to 1.
 */
#include "platform/ui/CanvasGroup.h"

#include "platform/core/TypeInfo.h"

namespace busline {

void CanvasGroup::Describe(TypeInfo<CanvasGroup>& t) {
  t.field("alpha", &CanvasGroup::alpha, Limits::Between(0, 1))
      .field("interactable", &CanvasGroup::interactable)
      .field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
}

}  // namespace busline
