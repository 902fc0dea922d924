/*
 * Builds, from C++ member pointers, the descriptions that let scene data set fields and let
 * callers read fields and invoke operations by name. Register creates a TypeDesc, hands a TypeInfo
 * builder to the type's Describe, then validates the result. Each field call picks a FieldTraits
 * by the field's type and wraps it in type-erased load, read and size functions; each method call
 * wraps a member function. Loading writes the field first and checks its limits second, and object
 * references are filled in through callbacks given to the LoadContext. A base must be registered
 * before the types that name it.
 */
#pragma once

#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Binding.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/LoadContext.h"
#include "platform/core/Ref.h"
#include "platform/core/TypeRegistry.h"

namespace busline {

// A prefab (template object) named by a scene field: a path under the assets folder.
struct PrefabRef {
  std::string path;  // "prefabs/Bus.json"; empty for none
  bool operator==(const PrefabRef&) const = default;
};

// Names of an enum's values, in order, for scene files: specialise for each enum a scene sets.
template <class E>
struct EnumNames;  // static constexpr std::array<std::string_view, N> names{...};

namespace type_internal {

std::string Describe(const nlohmann::json& j);  // "a string "fast"", "an array", ...
bool LoadNumber(const nlohmann::json& j, float& out, std::string& error);
bool LoadInt(const nlohmann::json& j, int& out, std::string& error);
bool LoadFloats(const nlohmann::json& j, float* out, size_t n, size_t minN, std::string& error);
// Reads {"ref": ID} or null; false with an error for anything else. Empty id for null.
bool LoadRefId(const nlohmann::json& j, std::string& id, std::string& error);
bool LoadBinding(const nlohmann::json& j, Binding& b, LoadContext& ctx, std::string& error);
std::string ComponentNameOf(const std::type_info& type);

// EnumNames has no general definition, so naming its `names` member fails for an enum without a
// specialisation. That failure selects this false case instead of stopping the build.
template <class E, class = void>
struct HasEnumNames : std::false_type {};
template <class E>
struct HasEnumNames<E, std::void_t<decltype(EnumNames<E>::names)>> : std::true_type {};

// The element type of an array field; the type itself otherwise.
template <class F>
struct ElementOf {
  using type = F;
};
// A std::string also has a value_type, char, so it is excluded by name; otherwise a text field
// would be treated as an array of characters.
template <class F>
requires(requires { typename F::value_type; } &&
         !std::is_same_v<F, std::string>) struct ElementOf<F> {
  using type = typename F::value_type;
};

// Kinds a numeric range applies to.
template <class F>
struct HasRange : std::bool_constant<std::is_same_v<F, int> || std::is_same_v<F, float> ||
                                     std::is_same_v<F, Vector2> || std::is_same_v<F, Vector3>> {};

// The compile-time branch keeps limits.Check from being instantiated for types it may have no
// overload for, such as strings and references.
template <class F>
bool CheckLimits(const Limits& limits, const F& value, std::string& error) {
  if constexpr (HasRange<F>::value) {
    return limits.Check(value, error);
  } else {
    return true;
  }
}

}  // namespace type_internal

// How one kind of field loads from scene data and reads back as a Value.
template <class F, class = void>
struct FieldTraits;

template <>
struct FieldTraits<bool> {
  static constexpr FieldKind kind = FieldKind::Bool;
  static bool Load(bool& f, const nlohmann::json& j, LoadContext&, std::string& e) {
    // No conversion is made from numbers or text: 1 and "true" are both refused.
    if (!j.is_boolean()) {
      e = "expected true or false, found " + type_internal::Describe(j);
      return false;
    }
    f = j.get<bool>();
    return true;
  }
  static Value Read(const bool& f) { return f; }
};

template <>
struct FieldTraits<int> {
  static constexpr FieldKind kind = FieldKind::Int;
  static bool Load(int& f, const nlohmann::json& j, LoadContext&, std::string& e) {
    return type_internal::LoadInt(j, f, e);
  }
  static Value Read(const int& f) { return f; }
};

template <>
struct FieldTraits<float> {
  static constexpr FieldKind kind = FieldKind::Float;
  static bool Load(float& f, const nlohmann::json& j, LoadContext&, std::string& e) {
    // Whole numbers are accepted too, so a scene may write 2 for 2.0.
    return type_internal::LoadNumber(j, f, e);
  }
  static Value Read(const float& f) { return f; }
};

template <>
struct FieldTraits<std::string> {
  static constexpr FieldKind kind = FieldKind::String;
  static bool Load(std::string& f, const nlohmann::json& j, LoadContext&, std::string& e) {
    if (!j.is_string()) {
      e = "expected a string, found " + type_internal::Describe(j);
      return false;
    }
    f = j.get<std::string>();
    return true;
  }
  static Value Read(const std::string& f) { return f; }
};

template <>
struct FieldTraits<Vector2> {
  static constexpr FieldKind kind = FieldKind::Vector2;
  static bool Load(Vector2& f, const nlohmann::json& j, LoadContext&, std::string& e) {
    // Items are read into a local array so that a bad second item leaves the field as it was, not
    // half changed.
    float v[2];
    if (!type_internal::LoadFloats(j, v, 2, 2, e)) return false;
    f = {v[0], v[1]};
    return true;
  }
  static Value Read(const Vector2& f) { return f; }
};

template <>
struct FieldTraits<Vector3> {
  static constexpr FieldKind kind = FieldKind::Vector3;
  static bool Load(Vector3& f, const nlohmann::json& j, LoadContext&, std::string& e) {
    float v[3];
    if (!type_internal::LoadFloats(j, v, 3, 3, e)) return false;
    f = {v[0], v[1], v[2]};
    return true;
  }
  static Value Read(const Vector3& f) { return f; }
};

template <>
struct FieldTraits<Color> {
  static constexpr FieldKind kind = FieldKind::Color;
  static bool Load(Color& f, const nlohmann::json& j, LoadContext&, std::string& e) {
    // Three items are enough: [0.2, 0.4, 0.6] leaves v[3] at 1, so alpha defaults to opaque.
    float v[4] = {1, 1, 1, 1};
    if (!type_internal::LoadFloats(j, v, 4, 3, e)) return false;
    f = {v[0], v[1], v[2], v[3]};
    return true;
  }
  static Value Read(const Color& f) { return f; }
};

// Enums load by name or by number, and refuse anything that is not one of their names.
template <class E>
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
  static_assert(type_internal::HasEnumNames<E>::value, "an enum field needs its EnumNames");
  static constexpr FieldKind kind = FieldKind::Enum;
  static bool Load(E& f, const nlohmann::json& j, LoadContext&, std::string& e) {
    const auto& names = EnumNames<E>::names;
    // A name's position is its value, so the enumerators must run 0, 1, 2 and on in the order of
    // `names`. With names A, B, C, both "B" and 1 load as value 1.
    for (size_t i = 0; j.is_string() && i < names.size(); ++i) {
      if (names[i] == j.get<std::string>()) {
        f = static_cast<E>(i);
        return true;
      }
    }
    // A string that matched no name skips LoadInt and keeps -1, which fails the range test and
    // leads to the message listing the names.
    int v = -1;
    if (!j.is_string() && !type_internal::LoadInt(j, v, e)) return false;
    if (v >= 0 && static_cast<size_t>(v) < names.size()) {
      f = static_cast<E>(v);
      return true;
    }
    e = "expected one of";
    for (auto n : names)
      e += " " + std::string(n);
    e += ", found " + type_internal::Describe(j);
    return false;
  }
  // Reads back as the number, not the name, so a caller comparing values needs the index.
  static Value Read(const E& f) { return static_cast<int>(f); }
};

