#pragma once

#include <string>
#include <vector>

#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace busline {

// What a scene may set a field to, and in what unit. The scene loader refuses any other value
// with the file, object and field named; the field list in docs/ is written from these. A range
// applies to a number, to each axis of a vector and to each element of an array of them. An
// enum field needs no limits: it takes its names from EnumNames and refuses any other name or
// number. Build one with a single factory call:
//   t.field("mass", &Rigidbody::mass, Limits::Above(0, "kg"))
//   t.field("volume", &AudioSource::volume, Limits::Between(0, 1))
//   t.field("center", &Collider::center, Limits::Unit("m"))
struct Limits {
  enum class Range { Any, Above, AtLeast, AtMost, Between };
  Range range = Range::Any;
  double low = 0;                  // the bound of Above and AtLeast; the lower one of Between
  double high = 0;                 // the bound of AtMost; the upper one of Between
  std::string unit;                // "kg", "m/s"; empty for a plain number or a non-number
  std::vector<std::string> names;  // an enum's names in value order; empty for other fields

  static Limits Unit(std::string unit);
  static Limits Above(double bound, std::string unit = {});
  static Limits AtLeast(double bound, std::string unit = {});
  static Limits AtMost(double bound, std::string unit = {});
  static Limits Between(double low, double high, std::string unit = {});

  bool Admits(double v) const;
  // "above 0", "at least 1", "at most 5", "0 to 1.2"; empty for Any.
  std::string RangeText() const;
  // Checks a loaded value against the range; false with "expected a value above 0, found -2".
  bool Check(int v, std::string& error) const;
  bool Check(float v, std::string& error) const;
  bool Check(Vector2 v, std::string& error) const;
  bool Check(Vector3 v, std::string& error) const;
};

}  // namespace busline
