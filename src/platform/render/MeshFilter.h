#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/core/Component.h"

namespace busline {

template <class T>
class TypeInfo;
template <class E>
struct EnumNames;

// The built-in shapes, in the object's own space (metres before its scale):
// - Box: a 1 x 1 x 1 cube centred on the origin.
// - Cylinder: radius 0.5 about the y axis, height 2, centred on the origin.
// - Plane: 10 x 10 in the xz plane, facing +y.
// - Quad: 1 x 1 in the xy plane, facing -z (seen by a camera behind it looking along +z).
// - Sphere: diameter 1, centred on the origin.
// Texture coordinates run 0..1 across each face (the quad: u along +x, v along +y).
enum class MeshKind : uint8_t { Box, Cylinder, Plane, Quad, Sphere };

template <>
struct EnumNames<MeshKind> {
  static constexpr std::array<std::string_view, 5> names{"Box", "Cylinder", "Plane", "Quad",
                                                         "Sphere"};
  static_assert(names.size() == static_cast<size_t>(MeshKind::Sphere) + 1);
};

// Which shape a MeshRenderer on the same object draws.
class MeshFilter : public Component {
 public:
  MeshKind mesh = MeshKind::Box;  // default Box; a scene names it ("Quad")

  static void Describe(TypeInfo<MeshFilter>& t);
};

}  // namespace busline
