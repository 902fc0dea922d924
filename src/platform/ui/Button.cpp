/*
 * Decides whether a click counts and runs the bindings of one that does; a refused click runs none
 * and returns false.
 */
#include "platform/ui/Button.h"

#include "platform/core/TypeInfo.h"
#include "platform/ui/UILayout_internal.h"

namespace busline {

bool Button::IsInteractable() const {
  // The button's own flag is tested first, so the groups are consulted only when it is on.
  return interactable && ui_internal::GroupsOf(gameObject(), true).interactable;
}

bool Button::Click() {
  if (!isActiveAndEnabled() || !IsInteractable()) return false;
  const std::vector<Binding> bindings = onClick;
  for (const Binding& b : bindings)
    b.Invoke();
  return true;
}

void Button::Describe(TypeInfo<Button>& t) {
  t.field("interactable", &Button::interactable).field("onClick", &Button::onClick);
}

}  // namespace busline
