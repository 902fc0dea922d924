#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Binding.h"
#include "platform/core/Component.h"
#include "platform/core/Input.h"

namespace busline {

template <class T>
class TypeInfo;

enum class PointerEvent : uint8_t { Down, Drag, Up };

// Pointer handlers bound in the scene. Every binding without an argument of its own receives the
// PointerEventData (screen pixels, y up). An EventTrigger handles all three events for its
// subtree, even those whose list is empty. CanvasGroup.interactable does not affect it.
class EventTrigger : public Behaviour {
 public:
  std::vector<Binding> onPointerDown;  // a pointer went down on it or a descendant taking touches
  std::vector<Binding> onDrag;         // that pointer moved while held; once a frame it moved
  std::vector<Binding> onPointerUp;    // that pointer was released, wherever it is now

  // Runs the event's bindings in order, on a copy, when active and enabled.
  void Send(PointerEvent event, const PointerEventData& data);

  static void Describe(TypeInfo<EventTrigger>& t);
};

}  // namespace busline
