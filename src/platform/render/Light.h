#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/math/Color.h"

namespace busline {

template <class T>
class TypeInfo;
template <class E>
struct EnumNames;

// Directional: parallel rays along the object's forward (+z), like the sun; position ignored.
// Point: from the object's world position in every direction, fading to nothing at `range`.
enum class LightType : uint8_t { Directional, Point };

template <>
struct EnumNames<LightType> {
  static constexpr std::array<std::string_view, 2> names{"Directional", "Point"};
  static_assert(names.size() == static_cast<size_t>(LightType::Point) + 1);
};

// A light of the scene; lights meshes while enabled and its object is active in the hierarchy.
class Light : public Behaviour {
 public:
  LightType lightType = LightType::Directional;  // default Directional
  Color color = Color::white();                  // RGB 0..1 (alpha unused); default white
  float intensity = 1;                           // multiplies color; 0 and up (below is an error)
  float range = 10;                              // metres, Point only; above 0; default 10

  static void Describe(TypeInfo<Light>& t);
};

}  // namespace busline