template <>
struct FieldTraits<PrefabRef> {
  static constexpr FieldKind kind = FieldKind::Prefab;
  static bool Load(PrefabRef& f, const nlohmann::json& j, LoadContext& ctx, std::string& e) {
    if (j.is_null()) {
      f.path.clear();
      return true;
    }
    if (!j.is_object() || !j.contains("prefab") || !j["prefab"].is_string()) {
      e = "expected {\"prefab\": PATH} or null, found " + type_internal::Describe(j);
      return false;
    }
    f.path = j["prefab"].get<std::string>();
    // The path is already stored when it is checked, so a refused prefab leaves its path in the
    // field.
    return ctx.CheckPrefab(f.path, e);
  }
  static Value Read(const PrefabRef& f) { return f.path; }
};

// References: to an object, its transform, or one of its components.
template <class T>
struct FieldTraits<Ref<T>> {
  static constexpr FieldKind kind = std::is_same_v<T, GameObject>  ? FieldKind::ObjectRef
                                    : std::is_same_v<T, Transform> ? FieldKind::TransformRef
                                                                   : FieldKind::ComponentRef;
  static bool Load(Ref<T>& f, const nlohmann::json& j, LoadContext& ctx, std::string& e) {
    std::string id;
    if (!type_internal::LoadRefId(j, id, e)) return false;
    // The old target is dropped before anything else is set, so a null in the scene clears a
    // reference that a constructor or earlier load had filled.
    f.Reset();
    f.SetSite(ctx.HandleSite());
    if (id.empty()) return true;
    // The callback writes through this address, so the Ref must stay where it is until the
    // callback has run. The array loader sizes its vector beforehand for this reason.
    Ref<T>* field = &f;
    ctx.DeferReference(id, [field](GameObject& target, std::string& err) {
      if constexpr (std::is_same_v<T, GameObject>) {
        field->Set(&target);
      } else if constexpr (std::is_same_v<T, Transform>) {
        field->Set(&target.transform());
      } else {
        // Whether the object has the component can be told only once the target is at hand, so
        // this error comes from the callback, not from Load itself.
        T* c = target.GetComponent<T>();
        if (!c) {
          err = "object \"" + target.path() + "\" has no " +
                type_internal::ComponentNameOf(typeid(T));
          return false;
        }
        field->Set(c);
      }
      return true;
    });
    return true;
  }
  // A transform or component reference reads as its owning object, and an empty one as a null
  // GameObject pointer, not as an empty Value.
  static Value Read(const Ref<T>& f) {
    if constexpr (std::is_same_v<T, GameObject>) {
      return f.Peek();
    } else {
      auto* t = f.Peek();
      return t ? &t->gameObject() : static_cast<GameObject*>(nullptr);
    }
  }
};

