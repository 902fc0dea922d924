/*
 * Turns the type registry into one Markdown text. FieldDocs writes the heading and then goes
 * through the types in registry order; Section makes a type's heading and table, and Row and
 * Values fill one line per field. The text is returned as a string and depends on nothing but the
 * registry.
 */
#include "platform/core/FieldDocs.h"

namespace busline {

namespace {

// Named values win over the range. Each is shown with its index, so names Off and On give "Off
// (0), On (1)".
std::string Values(const FieldInfo& f) {
  if (f.limits.names.empty()) return f.limits.RangeText();
  std::string out;
  for (size_t i = 0; i < f.limits.names.size(); ++i)
    out += (i ? ", " : "") + f.limits.names[i] + " (" + std::to_string(i) + ")";
  return out;
}

std::string Row(const FieldInfo& f) {
  std::string kind = FieldKindName(f.kind);
  // The prefix goes on before the suffix, giving "array of float, run-wide".
  if (f.isArray) kind = "array of " + kind;
  if (f.isStatic) kind += ", run-wide";
  return "| " + f.name + " | " + kind + " | " + f.limits.unit + " | " + Values(f) + " |\n";
}

std::string Section(const TypeDesc& type) {
  std::string out = "\n## " + type.name + "\n\n";
  // Inherited fields are not repeated; the reader follows the base's name to its own section.
  if (type.base) out += "With the fields of " + type.base->name + ".\n\n";
  // Returns before the table header, so no table without rows is written.
  if (type.fields.empty()) return out + "No fields of its own.\n";
  out += "| field | kind | unit | values |\n|---|---|---|---|\n";
  for (const FieldInfo& f : type.fields)
    out += Row(f);
  return out;
}

}  // namespace

const char* FieldKindName(FieldKind kind) {
  switch (kind) {
    case FieldKind::Bool:
      return "bool";
    case FieldKind::Int:
      return "int";
    case FieldKind::Float:
      return "float";
    case FieldKind::String:
      return "string";
    case FieldKind::Vector2:
      return "vector2";
    case FieldKind::Vector3:
      return "vector3";
    case FieldKind::Color:
      return "color";
    case FieldKind::Enum:
      return "enum";
    case FieldKind::ObjectRef:
      return "object reference";
    case FieldKind::TransformRef:
      return "transform reference";
    case FieldKind::ComponentRef:
      return "component reference";
    case FieldKind::Bindings:
      return "binding";
    case FieldKind::Prefab:
      return "prefab";
  }
  // Reached only by a value that none of the cases names.
  return "?";
}

std::string FieldDocs(const TypeRegistry& registry) {
  std::string out =
      "# Scene fields\n\n"
      "What a scene or prefab may set on each component type, as the types describe their "
      "fields.\nThe loader refuses a value outside a field's range or names. Written by "
      "`busline_fields docs/fields.md`;\nthe `docs.fields` test fails when this file is stale.\n";
  for (const auto& type : registry.types())
    out += Section(*type);
  return out;
}

}  // namespace busline
