/*
 * Generates the vertices and indices of the built-in shapes. Build gives an empty mesh to a
 * Writer, and one shape function adds its vertices and triangles through it. The Writer winds each
 * triangle to agree with its vertices' normals, so a shape function must get its normals right but
 * may list corners in either direction round the edge.
 */
#include "platform/render/gl/MeshBuilder.h"

#include <cmath>
#include <numbers>

#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace busline {

namespace {

constexpr float kTau = 2.0f * std::numbers::pi_v<float>;

// Holds a reference to the mesh it appends to, so the mesh must outlive it. Triangle reads
// positions and normals back from the mesh, so its vertices must be added first.
class Writer {
 public:
  explicit Writer(MeshData& mesh) : mesh_(mesh) {}

  uint32_t Vertex(Vector3 p, Vector3 n, Vector2 uv) {
    mesh_.vertices.insert(mesh_.vertices.end(), {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y});
    return static_cast<uint32_t>(mesh_.vertexCount() - 1);
  }

  // Orders the triangle so that its winding agrees with the vertices' normals.
  void Triangle(uint32_t a, uint32_t b, uint32_t c) {
    const Vector3 pa = At(a), pb = At(b), pc = At(c);
    const Vector3 n = NormalAt(a) + NormalAt(b) + NormalAt(c);
    // A negative dot product means the triangle faces against its normals, and swapping two
    // corners turns it over. The plane's first triangle has edges (10, 0, 0) and (10, 0, 10),
    // whose cross product is (0, -100, 0); against the summed normal (0, 3, 0) that gives -300, so
    // it is swapped.
    if (Vector3::Dot(Vector3::Cross(pb - pa, pc - pa), n) < 0) std::swap(b, c);
    mesh_.indices.insert(mesh_.indices.end(), {a, b, c});
  }

  // A flat quad from its corners in order round the edge, uv (0,0) (1,0) (1,1) (0,1).
  void Quad(const Vector3 (&p)[4], Vector3 normal) {
    const Vector2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    uint32_t v[4];
    for (int i = 0; i < 4; ++i)
      v[i] = Vertex(p[i], normal, uv[i]);
    // Both triangles share the diagonal from corner 0 to corner 2; corners not given in order
    // round the edge would make them overlap.
    Triangle(v[0], v[1], v[2]);
    Triangle(v[0], v[2], v[3]);
  }

