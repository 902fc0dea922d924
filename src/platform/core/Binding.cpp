/*
 * Carries out a scene's control binding when its event fires, looking up the target object and
 * component afresh on each call, and words the binding for messages.
 */
#include "platform/core/Binding.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"

namespace busline {

void Binding::Invoke(const Value& eventArgument) const {
  GameObject* object = target.Get();
  if (!object) return;
  if (!type) {  // the built-in GameObject.SetActive(bool)
    if (const bool* b = std::get_if<bool>(&argument)) object->SetActive(*b);
    return;
  }
  Component* c = object->GetComponent(*type);
  if (!c) {
    Log::Write(object->path() + ": no " + type->name + " for the binding " + Describe());
    return;
  }
  // The bound argument wins over the event's: with 2 bound and 5 from the event, the method
  // receives 2.
  const bool bound = !std::holds_alternative<std::monostate>(argument);
  method->call(*c, bound ? argument : eventArgument);
}

std::string Binding::Describe() const {
  std::string s = component + "." + operation;
  if (!std::holds_alternative<std::monostate>(argument)) {
    s += "(" + ValueToString(argument) + ")";
  }
  return s;
}

}  // namespace busline