template <>
struct FieldTraits<Binding> {
  static constexpr FieldKind kind = FieldKind::Bindings;
  static bool Load(Binding& f, const nlohmann::json& j, LoadContext& ctx, std::string& e) {
    return type_internal::LoadBinding(j, f, ctx, e);
  }
  static Value Read(const Binding& f) { return f.Describe(); }
};

// Builds a type's description; handed to `T::Describe`.
template <class T>
class TypeInfo {
 public:
  TypeInfo(TypeDesc& desc, const TypeRegistry& registry) : desc_(desc), registry_(registry) {}

  // Names a registered base: its fields and operations come along, and a lookup by the base
  // finds T.
  template <class B>
  TypeInfo& base();

  // A field a scene sets and a script reads, with what values it takes (Limits.h):
  //   .field("mass", &Rigidbody::mass, Limits::Above(0, "kg"))
  // The loader refuses a value outside the limits; nothing else checks them again.
  template <class F>
  TypeInfo& field(std::string name, F T::*member, Limits limits = {});
  template <class F>
  TypeInfo& staticField(std::string name, F* variable, Limits limits = {});

  template <class R>
  TypeInfo& method(std::string name, R (T::*fn)());
  template <class R, class A>
  TypeInfo& method(std::string name, R (T::*fn)(A));

 private:
  // `at` maps a component to the address of its field. It is the only part that differs between
  // instance and static fields, so both share the loaders.
  template <class F>
  void Add(FieldInfo info, std::function<F*(const Component*)> at);
  template <class F>
  static void FillLoaders(FieldInfo& info, std::function<F*(const Component*)> at);
  // Both references are borrowed: the builder is a local of Register and must not be kept by
  // Describe.
  TypeDesc& desc_;
  const TypeRegistry& registry_;
};

// Const and reference are stripped first, so `const std::string&` and `std::string` both give
// String. The match is otherwise exact; a double parameter does not compile.
template <class A>
constexpr ArgKind ArgKindOf() {
  using P = std::remove_cvref_t<A>;
  if constexpr (std::is_same_v<P, bool>)
    return ArgKind::Bool;
  else if constexpr (std::is_same_v<P, int>)
    return ArgKind::Int;
  else if constexpr (std::is_same_v<P, float>)
    return ArgKind::Float;
  else if constexpr (std::is_same_v<P, std::string>)
    return ArgKind::String;
  else if constexpr (std::is_same_v<P, PointerEventData>)
    return ArgKind::Pointer;
  else if constexpr (std::is_same_v<P, GameObject*>)
    return ArgKind::Object;
  else
    static_assert(sizeof(A) == 0, "unsupported operation parameter type");
}

