#pragma once

#include <vector>

#include "platform/core/Binding.h"
#include "platform/core/Component.h"

namespace busline {

template <class T>
class TypeInfo;

// A control that runs its bindings when clicked. A click is a pointer going down on the button
// (or on a descendant that takes touches and has no nearer Button) and coming up again, the same
// pointer, while still over it; UISystem tells the rest of the rules.
class Button : public Behaviour {
 public:
  bool interactable = true;      // false: it still takes touches, but clicks do nothing
  std::vector<Binding> onClick;  // run in order on a click

  // Its own flag and every enabled CanvasGroup on it or above it say it may click.
  bool IsInteractable() const;
  // Runs onClick in order (on a copy, so a binding may change the list) when the button is active
  // and enabled and interactable; returns whether it ran. The UISystem calls it on a click.
  bool Click();

  static void Describe(TypeInfo<Button>& t);
};

}  // namespace busline