 private:
  Vector3 At(uint32_t i) const {
    const float* f = &mesh_.vertices[i * MeshData::kFloatsPerVertex];
    return {f[0], f[1], f[2]};
  }
  Vector3 NormalAt(uint32_t i) const {
    const float* f = &mesh_.vertices[i * MeshData::kFloatsPerVertex + 3];
    return {f[0], f[1], f[2]};
  }
  MeshData& mesh_;
};

void BuildBox(Writer& w) {
  // Each face: its normal and an in-face axis; the second axis completes it.
  const Vector3 faces[6][2] = {{{1, 0, 0}, {0, 0, 1}},  {{-1, 0, 0}, {0, 0, -1}},
                               {{0, 1, 0}, {1, 0, 0}},  {{0, -1, 0}, {1, 0, 0}},
                               {{0, 0, 1}, {-1, 0, 0}}, {{0, 0, -1}, {1, 0, 0}}};
  for (const auto& face : faces) {
    // For the first face n = (1, 0, 0) and u = (0, 0, 1), so v = (0, -1, 0), and the first corner
    // is (0.5, 0.5, -0.5). Each face has its own four vertices, 24 in all, since a shared corner
    // could hold only one normal.
    const Vector3 n = face[0], u = face[1], v = Vector3::Cross(n, u);
    const Vector3 c = n * 0.5f;
    w.Quad({c - u * 0.5f - v * 0.5f, c + u * 0.5f - v * 0.5f, c + u * 0.5f + v * 0.5f,
            c - u * 0.5f + v * 0.5f},
           n);
  }
}

void BuildPlane(Writer& w) {
  w.Quad({{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}}, {0, 1, 0});
}

void BuildQuad(Writer& w) {
  w.Quad({{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}}, {0, 0, -1});
}

// Radius 0.5 and y from -1 to 1, so the cylinder is 2 high.
void BuildCylinder(Writer& w) {
  constexpr int n = MeshBuilder::kRoundSegments;
  constexpr float r = 0.5f;
  for (int i = 0; i < n; ++i) {
    const float a0 = kTau * static_cast<float>(i) / n, a1 = kTau * static_cast<float>(i + 1) / n;
    const Vector3 n0{std::cos(a0), 0, std::sin(a0)}, n1{std::cos(a1), 0, std::sin(a1)};
    // The last segment runs from u = 0.9375 to 1 on vertices of its own. Reusing the first
    // segment's vertices there would run the texture backwards from 0.9375 to 0.
    const float u0 = static_cast<float>(i) / n, u1 = static_cast<float>(i + 1) / n;
    const uint32_t b0 = w.Vertex(n0 * r + Vector3{0, -1, 0}, n0, {u0, 0});
    const uint32_t b1 = w.Vertex(n1 * r + Vector3{0, -1, 0}, n1, {u1, 0});
    const uint32_t t1 = w.Vertex(n1 * r + Vector3{0, 1, 0}, n1, {u1, 1});
    const uint32_t t0 = w.Vertex(n0 * r + Vector3{0, 1, 0}, n0, {u0, 1});
    w.Triangle(b0, b1, t1);
    w.Triangle(b0, t1, t0);
  }
  // The caps need their own rim vertices, because the side's normals point outwards and theirs
  // straight up or down. Here y is both the height and the normal's length, which is a unit only
  // while the height is 1 or -1.
  for (const float y : {1.0f, -1.0f}) {
    const Vector3 normal{0, y, 0};
    const uint32_t centre = w.Vertex({0, y, 0}, normal, {0.5f, 0.5f});
    for (int i = 0; i < n; ++i) {
      const float a0 = kTau * static_cast<float>(i) / n, a1 = kTau * static_cast<float>(i + 1) / n;
      const uint32_t p0 = w.Vertex({r * std::cos(a0), y, r * std::sin(a0)}, normal,
                                   {0.5f + 0.5f * std::cos(a0), 0.5f + 0.5f * std::sin(a0)});
      const uint32_t p1 = w.Vertex({r * std::cos(a1), y, r * std::sin(a1)}, normal,
                                   {0.5f + 0.5f * std::cos(a1), 0.5f + 0.5f * std::sin(a1)});
      w.Triangle(centre, p0, p1);
    }
  }
}

void BuildSphere(Writer& w) {
  constexpr int n = MeshBuilder::kRoundSegments, rings = MeshBuilder::kSphereRings;
  // Ring 0 is the pole at +y, ring 4 the equator and ring 8 the pole at -y. The unit normal at
  // half length is the position, so the radius is 0.5. Each call adds a new vertex.
  auto at = [&](int ring, int seg) {
    const float polar = std::numbers::pi_v<float> * static_cast<float>(ring) / rings;
    const float a = kTau * static_cast<float>(seg) / n;
    const Vector3 normal{std::sin(polar) * std::cos(a), std::cos(polar),
                         std::sin(polar) * std::sin(a)};
    return w.Vertex(normal * 0.5f, normal,
                    {static_cast<float>(seg) / n, 1.0f - static_cast<float>(ring) / rings});
  };
  for (int ring = 0; ring < rings; ++ring) {
    for (int seg = 0; seg < n; ++seg) {
      const uint32_t a = at(ring, seg), b = at(ring, seg + 1), c = at(ring + 1, seg + 1),
                     d = at(ring + 1, seg);
      // At the first ring a and b meet in the pole, and at the last ring c and d do, so one
      // triangle of the two has no area and is left out. That leaves 6 * 32 + 2 * 16 = 224
      // triangles.
      if (ring != 0) w.Triangle(a, b, c);
      if (ring != rings - 1) w.Triangle(a, c, d);
    }
  }
}

}  // namespace

MeshData MeshBuilder::Build(MeshKind kind) {
  MeshData mesh;
  Writer w(mesh);
  // A value outside these cases would give an empty mesh.
  switch (kind) {
    case MeshKind::Box:
      BuildBox(w);
      break;
    case MeshKind::Cylinder:
      BuildCylinder(w);
      break;
    case MeshKind::Plane:
      BuildPlane(w);
      break;
    case MeshKind::Quad:
      BuildQuad(w);
      break;
    case MeshKind::Sphere:
      BuildSphere(w);
      break;
  }
  return mesh;
}

}  // namespace busline
