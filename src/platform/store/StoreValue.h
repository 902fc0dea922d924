#pragma once

#include <bit>
#include <cstdint>

namespace busline {

// One stored value: a 32-bit int or a 32-bit float, with its type.
struct StoreValue {
  enum class Type : std::uint8_t { kInt, kFloat };

  Type type = Type::kInt;     // which of the two fields below holds the value
  std::int32_t intValue = 0;  // the value when type is kInt, else 0
  float floatValue = 0;       // the value when type is kFloat, else 0

  static constexpr StoreValue Int(std::int32_t v) { return {Type::kInt, v, 0}; }
  static constexpr StoreValue Float(float v) { return {Type::kFloat, 0, v}; }

  // Same type and the same bits, so -0 differs from 0 and a NaN is the same as itself.
  bool SameAs(const StoreValue& o) const {
    return type == o.type && intValue == o.intValue &&
           std::bit_cast<std::uint32_t>(floatValue) == std::bit_cast<std::uint32_t>(o.floatValue);
  }
};

}  // namespace busline
