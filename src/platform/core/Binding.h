#pragma once

#include <string>

#include "platform/core/Ref.h"
#include "platform/core/Value.h"

namespace busline {

struct MethodInfo;
struct TypeDesc;

// A control binding set in a scene: {target, component, operation, argument}. The argument is
// converted to the operation's parameter type when the scene loads; the built-in
// `GameObject.SetActive(bool)` needs no component.
struct Binding {
  Ref<GameObject> target;              // the object whose component is called
  std::string component;               // registered type name, or "GameObject"
  std::string operation;               // an operation of that type
  Value argument;                      // none, or the argument already converted
  const TypeDesc* type = nullptr;      // resolved at load; null for "GameObject"
  const MethodInfo* method = nullptr;  // resolved at load; null for "GameObject"

  // Calls the operation on the target's first component of that type. An operation without a
  // bound argument that takes one (a pointer handler) receives `eventArgument`.
  void Invoke(const Value& eventArgument = {}) const;
  // "PauseMenuScript.ResumeButtonClicked(2)", for messages and scripts.
  std::string Describe() const;
};

}  // namespace busline
