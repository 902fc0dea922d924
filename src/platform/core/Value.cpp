/*
 * Turns a loosely typed value into text for messages, either the kind it holds or its content. The
 * kind is looked up by the variant's index, the content comes from a visitor with one overload per
 * alternative.
 */
#include "platform/core/Value.h"

#include <cstdio>

#include "platform/core/GameObject.h"

namespace busline {

namespace {

// %g keeps six significant digits and drops trailing zeros: 0.5f gives 0.5, and 3.0f gives 3, the
// same text as the int 3.
std::string Number(float f) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", static_cast<double>(f));
  return buf;
}

struct Printer {
  std::string operator()(std::monostate) const { return "nothing"; }
  std::string operator()(bool b) const { return b ? "true" : "false"; }
  std::string operator()(int i) const { return std::to_string(i); }
  std::string operator()(float f) const { return Number(f); }
  std::string operator()(const std::string& s) const { return "\"" + s + "\""; }
  std::string operator()(Vector2 v) const { return "(" + Number(v.x) + ", " + Number(v.y) + ")"; }
  std::string operator()(Vector3 v) const {
    return "(" + Number(v.x) + ", " + Number(v.y) + ", " + Number(v.z) + ")";
  }
  std::string operator()(Color c) const {
    return "(" + Number(c.r) + ", " + Number(c.g) + ", " + Number(c.b) + ", " + Number(c.a) + ")";
  }
  std::string operator()(GameObject* o) const { return o ? o->path() : "null"; }
  std::string operator()(const PointerEventData& p) const {
    return "pointer " + std::to_string(p.pointerId) + " at " + (*this)(p.position);
  }
};

}  // namespace

const char* ValueKindName(const Value& v) {
  // The order must follow the alternatives of Value, as the index picks the name: a float is
  // alternative 3, hence "float".
  static constexpr const char* kNames[] = {"none",   "bool",        "int",     "float",
                                           "string", "vector2",     "vector3", "colour",
                                           "object", "pointer data"};
  return kNames[v.index()];
}

std::string ValueToString(const Value& v) {
  return std::visit(Printer{}, v);
}

}  // namespace busline
