/*
 * Turns JSON values into field values, and reports a refusal by returning false with a message in
 * `error`. The number, array and reference readers are the building blocks that the field loaders
 * call. A binding combines them: its names and argument are stored at once, while its target is
 * handed to the LoadContext as a callback that fills it in by object ID.
 */
#include "platform/core/TypeInfo.h"

#include <cmath>
#include <limits>

#include "platform/core/Engine.h"
#include "platform/core/JsonReader.h"

namespace busline::type_internal {

std::string Describe(const nlohmann::json& j) {
  switch (j.type()) {
    case nlohmann::json::value_t::null:
      return "null";
    case nlohmann::json::value_t::boolean:
      return j.get<bool>() ? "true" : "false";
    case nlohmann::json::value_t::string:
      return JsonReader::Excerpt(j.dump());
    case nlohmann::json::value_t::array:
      return "an array";
    case nlohmann::json::value_t::object:
      return "an object";
    default:
      return JsonReader::Excerpt(j.dump());  // numbers as written
  }
}

bool LoadNumber(const nlohmann::json& j, float& out, std::string& error) {
  if (!j.is_number()) {
    error = "expected a number, found " + Describe(j);
    return false;
  }
  // Reading as double first lets the range test run before narrowing: 1e39 is finite here but
  // above the float maximum, so it is refused.
  const double d = j.get<double>();
  if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) {
    error = "number out of range: " + j.dump();
    return false;
  }
  out = static_cast<float>(d);
  return true;
}

// A number written with a fraction part is refused even when whole: JSON 3.0 is stored as floating
// point, so only 3 passes.
bool LoadInt(const nlohmann::json& j, int& out, std::string& error) {
  if (j.is_number_integer()) {
    const auto v = j.get<int64_t>();
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
      error = "integer out of range: " + j.dump();
      return false;
    }
    out = static_cast<int>(v);
    return true;
  }
  if (j.is_number_unsigned()) {
    error = "integer out of range: " + j.dump();
    return false;
  }
  error = "expected an integer, found " + Describe(j);
  return false;
}

// Accepts minN to n items. Slots past the array's end keep what the caller put there, which is how
// an optional last item gets its default.
bool LoadFloats(const nlohmann::json& j, float* out, size_t n, size_t minN, std::string& error) {
  if (!j.is_array() || j.size() < minN || j.size() > n) {
    error = "expected an array of " +
            (minN == n ? std::to_string(n) : std::to_string(minN) + " or " + std::to_string(n)) +
            " numbers, found " + (j.is_array() ? std::to_string(j.size()) + " items" : Describe(j));
    return false;
  }
  for (size_t i = 0; i < j.size(); ++i) {
    if (!LoadNumber(j[i], out[i], error)) return false;
  }
  return true;
}

// An empty ID string is refused, so after success an empty `id` can only mean null.
bool LoadRefId(const nlohmann::json& j, std::string& id, std::string& error) {
  id.clear();
  if (j.is_null()) return true;
  if (j.is_object() && j.size() == 1 && j.contains("ref") && j["ref"].is_string() &&
      !j["ref"].get<std::string>().empty()) {
    id = j["ref"].get<std::string>();
    return true;
  }
  error = "expected {\"ref\": ID} or null, found " + Describe(j);
  return false;
}

namespace {

// Integers are tested before general numbers because is_number() is true for both: 2 becomes an
// int and 2.5 a float.
bool ToValue(const nlohmann::json& j, Value& out, std::string& error) {
  if (j.is_null())
    out = {};
  else if (j.is_boolean())
    out = j.get<bool>();
  else if (j.is_number_integer())
    out = j.get<int>();
  else if (j.is_number())
    out = j.get<float>();
  else if (j.is_string())
    out = j.get<std::string>();
  else {
    error = "binding argument must be a bool, number or string, found " + Describe(j);
    return false;
  }
  return true;
}

}  // namespace

bool LoadBinding(const nlohmann::json& j, Binding& b, LoadContext& ctx, std::string& error) {
  if (!j.is_object()) {
    error = "expected a binding {target, component, operation, argument}, found " + Describe(j);
    return false;
  }
  // Unknown keys are refused so that a misspelt optional "argument" is reported instead of being
  // dropped.
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& k = it.key();
    if (k != "target" && k != "component" && k != "operation" && k != "argument") {
      error = "unknown binding key \"" + k + "\"";
      return false;
    }
  }
  if (!j.contains("target") || !j.contains("component") || !j["component"].is_string() ||
      !j.contains("operation") || !j["operation"].is_string()) {
    error = "a binding needs \"target\", \"component\" and \"operation\"";
    return false;
  }
  // Both names are kept as text; nothing in this function checks that such a component or
  // operation exists.
  b.component = j["component"].get<std::string>();
  b.operation = j["operation"].get<std::string>();
  if (j.contains("argument") && !ToValue(j["argument"], b.argument, error)) return false;
  std::string id;
  if (!LoadRefId(j["target"], id, error)) return false;
  if (id.empty()) {
    error = "a binding's target may not be null";
    return false;
  }
  b.target.SetSite(ctx.HandleSite());
  // The callback keeps a raw pointer to the binding, so `b` must not move or be destroyed before
  // the callback runs.
  Binding* field = &b;
  ctx.DeferReference(id, [field](GameObject& target, std::string&) {
    field->target.Set(&target);
    return true;
  });
  ctx.DeferBinding(b);
  return true;
}

// Without an engine, or for an unregistered type, the result is the compiler's own spelling of the
// type, fit for messages only.
std::string ComponentNameOf(const std::type_info& type) {
  if (Engine* e = Engine::TryGet()) {
    if (const TypeDesc* d = e->registry().Find(std::type_index(type))) return d->name;
  }
  return type.name();
}

}  // namespace busline::type_internal
