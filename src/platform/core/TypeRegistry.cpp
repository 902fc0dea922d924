/*
 * Stores the type descriptions and answers lookups by name, by C++ type and along base links. The
 * registry owns each description, and both maps hold plain pointers to it. Misuse found while
 * registering ends the process through EngineFatal, whereas a failed lookup returns null and a
 * failed argument conversion returns false.
 */
#include "platform/core/TypeRegistry.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/core/Component.h"

namespace busline {

void EngineFatal(std::string_view message) {
  // A string_view need not end in a zero byte, so the length is passed to the format explicitly.
  std::fprintf(stderr, "busline: engine misuse: %.*s\n", static_cast<int>(message.size()),
               message.data());
  std::abort();
}

const char* ArgKindName(ArgKind kind) {
  switch (kind) {
    case ArgKind::None:
      return "none";
    case ArgKind::Bool:
      return "bool";
    case ArgKind::Int:
      return "int";
    case ArgKind::Float:
      return "float";
    case ArgKind::String:
      return "string";
    case ArgKind::Pointer:
      return "pointer data";
    case ArgKind::Object:
      return "object";
  }
  return "?";
}

// Fits a Value to the type an operation's wrapper expects. Numbers convert between int and float,
// but bools and strings convert to nothing else.
bool ConvertArgument(const Value& in, ArgKind kind, Value& out) {
  switch (kind) {
    case ArgKind::None:
      out = {};
      return std::holds_alternative<std::monostate>(in);
    case ArgKind::Bool:
      if (const bool* b = std::get_if<bool>(&in)) {
        out = *b;
        return true;
      }
      return false;
    case ArgKind::Int:
      if (const int* i = std::get_if<int>(&in)) {
        out = *i;
        return true;
      }
      // Only whole floats become ints: 3.0 gives 3, while 3.5 is refused rather than rounded.
      if (const float* f = std::get_if<float>(&in); f && std::floor(*f) == *f) {
        out = static_cast<int>(*f);
        return true;
      }
      return false;
    case ArgKind::Float:
      if (const float* f = std::get_if<float>(&in)) {
        out = *f;
        return true;
      }
      if (const int* i = std::get_if<int>(&in)) {
        out = static_cast<float>(*i);
        return true;
      }
      return false;
    case ArgKind::String:
      if (std::holds_alternative<std::string>(in)) {
        out = in;
        return true;
      }
      return false;
    case ArgKind::Pointer:
      if (std::holds_alternative<PointerEventData>(in) ||
          std::holds_alternative<std::monostate>(in)) {
        // A missing argument becomes default pointer data, so such an operation can be called
        // without a pointer event.
        out = std::get_if<PointerEventData>(&in) ? in : Value(PointerEventData{});
        return true;
      }
      return false;
    case ArgKind::Object:
      // Only the kind is tested, so a null object pointer passes through.
      if (std::holds_alternative<GameObject*>(in)) {
        out = in;
        return true;
      }
      return false;
  }
  return false;
}

// The search starts at the most derived type, so a field there hides a base field of the same
// name.
const FieldInfo* TypeDesc::FindField(std::string_view field) const {
  for (const TypeDesc* t = this; t; t = t->base) {
    for (const FieldInfo& f : t->fields) {
      if (f.name == field) return &f;
    }
  }
  return nullptr;
}

const MethodInfo* TypeDesc::FindMethod(std::string_view op) const {
  for (const TypeDesc* t = this; t; t = t->base) {
    for (const MethodInfo& m : t->methods) {
      if (m.name == op) return &m;
    }
  }
  return nullptr;
}

bool TypeDesc::IsA(const TypeDesc& other) const {
  for (const TypeDesc* t = this; t; t = t->base) {
    if (t == &other) return true;
  }
  return false;
}

TypeRegistry::TypeRegistry() = default;
TypeRegistry::~TypeRegistry() = default;

const TypeDesc* TypeRegistry::Find(std::string_view name) const {
  auto it = byName_.find(std::string(name));
  return it == byName_.end() ? nullptr : it->second;
}

const TypeDesc* TypeRegistry::Find(std::type_index type) const {
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : it->second;
}

TypeDesc& TypeRegistry::Add(std::unique_ptr<TypeDesc> desc) {
  // The check must come before the map is written, or the earlier type's entry would be
  // overwritten.
  if (byName_.count(desc->name)) EngineFatal("type registered twice: " + desc->name);
  TypeDesc* raw = desc.get();
  byName_[raw->name] = raw;
  // A cppType of void marks a description with no C++ type; it can be found by name only.
  if (raw->cppType != std::type_index(typeid(void))) byType_[raw->cppType] = raw;
  // Moving the unique_ptr does not move the description, so `raw` and the pointers in the maps
  // stay valid.
  types_.push_back(std::move(desc));
  return *raw;
}

// Both loops are needed because lookups include bases: the first catches a new field against an
// inherited operation, the second a new operation against an inherited field.
void TypeRegistry::Validate(const TypeDesc& desc) {
  for (const FieldInfo& f : desc.fields) {
    if (desc.FindMethod(f.name)) {
      EngineFatal(desc.name + ": field and operation share the name " + f.name);
    }
  }
  for (const MethodInfo& m : desc.methods) {
    if (desc.FindField(m.name)) {
      EngineFatal(desc.name + ": field and operation share the name " + m.name);
    }
  }
}

}  // namespace busline
