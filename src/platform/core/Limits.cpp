/*
 * Builds ranges for numbers and checks loaded values against them. The factories fill a Limits
 * through Make; each Check asks Admits about the number, or about each axis, and on a refusal has
 * Refuse word the error with RangeText. An admitted value leaves the error string untouched.
 */
#include "platform/core/Limits.h"

#include <utility>

#include "platform/core/Value.h"

namespace busline {

namespace {

// A factory passes 0 for a bound its range does not use; Admits and RangeText never read that one.
Limits Make(Limits::Range range, double low, double high, std::string unit) {
  Limits l;
  l.range = range;
  l.low = low;
  l.high = high;
  l.unit = std::move(unit);
  return l;
}

std::string Number(double v) {
  return ValueToString(static_cast<float>(v));
}

// Always returns false, so a Check can end in `Admits(v) || Refuse(...)`. The joint keeps the
// sentence readable: Between(0, 1) given 2 says "expected a value from 0 to 1, found 2",
// AtLeast(1) given 0 says "expected a value of at least 1, found 0".
bool Refuse(const Limits& l, const std::string& what, const std::string& found,
            std::string& error) {
  const char* joint = l.range == Limits::Range::Above     ? " "
                      : l.range == Limits::Range::Between ? " from "
                                                          : " of ";
  error = "expected " + what + joint + l.RangeText() + ", found " + found;
  return false;
}

}  // namespace

Limits Limits::Unit(std::string unit) {
  return Make(Range::Any, 0, 0, std::move(unit));
}
Limits Limits::Above(double bound, std::string unit) {
  return Make(Range::Above, bound, 0, std::move(unit));
}
Limits Limits::AtLeast(double bound, std::string unit) {
  return Make(Range::AtLeast, bound, 0, std::move(unit));
}
Limits Limits::AtMost(double bound, std::string unit) {
  return Make(Range::AtMost, 0, bound, std::move(unit));
}
Limits Limits::Between(double low, double high, std::string unit) {
  return Make(Range::Between, low, high, std::move(unit));
}

// NaN fails every comparison, so each range but Any refuses it.
bool Limits::Admits(double v) const {
  switch (range) {
    case Range::Any:
      return true;
    case Range::Above:
      return v > low;
    case Range::AtLeast:
      return v >= low;
    case Range::AtMost:
      return v <= high;
    case Range::Between:
      return v >= low && v <= high;
  }
  return false;
}

std::string Limits::RangeText() const {
  switch (range) {
    case Range::Any:
      return {};
    case Range::Above:
      return "above " + Number(low);
    case Range::AtLeast:
      return "at least " + Number(low);
    case Range::AtMost:
      return "at most " + Number(high);
    case Range::Between:
      return Number(low) + " to " + Number(high);
  }
  return {};
}

bool Limits::Check(int v, std::string& error) const {
  return Admits(v) || Refuse(*this, "a value", std::to_string(v), error);
}

bool Limits::Check(float v, std::string& error) const {
  return Admits(v) || Refuse(*this, "a value", ValueToString(v), error);
}

// One axis out of range refuses the whole vector.
bool Limits::Check(Vector2 v, std::string& error) const {
  return (Admits(v.x) && Admits(v.y)) || Refuse(*this, "each axis", ValueToString(v), error);
}

bool Limits::Check(Vector3 v, std::string& error) const {
  return (Admits(v.x) && Admits(v.y) && Admits(v.z)) ||
         Refuse(*this, "each axis", ValueToString(v), error);
}

}  // namespace busline
