#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/Limits.h"
#include "platform/core/Value.h"

namespace busline {

class Component;
class LoadContext;
struct Binding;

enum class FieldKind {
  Bool,
  Int,
  Float,
  String,
  Vector2,
  Vector3,
  Color,
  Enum,
  ObjectRef,
  TransformRef,
  ComponentRef,
  Bindings,
  Prefab
};

// One field a scene can set and a script can read. Arrays are fields of an element kind.
struct FieldInfo {
  std::string name;
  FieldKind kind = FieldKind::Int;  // of the element, for arrays
  bool isArray = false;
  bool isStatic = false;  // a run-wide static: the component argument is ignored
  Limits limits;          // unit, range or enum names: enforced at load, listed in docs
  // Sets the field from scene data; false with `error` ("expected a number, found "fast"").
  std::function<bool(Component*, const nlohmann::json&, LoadContext&, std::string& error)> load;
  // The value, or element `index` of an array (index < 0: the whole non-array value).
  std::function<Value(const Component*, int index)> read;
  // Array length; 0 for non-arrays.
  std::function<int(const Component*)> size;
  // The bindings of a bindings field (else null).
  std::function<const std::vector<Binding>*(const Component*)> bindings;
};

enum class ArgKind { None, Bool, Int, Float, String, Pointer, Object };
const char* ArgKindName(ArgKind kind);
// Converts an argument to a parameter kind: ints and floats into each other where exact.
bool ConvertArgument(const Value& in, ArgKind kind, Value& out);

// One operation callable by name (scheduled calls, messages, bindings, scripts).
struct MethodInfo {
  std::string name;
  ArgKind arg = ArgKind::None;
  std::function<void(Component&, const Value&)> call;  // the value is already of kind `arg`
};

// A registered type: a component type, or a holder of run-wide static fields only.
struct TypeDesc {
  std::string name;
  std::type_index cppType = typeid(void);
  const TypeDesc* base = nullptr;  // the registered base whose fields and operations come along
  std::function<std::unique_ptr<Component>()> create;  // null for static-only holders
  uint32_t hooks = 0;                                  // Hook bits of the type
  std::vector<FieldInfo> fields;                       // own fields, in declaration order
  std::vector<MethodInfo> methods;                     // own operations

  const FieldInfo* FindField(std::string_view field) const;  // own, then the base's
  const MethodInfo* FindMethod(std::string_view op) const;   // own, then the base's
  bool IsA(const TypeDesc& other) const;                     // this or a base is `other`
};

// Every type the scene files, bindings, messages and scripts can name. Filled once at start-up by
// each module's explicit registration function; read-only afterwards.
class TypeRegistry {
 public:
  TypeRegistry();
  ~TypeRegistry();
  TypeRegistry(const TypeRegistry&) = delete;
  TypeRegistry& operator=(const TypeRegistry&) = delete;

  // Registers T under `name` and runs `T::Describe(TypeInfo<T>&)` (in TypeInfo.h).
  template <class T>
  TypeDesc& Register(std::string name);

  const TypeDesc* Find(std::string_view name) const;
  const TypeDesc* Find(std::type_index type) const;
  const std::vector<std::unique_ptr<TypeDesc>>& types() const { return types_; }

  // Adds a described type; aborts with a message on a duplicate name (a programming error).
  TypeDesc& Add(std::unique_ptr<TypeDesc> desc);
  // Checks a finished description: a field and an operation may not share a name.
  static void Validate(const TypeDesc& desc);

 private:
  std::vector<std::unique_ptr<TypeDesc>> types_;
  std::unordered_map<std::string, TypeDesc*> byName_;
  std::unordered_map<std::type_index, TypeDesc*> byType_;
};

// Aborts with a message: for misuse of the engine by our own code, never for bad data.
[[noreturn]] void EngineFatal(std::string_view message);

}  // namespace busline
