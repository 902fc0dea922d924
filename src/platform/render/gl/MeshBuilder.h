#pragma once

#include <cstdint>
#include <vector>

#include "platform/render/MeshFilter.h"

namespace busline {

// One built-in shape as triangles, ready for a vertex buffer.
struct MeshData {
  static constexpr int kFloatsPerVertex = 8;  // position xyz, normal xyz, uv
  std::vector<float> vertices;                // kFloatsPerVertex floats a vertex
  std::vector<uint32_t> indices;              // three a triangle

  size_t vertexCount() const { return vertices.size() / kFloatsPerVertex; }
};

// Builds the shapes MeshKind documents, in object space with outward unit normals. Every
// triangle (a, b, c) has cross(b - a, c - a) along its outward normal; in the engine's
// left-handed view that is clockwise on screen, so the GL backend's front faces are GL_CW.
class MeshBuilder {
 public:
  static MeshData Build(MeshKind kind);

  // Few enough for the low-poly look, and for software GL to draw a city's trees.
  static constexpr int kRoundSegments = 16;  // around a cylinder or a sphere
  static constexpr int kSphereRings = 8;     // pole to pole
};

}  // namespace busline