// Stores a link to the base's description and copies nothing; FindField, FindMethod and IsA follow
// that link. There is one link per type, so a second call replaces the first.
template <class T>
template <class B>
TypeInfo<T>& TypeInfo<T>::base() {
  static_assert(std::is_base_of_v<B, T>);
  desc_.base = registry_.Find(std::type_index(typeid(B)));
  if (!desc_.base) EngineFatal(desc_.name + ": base type must be registered first");
  return *this;
}

// Containers other than strings get element-wise functions and everything else gets whole-value
// ones. `at` is copied into each function, so they work without the builder.
template <class T>
template <class F>
void TypeInfo<T>::FillLoaders(FieldInfo& info, std::function<F*(const Component*)> at) {
  if constexpr (requires { typename F::value_type; } && !std::is_same_v<F, std::string>) {
    using E = typename F::value_type;
    info.kind = FieldTraits<E>::kind;
    info.isArray = true;
    // The limits are captured by value because `info` is moved into the description afterwards.
    // Later changes to the description's limits do not reach this loader.
    info.load = [at, limits = info.limits](Component* c, const nlohmann::json& j, LoadContext& ctx,
                                           std::string& e) {
      if (!j.is_array()) {
        e = "expected an array, found " + type_internal::Describe(j);
        return false;
      }
      F& f = *at(c);
      f.clear();
      // The full size is set before any item loads because Ref and Binding items hand out pointers
      // to themselves; growing the vector item by item would move them and leave those pointers
      // dangling.
      f.resize(j.size());
      for (size_t i = 0; i < j.size(); ++i) {
        ctx.PushIndex(i);
        // Limits apply to each item: with Limits::Above(0), the array [1, -2] fails at index 1,
        // after item 0 is stored and with item 1 already written.
        const bool ok =
            FieldTraits<E>::Load(f[i], j[i], ctx, e) && type_internal::CheckLimits(limits, f[i], e);
        if (!ok) return false;  // the index stays on the site for the message
        ctx.PopIndex();
      }
      return true;
    };
    info.read = [at](const Component* c, int index) -> Value {
      const F& f = *at(c);
      // An index outside the array yields an empty Value rather than an error, and a negative one
      // never means the whole array.
      if (index < 0 || index >= static_cast<int>(f.size())) return {};
      return FieldTraits<E>::Read(f[static_cast<size_t>(index)]);
    };
    info.size = [at](const Component* c) { return static_cast<int>(at(c)->size()); };
    if constexpr (std::is_same_v<E, Binding>) {
      info.bindings = [at](const Component* c) -> const std::vector<Binding>* { return at(c); };
    }
  } else {
    info.kind = FieldTraits<F>::kind;
    info.load = [at, limits = info.limits](Component* c, const nlohmann::json& j, LoadContext& ctx,
                                           std::string& e) {
      F& f = *at(c);
      return FieldTraits<F>::Load(f, j, ctx, e) && type_internal::CheckLimits(limits, f, e);
    };
    info.read = [at](const Component* c, int index) -> Value {
      // Mirror of the array case: a single value answers only to a negative index, so asking for
      // item 0 of a plain float gives an empty Value.
      if (index >= 0) return {};
      return FieldTraits<F>::Read(*at(c));
    };
    // An empty array also reports 0, so isArray is what tells the two apart.
    info.size = [](const Component*) { return 0; };
  }
}

template <class T>
template <class F>
void TypeInfo<T>::Add(FieldInfo info, std::function<F*(const Component*)> at) {
  using E = typename type_internal::ElementOf<F>::type;
  // The names go into the limits as a list of accepted values; the check itself is done by the
  // enum's FieldTraits. They must be added before FillLoaders copies the limits.
  if constexpr (std::is_enum_v<E>) {
    for (auto n : EnumNames<E>::names)
      info.limits.names.emplace_back(n);
  }
  // A range that could never be checked stops the program at registration instead of being ignored
  // at load. For arrays the element type decides, so a range on a vector of floats is fine.
  if (info.limits.range != Limits::Range::Any && !type_internal::HasRange<E>::value) {
    EngineFatal(desc_.name + "." + info.name + ": a range on a field that is not a number");
  }
  FillLoaders<F>(info, std::move(at));
  desc_.fields.push_back(std::move(info));
}

