#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace busline {

struct FieldInfo;
struct TypeDesc;
class TypeRegistry;

// `@Type.field` or `@Type.field[N]`: a field of the one instance of a registered type, or a
// run-wide static field. Checked against the registry when read, so the type and field exist.
struct ScriptFieldPath {
  std::string text;                  // as written, for messages
  const TypeDesc* type = nullptr;    // the registered type
  const FieldInfo* field = nullptr;  // one of its fields (own or inherited)
  int index = -1;                    // element of an array field; -1 for a plain field

  // Reads a path to a bool, int, enum, float or text field; an array field needs `[N]`, a plain
  // one refuses it. False with `error` naming what is wrong.
  static bool Parse(std::string_view text, const TypeRegistry& registry, ScriptFieldPath& out,
                    std::string& error);
};

// A script's name for one object. The forms:
//   Canvas/Garage/Select   a path from a root of the active or the run-wide scene
//   Select                 the one object of that name (a word without '/')
//   @Type                  the object of the one instance of Type (or of a type derived from it)
//   @Type.field[N]         the object a reference field of the one Type (or a static) refers to
//   @Type.Handler(ARG)     the one active control with a binding to Type.Handler (passing ARG)
// followed by any number of steps to children: `/NAME` or `/#N` (child number N, from 0).
// Only the syntax and the registry are checked here; TargetResolver finds the object.
struct ScriptTarget {
  enum class Base { Path, Name, Type, Field, Handler };
  struct Step {
    std::string name;  // a child's name, when index < 0
    int index = -1;    // a child's number, from 0
  };

  std::string text;  // as written, for messages
  Base base = Base::Name;
  std::string name;                     // Path: the root's name; Name: the object's name
  const TypeDesc* type = nullptr;       // Type and Handler
  ScriptFieldPath field;                // Field: a reference field
  std::string handler;                  // Handler: the operation's name
  std::optional<std::string> argument;  // Handler: the argument as written, when given
  std::vector<Step> steps;              // children below the base, in order

  // False with `error` for bad syntax, an unknown type or member, or a field that is not a
  // reference (or, for an array, lacks its index).
  static bool Parse(std::string_view text, const TypeRegistry& registry, ScriptTarget& out,
                    std::string& error);
};

}  // namespace busline
