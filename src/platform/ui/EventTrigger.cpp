/*
 * Delivers a pointer event to the bindings listed for it, and registers those lists by name.
 */
#include "platform/ui/EventTrigger.h"

#include "platform/core/TypeInfo.h"

namespace busline {

void EventTrigger::Send(PointerEvent event, const PointerEventData& data) {
  if (!isActiveAndEnabled()) return;
  // Anything other than Down or Drag selects onPointerUp.
  const std::vector<Binding>& list = event == PointerEvent::Down   ? onPointerDown
                                     : event == PointerEvent::Drag ? onDrag
                                                                   : onPointerUp;
  // Iterating a copy keeps the loop valid if a binding edits the list it was called from.
  const std::vector<Binding> bindings = list;
  const Value argument = data;
  for (const Binding& b : bindings)
    b.Invoke(argument);
}

void EventTrigger::Describe(TypeInfo<EventTrigger>& t) {
  t.field("onPointerDown", &EventTrigger::onPointerDown)
      .field("onDrag", &EventTrigger::onDrag)
      .field("onPointerUp", &EventTrigger::onPointerUp);
}

}  // namespace busline