template <class T>
template <class F>
TypeInfo<T>& TypeInfo<T>::field(std::string name, F T::*member, Limits limits) {
  static_assert(std::is_base_of_v<Component, T>, "instance fields belong to components");
  FieldInfo info;
  info.name = std::move(name);
  info.limits = std::move(limits);
  Add<F>(std::move(info), [member](const Component* c) {
    // One accessor serves loading and reading, hence the const_cast; the read functions take the
    // result as const. The static_cast is unchecked, so the component passed in must really be a
    // T.
    return &(static_cast<T*>(const_cast<Component*>(c))->*member);
  });
  return *this;
}

// The accessor ignores its component, so loading this field through one object changes it for all.
// `variable` must outlive the registry's use of the description.
template <class T>
template <class F>
TypeInfo<T>& TypeInfo<T>::staticField(std::string name, F* variable, Limits limits) {
  FieldInfo info;
  info.name = std::move(name);
  info.limits = std::move(limits);
  info.isStatic = true;
  Add<F>(std::move(info), [variable](const Component*) { return variable; });
  return *this;
}

template <class T>
template <class R>
TypeInfo<T>& TypeInfo<T>::method(std::string name, R (T::*fn)()) {
  MethodInfo m;
  m.name = std::move(name);
  m.arg = ArgKind::None;
  // The operation's return value is dropped, and the argument is ignored. The cast is unchecked,
  // so the component must be a T.
  m.call = [fn](Component& c, const Value&) { (void)(static_cast<T&>(c).*fn)(); };
  desc_.methods.push_back(std::move(m));
  return *this;
}

template <class T>
template <class R, class A>
TypeInfo<T>& TypeInfo<T>::method(std::string name, R (T::*fn)(A)) {
  using P = std::remove_cvref_t<A>;
  MethodInfo m;
  m.name = std::move(name);
  m.arg = ArgKindOf<A>();
  m.call = [fn](Component& c, const Value& v) {
    // Only an exact type match is used: an int 3 given to a float operation would arrive as 0.0.
    // Pass the value through ConvertArgument with `arg` first, which turns it into 3.0.
    const P* p = std::get_if<P>(&v);
    (void)(static_cast<T&>(c).*fn)(p ? *p : P{});
  };
  desc_.methods.push_back(std::move(m));
  return *this;
}

template <class T>
TypeDesc& TypeRegistry::Register(std::string name) {
  auto desc = std::make_unique<TypeDesc>();
  desc->name = std::move(name);
  desc->cppType = typeid(T);
  if constexpr (std::is_base_of_v<Component, T>) {
    desc->hooks = HookMaskOf<T>();
    // Abstract types and those without a default constructor get no `create`; they can still serve
    // as a base for others.
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
      desc->create = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
    }
  }
  // Adding comes before Describe so that a duplicate name aborts at once. Validate comes last
  // because it needs the fields, the operations and the base link that Describe sets.
  TypeDesc& added = Add(std::move(desc));
  TypeInfo<T> info(added, *this);
  if constexpr (requires(TypeInfo<T> & t) { T::Describe(t); }) T::Describe(info);
  Validate(added);
  return added;
}

// Adds a check that runs right after a registered field loads from a scene and passes its
// limits: it refuses the value with a message that the loader prefixes with the file and the
// place, and never mends it. For what limits cannot say (names unique within an array); call it
// right after Register.
template <class T>
void AfterLoad(TypeDesc& type, std::string_view field,
               std::function<bool(T&, std::string& error)> check) {
  // Only the type's own fields are searched; a field inherited from a base must be hooked on the
  // base's description.
  for (FieldInfo& f : type.fields) {
    if (f.name != field) continue;
    // The capture copies the old loader before the assignment replaces it. A second call for the
    // same field wraps the first, so checks run in the order they were added and stop at the first
    // refusal.
    f.load = [load = f.load, check](Component* c, const nlohmann::json& j, LoadContext& ctx,
                                    std::string& error) {
      return load(c, j, ctx, error) && check(static_cast<T&>(*c), error);
    };
    return;
  }
  EngineFatal(type.name + " has no field " + std::string(field));
}

}  // namespace busline
