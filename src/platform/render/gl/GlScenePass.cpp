/*
 * Draws the 3D part of a frame with instancing. Create builds the programs, the meshes, a texture
 * array and the shadow map once; Draw then runs per frame. Gather culls the meshes, sorts them
 * into batches and uploads one instance buffer, which the shadow, solid, cut-out and see-through
 * draws all read. The shadow map must be filled before the meshes sample it, and the sky goes
 * between the opaque and the see-through meshes. Flares come last and rely on the depth and
 * culling state that DrawMeshes leaves behind.
 */
#include "platform/render/gl/GlScenePass.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string_view>

#include "platform/math/Mathf.h"
#include "platform/render/Material.h"
#include "platform/render/TextureLibrary.h"
#include "platform/render/gl/MeshBuilder.h"

namespace busline {

namespace {

// World matrix, normal matrix, colour, uv scale and offset, texture layer.
constexpr int kInstanceFloats = 16 + 9 + 4 + 4 + 1;
// Nine floats a vertex and six vertices a flare, so one flare takes 54 floats.
constexpr int kFlareFloats = 3 + 2 + 4;  // ndc position, corner, colour

// The ambient light from the sky (a face turned up) and from the ground (a face turned down);
// a wall gets their mean, 0.4.
constexpr Vector3 kSkyAmbient{0.45f, 0.47f, 0.52f};
constexpr Vector3 kGroundAmbient{0.35f, 0.33f, 0.28f};

// The locations must match CreateShapes and DrawBatch: a matrix takes one per column, so iWorld
// fills 3 to 6 and iNormal 7 to 9. vShadow needs no divide by w because the light's projection is
// orthographic; the * 0.5 + 0.5 turns clip range -1..1 into texture range 0..1.
const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in mat4 iWorld;
layout(location = 7) in mat3 iNormal;
layout(location = 10) in vec4 iColor;
layout(location = 11) in vec4 iUv;
layout(location = 12) in float iLayer;
uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;
uniform float uNormalOffset;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
out vec2 vUv;
flat out float vLayer;
out vec3 vShadow;
void main() {
  vec4 world = iWorld * vec4(aPosition, 1.0);
  vNormal = iNormal * aNormal;
  float len = length(vNormal);
  vec3 n = len > 0.0 ? vNormal / len : vec3(0.0);
  vWorld = world.xyz;
  vColor = iColor;
  vUv = aUv * iUv.xy + iUv.zw;
  vLayer = iLayer;
  // Looked up a little off the surface, so that a face does not shadow itself.
  vShadow = (uLightViewProjection * vec4(world.xyz + n * uNormalOffset, 1.0)).xyz * 0.5 + 0.5;
  gl_Position = uViewProjection * world;
}
)";

// Built twice, and only the CUTOUT build discards. Lit gives 1 for full light and fades the shadow
// out over the outer fifth of the map, so its border does not show as a line. Fog is squared for a
// soft start: from 100 to 300, a point 200 away has 0.5, squared 0.25 of the horizon's colour.
const char* kMeshFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
in vec2 vUv;
flat in float vLayer;
in vec3 vShadow;
uniform sampler2DArray uTextures;
uniform sampler2DShadow uShadowMap;
uniform float uShadows;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform vec3 uCameraPosition;
uniform vec3 uFogColor;
uniform vec2 uFog;
out vec4 fragColor;
float Lit() {
  vec2 edge = abs(vShadow.xy * 2.0 - 1.0);
  float reach = max(edge.x, edge.y);
  if (uShadows == 0.0 || reach >= 1.0 || vShadow.z >= 1.0) return 1.0;
  // One lookup: the comparison's linear filter already blends 2 x 2 texels.
  float s = texture(uShadowMap, vShadow);
  return mix(s, 1.0, smoothstep(0.8, 1.0, reach));
}
void main() {
  vec4 tex = texture(uTextures, vec3(vUv, vLayer));
#ifdef CUTOUT
  if (tex.a < 0.5) discard;
#endif
  float len = length(vNormal);
  vec3 n = len > 0.0 ? vNormal / len : vec3(0.0);
  float diffuse = max(dot(n, uToLight), 0.0);
  if (diffuse > 0.0) diffuse *= Lit();
  vec3 ambient = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
  vec3 lit = tex.rgb * vColor.rgb * (ambient + uLightColor * diffuse);
  float fog = clamp((distance(vWorld, uCameraPosition) - uFog.x) * uFog.y, 0.0, 1.0);
  fragColor = vec4(mix(lit, uFogColor, fog * fog), vColor.a);
}
)";

// Reads only the position and the world matrix, which is why DrawBatch leaves out the other
// instance attributes in the shadow pass.
const char* kShadowVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 3) in mat4 iWorld;
uniform mat4 uLightViewProjection;
void main() {
  gl_Position = uLightViewProjection * (iWorld * vec4(aPosition, 1.0));
}
)";

// Depth is written without any fragment code. No texture is read, so a mesh with holes casts the
// shadow of its whole shape.
const char* kShadowFragment = R"(
void main() {}
)";

// A camera ray interpolates linearly across the screen, so it is made per vertex; the
// fragments only normalise it. Powers are multiplications: on software GL pow() is dear.
const char* kSkyVertex = R"(
uniform mat3 uCameraToWorld;
uniform vec2 uTanHalf;
out vec3 vRay;
void main() {
  vec2 ndc = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  vRay = uCameraToWorld * vec3(ndc * uTanHalf, 1.0);
  gl_Position = vec4(ndc, 1.0, 1.0);
}
)";

// Directions below the horizon take the plain horizon colour, because dir.y is held at 0. The
// sun's disc is full within about 2 degrees of uToLight and gone by about 2.6; the 64th power adds
// the wide glow around it.
const char* kSkyFragment = R"(
in vec3 vRay;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uToLight;
uniform vec3 uSunColor;
out vec4 fragColor;
void main() {
  vec3 dir = normalize(vRay);
  vec3 sky = mix(uHorizon, uZenith, sqrt(max(dir.y, 0.0)));
  float toSun = max(dot(dir, uToLight), 0.0);
  float glow = toSun * toSun;
  glow *= glow;
  glow *= glow;
  glow *= glow;
  glow *= glow;
  glow *= glow;  // toSun^64
  sky += uSunColor * (smoothstep(0.9990, 0.9994, toSun) * 0.8 + glow * 0.12);
  fragColor = vec4(sky, 1.0);
}
)";

// The position is already in normalised device coordinates, so w is 1 and the corners interpolate
// evenly over the quad.
const char* kFlareVertex = R"(
layout(location = 0) in vec3 aNdc;
layout(location = 1) in vec2 aCorner;
layout(location = 2) in vec4 aColor;
out vec2 vCorner;
out vec4 vColor;
void main() {
  vCorner = aCorner;
  vColor = aColor;
  gl_Position = vec4(aNdc, 1.0);
}
)";

// The colour is multiplied by its alpha here because the additive blend in DrawFlares ignores
// alpha. The falloff reaches 0 at r = 1, short of the quad's corners at 1.41, so the square never
// shows.
const char* kFlareFragment = R"(
in vec2 vCorner;
in vec4 vColor;
out vec4 fragColor;
void main() {
  float r = length(vCorner);
  float glow = pow(max(1.0 - r, 0.0), 2.0) + 0.6 * smoothstep(0.2, 0.0, r);
  fragColor = vec4(vColor.rgb * vColor.a * glow, 1.0);
}
)";

// The horizon's colour, which the fog fades into: the sky overhead, halfway to white.
Color Horizon(Color zenith) {
  // A zenith channel of 0.4 gives 0.7. DrawSky and DrawMeshes both call this, so distant meshes
  // fade into the same colour the sky has at the horizon.
  return {(zenith.r + 1) * 0.5f, (zenith.g + 1) * 0.5f, (zenith.b + 1) * 0.5f, 1};
}

std::string Source(const char* body, const char* defines = "") {
  // GLSL wants #version ahead of everything but comments and white space, so the defines go after
  // it.
  return std::string("#version 330 core\n") + defines + body;
}

// The inverse transpose of the matrix's upper 3x3, column-major, for normals under a
// non-uniform scale; a singular matrix (a zero scale) gives zeros, so the mesh is ambient only.
std::array<float, 9> NormalMatrix(const Matrix4& w) {
  const float a = w(0, 0), b = w(0, 1), c = w(0, 2), d = w(1, 0), e = w(1, 1), f = w(1, 2),
              g = w(2, 0), h = w(2, 1), i = w(2, 2);
  const float A = e * i - f * h, B = -(d * i - f * g), C = d * h - e * g;
  const float det = a * A + b * B + c * C;
  // Avoids dividing by almost zero. The shaders test for the zero-length normal that follows and
  // use a zero vector, which gets no diffuse light and the mean ambient.
  if (std::abs(det) < 1e-12f) return {};
  // A scale of (2, 1, 1) has det 2 and yields the diagonal 0.5, 1, 1, which keeps normals at right
  // angles to the stretched surface.
  const float s = 1.0f / det;
  // The cofactor matrix over det is the inverse transpose; stored column by column.
  return {A * s, -(b * i - c * h) * s, (b * f - c * e) * s,
          B * s, (a * i - c * g) * s,  -(a * f - c * d) * s,
          C * s, -(a * h - b * g) * s, (a * e - b * d) * s};
}

// Half the shape's size on each of its own axes (see MeshKind).
constexpr std::array<Vector3, 5> kHalfExtents{
    {{0.5f, 0.5f, 0.5f}, {0.5f, 1, 0.5f}, {5, 0, 5}, {0.5f, 0.5f, 0}, {0.5f, 0.5f, 0.5f}}};

// A bounding sphere in world space; culling tests it in place of the mesh's corners.
struct Sphere {
  Vector3 centre;
  float radius;
};

Sphere Bounds(const MeshItem& m) {
  // Indexed by mesh kind, so the table must keep MeshKind's order.
  const Vector3 h = kHalfExtents[static_cast<size_t>(m.mesh)];
  float r2 = 0;
  for (int c = 0; c < 3; ++c) {
    const Vector3 axis{m.world(0, c), m.world(1, c), m.world(2, c)};
    // A matrix column's length is the scale along that axis. A cube scaled by (2, 1, 1) has half
    // sizes 1, 0.5 and 0.5, so its radius is the square root of 1.5, about 1.22, the distance to a
    // corner.
    const float e = (c == 0 ? h.x : c == 1 ? h.y : h.z) * axis.magnitude();
    r2 += e * e;
  }
  return {{m.world(0, 3), m.world(1, 3), m.world(2, 3)}, std::sqrt(r2)};
}

// The six planes (a, b, c, d; inside where a x + b y + c z + d >= 0) of a view-projection.
std::array<std::array<float, 4>, 6> FrustumPlanes(const Matrix4& vp) {
  std::array<std::array<float, 4>, 6> planes{};
  for (int i = 0; i < 6; ++i) {
    const int row = i / 2;
    // A point is inside when -w <= x <= w, and likewise for y and z. Row 3 plus a row gives the
    // lower bound and row 3 minus it the upper, so the order is left, right, bottom, top, near,
    // far.
    const float sign = i % 2 == 0 ? 1.0f : -1.0f;
    for (int c = 0; c < 4; ++c)
      planes[static_cast<size_t>(i)][static_cast<size_t>(c)] = vp(3, c) + sign * vp(row, c);
  }
  return planes;
}

bool Outside(const std::array<std::array<float, 4>, 6>& planes, const Sphere& s) {
  for (const auto& p : planes) {
    const float len = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
    // The planes are not normalised, so the radius is scaled by the normal's length instead. A
    // sphere counts as outside only when it lies wholly behind one plane; one that passes a
    // frustum corner may still be kept, which costs a draw but loses no visible mesh.
    if (p[0] * s.centre.x + p[1] * s.centre.y + p[2] * s.centre.z + p[3] < -s.radius * len) {
      return true;
    }
  }
  return false;
}

}  // namespace

// The frame's light and, when it is a real directional light, its shadow projection.
struct GlScenePass::Sun {
  Vector3 toLight{0.3f, 1.0f, -0.4f};  // unit vector toward the light
  Color color{0.8f, 0.8f, 0.8f, 1};    // RGB times intensity
  bool real = false;                   // a Light of the scene (the default casts no shadow)
  Matrix4 viewProjection;              // world -> the shadow map's clip space
  std::array<std::array<float, 4>, 6> planes{};  // of viewProjection, for the casters

  static Sun Of(const RenderFrame& frame) {
    Sun sun;
    // The default direction is about 1.12 long, and the shader's dot products need a unit vector.
    sun.toLight = sun.toLight.normalized();
    for (const LightItem& l : frame.lights) {
      // The first directional light in the frame's order wins; lights after it and lights of other
      // types add nothing in this pass.
      if (l.type != LightType::Directional) continue;
      sun.toLight = (l.direction * -1.0f).normalized();
      sun.color = {l.color.r * l.intensity, l.color.g * l.intensity, l.color.b * l.intensity, 1};
      sun.real = true;
      break;
    }
    // Otherwise viewProjection keeps its default, which does no harm because uShadows is then 0
    // and the lookup is skipped.
    if (sun.real && frame.camera) sun.Project(*frame.camera);
    return sun;
  }

  // An orthographic view along the light over the ground ahead of the camera, moved in whole
  // texels so that the shadows' edges do not crawl as the camera moves.
  void Project(const CameraView& camera) {
    const Vector3 forward = toLight * -1.0f;
    // With a light within about 8 degrees of vertical, world up is nearly parallel to it and the
    // cross product would shrink toward zero, so z takes its place.
    const Vector3 up0 = std::abs(forward.y) > 0.99f ? Vector3{0, 0, 1} : Vector3{0, 1, 0};
    const Vector3 right = Vector3::Cross(up0, forward).normalized();
    const Vector3 up = Vector3::Cross(forward, right);
    // Row 2 of the view's rotation is the camera's forward axis in world space; dropping y leaves
    // its heading over the ground.
    Vector3 ahead{camera.view(2, 0), 0, camera.view(2, 2)};
    // A camera looking straight up or down has no heading, so the map is then centred on the
    // camera.
    ahead = ahead.magnitude() > 1e-3f ? ahead.normalized() : Vector3{0, 0, 0};
    // Moved forward so that more of the map covers what the camera sees than what lies behind it.
    const Vector3 focus = camera.position + ahead * (kShadowRadius * 0.6f);
    const float texel = 2 * kShadowRadius / kShadowMapSize;
    constexpr float kDepth = 400;  // metres along the light each way from the focus
    const Vector3 axes[3] = {right, up, forward};
    const float scales[3] = {1 / kShadowRadius, 1 / kShadowRadius, 1 / kDepth};
    Matrix4 m;
    for (int r = 0; r < 3; ++r) {
      float along = Vector3::Dot(axes[r], focus);
      // With a texel of 0.1, 12.34 becomes 12.3. Only the two axes across the map are rounded,
      // since a shift in depth does not move a shadow's edge between texels.
      if (r < 2) along = std::round(along / texel) * texel;
      m(r, 0) = axes[r].x * scales[r];
      m(r, 1) = axes[r].y * scales[r];
      m(r, 2) = axes[r].z * scales[r];
      // Puts the focus at the centre of clip space; a point kDepth beyond it along the light lands
      // at 1. Row 3 is not written here, so the projection needs a default Matrix4 to hold 0 0 0 1
      // there.
      m(r, 3) = -along * scales[r];
    }
    viewProjection = m;
    planes = FrustumPlanes(m);
  }
};

// Must run with the GL context still current. The programs free themselves through GlProgram's
// destructor.
GlScenePass::~GlScenePass() {
  for (Shape& s : shapes_) {
    glDeleteVertexArrays(1, &s.vao);
    glDeleteBuffers(1, &s.vertices);
    glDeleteBuffers(1, &s.indices);
  }
  glDeleteBuffers(1, &instanceBuffer_);
  glDeleteTextures(1, &textures_);
  glDeleteTextures(1, &shadowMap_);
  glDeleteFramebuffers(1, &shadowFramebuffer_);
  glDeleteVertexArrays(1, &emptyVao_);
  glDeleteVertexArrays(1, &flareVao_);
  glDeleteBuffers(1, &flareBuffer_);
}

bool GlScenePass::Create(std::string& error) {
  const std::string meshVertex = Source(kMeshVertex), solid = Source(kMeshFragment),
                    cutout = Source(kMeshFragment, "#define CUTOUT\n");
  // The temporary strings live until the whole condition has been evaluated, so their c_str()
  // pointers hold through each Build. The first failure stops the chain and leaves its message in
  // error.
  if (!solidProgram_.Build("mesh", meshVertex.c_str(), solid.c_str(), error) ||
      !cutoutProgram_.Build("cut-out mesh", meshVertex.c_str(), cutout.c_str(), error) ||
      !shadowProgram_.Build("shadow", Source(kShadowVertex).c_str(),
                            Source(kShadowFragment).c_str(), error) ||
      !skyProgram_.Build("sky", Source(kSkyVertex).c_str(), Source(kSkyFragment).c_str(), error) ||
      !flareProgram_.Build("flare", Source(kFlareVertex).c_str(), Source(kFlareFragment).c_str(),
                           error)) {
    return false;
  }
  // Sampler uniforms stay with their program, so setting them once is enough. The units must match
  // the bindings in DrawMeshes, and samplers of different types may not share a unit.
  for (const GlProgram* p : {&solidProgram_, &cutoutProgram_}) {
    p->Use();
    glUniform1i(p->Uniform("uTextures"), 0);
    glUniform1i(p->Uniform("uShadowMap"), 1);
  }
  if (!CreateShapes() || !CreateTextures() || !CreateShadowMap() ||
      !GlProgram::CheckErrors("creating the scene pass")) {
    error = "the scene pass could not be set up (see the log)";
    return false;
  }
  return true;
}

bool GlScenePass::CreateShapes() {
  glGenBuffers(1, &instanceBuffer_);
  for (size_t k = 0; k < shapes_.size(); ++k) {
    // The slot number is cast to the mesh kind, and Gather uses the same number to pick the shape,
    // so both follow the enum's order.
    const MeshData mesh = MeshBuilder::Build(static_cast<MeshKind>(k));
    Shape& s = shapes_[k];
    glGenVertexArrays(1, &s.vao);
    glGenBuffers(1, &s.vertices);
    glGenBuffers(1, &s.indices);
    glBindVertexArray(s.vao);
    glBindBuffer(GL_ARRAY_BUFFER, s.vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(float)),
                 mesh.vertices.data(), GL_STATIC_DRAW);
    constexpr GLsizei stride = MeshData::kFloatsPerVertex * sizeof(float);
    // Position, normal and uv start at floats 0, 3 and 6. MeshBuilder must write its vertices in
    // this order.
    const GLint sizes[3] = {3, 3, 2};
    size_t offset = 0;
    for (GLuint loc = 0; loc < 3; ++loc) {
      glEnableVertexAttribArray(loc);
      glVertexAttribPointer(loc, sizes[loc], GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<const void*>(offset * sizeof(float)));
      offset += static_cast<size_t>(sizes[loc]);
    }
    // The vertex array object records this binding, so it must be made while s.vao is bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    s.indexCount = static_cast<GLsizei>(mesh.indices.size());
    // Divisor 1 moves these on once per instance, not per vertex. Their pointers are left to
    // DrawBatch, because they depend on where a batch starts in the shared buffer.
    for (GLuint loc = 3; loc <= 12; ++loc) {
      glEnableVertexAttribArray(loc);
      glVertexAttribDivisor(loc, 1);
    }
  }
  // The sky takes its corners from gl_VertexID and reads no buffers, but a core profile still
  // needs a vertex array bound to draw.
  glGenVertexArrays(1, &emptyVao_);
  glGenVertexArrays(1, &flareVao_);
  glGenBuffers(1, &flareBuffer_);
  glBindVertexArray(flareVao_);
  glBindBuffer(GL_ARRAY_BUFFER, flareBuffer_);
  constexpr GLsizei stride = kFlareFloats * sizeof(float);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(5 * sizeof(float)));
  glBindVertexArray(0);
  return true;
}

bool GlScenePass::CreateTextures() {
  const TextureLibrary& library = TextureLibrary::Shared();
  constexpr int n = TextureLibrary::kSize;
  // Layer 0 is plain white and library texture i sits on layer i + 1, so Find's -1 for an unknown
  // name plus 1 picks white. The layer count is fixed here, hence textures must be registered
  // beforehand.
  const int layers = library.size() + 1;
  glGenTextures(1, &textures_);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D_ARRAY, textures_);
  glTexImage3D(GL_TEXTURE_2D_ARRAY, 0, GL_RGBA8, n, n, layers, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               nullptr);
  layerHasHoles_.assign(static_cast<size_t>(layers), false);
  const std::vector<uint8_t> white(static_cast<size_t>(n) * n * 4, 255);
  glTexSubImage3D(GL_TEXTURE_2D_ARRAY, 0, 0, 0, 0, n, n, 1, GL_RGBA, GL_UNSIGNED_BYTE,
                  white.data());
  for (int i = 0; i + 1 < layers; ++i) {
    const TextureImage image = library.Generate(i);
    // Looks at each alpha byte. The limit agrees with the shader's 0.5: 127 / 255 is 0.498 and is
    // discarded, 128 / 255 is 0.502 and stays.
    for (size_t p = 3; p < image.rgba.size(); p += 4)
      if (image.rgba[p] < 128) layerHasHoles_[static_cast<size_t>(i + 1)] = true;
    glTexSubImage3D(GL_TEXTURE_2D_ARRAY, 0, 0, 0, i + 1, n, n, 1, GL_RGBA, GL_UNSIGNED_BYTE,
                    image.rgba.data());
  }
  // Has to follow the last upload, since the smaller levels are computed from the layers as they
  // are now.
  glGenerateMipmap(GL_TEXTURE_2D_ARRAY);
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D_ARRAY, GL_TEXTURE_WRAP_T, GL_REPEAT);
  // No anisotropic filtering: on software GL it costs a third of the frame; the fog hides the
  // blur of far roads.
  return true;
}

bool GlScenePass::CreateShadowMap() {
  glGenTextures(1, &shadowMap_);
  // Bound on unit 1, the unit uShadowMap reads, which leaves the texture array on unit 0 alone.
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, shadowMap_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowMapSize, kShadowMapSize, 0,
               GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
  // Linear filtering of a comparison gives each lookup a 2 x 2 blend of lit and shadowed.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Makes a lookup return the result of a comparison, as sampler2DShadow requires: 1 where the
  // point is no farther from the light than the stored depth.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glActiveTexture(GL_TEXTURE0);
  glGenFramebuffers(1, &shadowFramebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowMap_, 0);
  // There is no colour attachment; a draw or read buffer that still named one would leave the
  // framebuffer incomplete.
  glDrawBuffer(GL_NONE);
  glReadBuffer(GL_NONE);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return complete;
}

void GlScenePass::Draw(const RenderFrame& frame) {
  stats_ = {};
  glClear(GL_DEPTH_BUFFER_BIT);
  // Without a camera there is no view to cull or project with, so the cleared background stays and
  // the counters remain 0.
  if (!frame.camera) return;
  const Sun sun = Sun::Of(frame);
  // Fills the batches and the instance buffer that the draws below depend on.
  Gather(frame, sun);
  if (sun.real) DrawShadowMap(sun);
  const float aspect =
      static_cast<float>(frame.width) / static_cast<float>(std::max(frame.height, 1));
  // The sky goes in as a callback because it has to run halfway through: after the opaque depths
  // are known, before anything blends over it.
  DrawMeshes(frame, sun, [&] { DrawSky(*frame.camera, aspect, sun); });
  DrawFlares(frame);
  glBindVertexArray(0);
}

void GlScenePass::Gather(const RenderFrame& frame, const Sun& sun) {
  // Sorted so that near, small things come first and hide what lies behind them before it is
  // shaded; the huge ground boxes go last.
  struct Pick {
    float key;
    uint32_t mesh;
    int layer;
  };
  // One list per mesh kind in each group, since a batch draws a single shape.
  std::array<std::vector<Pick>, 5> solid, cutout, blended, casters;
  const CameraView& camera = *frame.camera;
  const auto planes = FrustumPlanes(camera.projection * camera.view);
  for (size_t i = 0; i < frame.meshes.size(); ++i) {
    const MeshItem& m = frame.meshes[i];
    // Fully transparent meshes cast no shadow and are counted neither as drawn nor as culled.
    if (m.material->color.a <= 0) continue;
    const size_t k = static_cast<size_t>(m.mesh);
    const int layer = TextureLibrary::Shared().Find(m.material->texture) + 1;  // unknown: white
    const Sphere bounds = Bounds(m);
    const bool see = m.material->color.a < 1;
    // Tested against the light's volume and before the camera's culling, because a mesh out of
    // view can still throw its shadow into view. See-through meshes cast none.
    if (sun.real && m.castShadows && !see && !Outside(sun.planes, bounds)) {
      casters[k].push_back({0, static_cast<uint32_t>(i), layer});
    }
    if (Outside(planes, bounds)) {
      ++stats_.meshesCulled;
      continue;
    }
    ++stats_.meshesDrawn;
    // The distance to the sphere's far side: a crate of radius 1 that is 10 away gets 11, while a
    // ground slab of radius 500 centred 5 away gets 505 and is drawn after it.
    const float key = (bounds.centre - camera.position).magnitude() + bounds.radius;
    auto& bucket = see ? blended : layerHasHoles_[static_cast<size_t>(layer)] ? cutout : solid;
    bucket[k].push_back({see ? 0 : key, static_cast<uint32_t>(i), layer});
  }

  instances_.clear();
  // Appends one group to the shared instance list and notes where each batch begins. Without sort,
  // the picks keep the frame's order within a kind.
  auto emit = [&](std::array<std::vector<Pick>, 5>& picks, std::vector<Batch>& batches, bool sort) {
    batches.clear();
    for (size_t k = 0; k < picks.size(); ++k) {
      if (picks[k].empty()) continue;
      if (sort) {
        std::sort(picks[k].begin(), picks[k].end(),
                  [](const Pick& a, const Pick& b) { return a.key < b.key; });
      }
      // Must come before the inserts, as `first` is the instance count so far: 170 floats already
      // stored, at 34 each, make this batch start at instance 5.
      batches.push_back({k, instances_.size() / kInstanceFloats, picks[k].size()});
      for (const Pick& p : picks[k]) {
        const MeshItem& m = frame.meshes[p.mesh];
        const Material& mat = *m.material;
        instances_.insert(instances_.end(), m.world.m.begin(), m.world.m.end());
        const std::array<float, 9> n = NormalMatrix(m.world);
        instances_.insert(instances_.end(), n.begin(), n.end());
        // Completes the 34 floats. Their order has to match the offsets in DrawBatch, and their
        // number kInstanceFloats.
        instances_.insert(instances_.end(),
                          {mat.color.r, mat.color.g, mat.color.b, mat.color.a,
                           mat.mainTextureScale.x, mat.mainTextureScale.y, mat.mainTextureOffset.x,
                           mat.mainTextureOffset.y, static_cast<float>(p.layer)});
      }
    }
  };
  emit(solid, solid_, true);
  emit(cutout, cutout_, true);
  emit(blended, blended_, false);
  // A mesh that is both visible and casting is stored twice, once for each pass, so each batch
  // stays one unbroken run.
  emit(casters, casters_, false);
  for (const Batch& b : casters_)
    stats_.shadowCasters += static_cast<int>(b.count);

  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  // A fresh store each frame lets the driver keep the last frame's data in flight.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances_.size() * sizeof(float)),
               instances_.data(), GL_STREAM_DRAW);
}

void GlScenePass::DrawShadowMap(const Sun& sun) {
  // The map keeps its old contents then, but DrawMeshes makes the same test and switches shadows
  // off.
  if (casters_.empty()) return;
  GLint target = 0;
  GLint viewport[4];
  // The caller has its own target and viewport bound. Both are saved here and put back at the end,
  // or the meshes would be drawn into the shadow map.
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
  glGetIntegerv(GL_VIEWPORT, viewport);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
  glViewport(0, 0, kShadowMapSize, kShadowMapSize);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);  // planes and quads cast from either side
  // Casters between the light and the square's near side still cast.
  glEnable(GL_DEPTH_CLAMP);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Pushes the stored depths away from the light, more on steep faces, so that a lit surface does
  // not shadow itself; the shader's uNormalOffset helps from the other side.
  glPolygonOffset(1.5f, 2.0f);
  shadowProgram_.Use();
  glUniformMatrix4fv(shadowProgram_.Uniform("uLightViewProjection"), 1, GL_FALSE,
                     sun.viewProjection.data());
  for (const Batch& b : casters_)
    DrawBatch(b, true);
  // DrawBatch has counted these in drawCalls as well, so that total includes the shadow pass.
  stats_.shadowDrawCalls = static_cast<int>(casters_.size());
  // Left on, the offset and the clamp would also change the depths of the meshes drawn next.
  glDisable(GL_POLYGON_OFFSET_FILL);
  glDisable(GL_DEPTH_CLAMP);
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
  glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
}

void GlScenePass::DrawSky(const CameraView& camera, float aspect, const Sun& sun) {
  // At the far plane, only where no opaque mesh was drawn: the sky is shaded once per pixel
  // it shows in, not under the whole city.
  glEnable(GL_DEPTH_TEST);
  // The sky's depth is exactly 1, the cleared value, so GL_LESS would reject it everywhere.
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  skyProgram_.Use();
  // The view's rotation is world -> camera; its transpose turns camera rays into world ones.
  float toWorld[9];
  // GL reads the array column by column, so slot c * 3 + r is row r of column c; putting view(c,
  // r) there makes the transpose.
  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < 3; ++r)
      toWorld[c * 3 + r] = camera.view(c, r);
  glUniformMatrix3fv(skyProgram_.Uniform("uCameraToWorld"), 1, GL_FALSE, toWorld);
  // The field of view is vertical and in degrees: 60 gives t = 0.577, and an aspect of 16:9 widens
  // x to about 1.03.
  const float t = std::tan(camera.fieldOfView * Mathf::Deg2Rad * 0.5f);
  glUniform2f(skyProgram_.Uniform("uTanHalf"), t * aspect, t);
  const Color z = camera.clearColor;
  const Color h = Horizon(z);
  glUniform3f(skyProgram_.Uniform("uZenith"), z.r, z.g, z.b);
  glUniform3f(skyProgram_.Uniform("uHorizon"), h.r, h.g, h.b);
  glUniform3f(skyProgram_.Uniform("uToLight"), sun.toLight.x, sun.toLight.y, sun.toLight.z);
  // The default light only shades the meshes; it shows no sun in the sky.
  const float s = sun.real ? 1.0f : 0.0f;
  glUniform3f(skyProgram_.Uniform("uSunColor"), sun.color.r * s, sun.color.g * s, sun.color.b * s);
  glBindVertexArray(emptyVao_);
  // One triangle with corners (-1, -1), (3, -1) and (-1, 3) covers the whole screen without a
  // diagonal seam.
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++stats_.drawCalls;
}

void GlScenePass::DrawMeshes(const RenderFrame& frame, const Sun& sun,
                             const std::function<void()>& drawSky) {
  const CameraView& camera = *frame.camera;
  const Matrix4 viewProjection = camera.projection * camera.view;
  const Color fog = Horizon(camera.clearColor);
  const float fogSpan = camera.fogEnd - camera.fogStart;
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, shadowMap_);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D_ARRAY, textures_);
  for (const GlProgram* p : {&solidProgram_, &cutoutProgram_}) {
    p->Use();
    glUniformMatrix4fv(p->Uniform("uViewProjection"), 1, GL_FALSE, viewProjection.data());
    glUniformMatrix4fv(p->Uniform("uLightViewProjection"), 1, GL_FALSE, sun.viewProjection.data());
    const float texel = 2 * kShadowRadius / kShadowMapSize;
    // One and a half shadow texels in world units, so the offset follows the map's resolution.
    glUniform1f(p->Uniform("uNormalOffset"), texel * 1.5f);
    glUniform1f(p->Uniform("uShadows"), sun.real && !casters_.empty() ? 1.0f : 0.0f);
    glUniform3f(p->Uniform("uToLight"), sun.toLight.x, sun.toLight.y, sun.toLight.z);
    glUniform3f(p->Uniform("uLightColor"), sun.color.r, sun.color.g, sun.color.b);
    glUniform3f(p->Uniform("uSkyAmbient"), kSkyAmbient.x, kSkyAmbient.y, kSkyAmbient.z);
    glUniform3f(p->Uniform("uGroundAmbient"), kGroundAmbient.x, kGroundAmbient.y, kGroundAmbient.z);
    glUniform3f(p->Uniform("uCameraPosition"), camera.position.x, camera.position.y,
                camera.position.z);
    glUniform3f(p->Uniform("uFogColor"), fog.r, fog.g, fog.b);
    // An empty or reversed fog range gives 0, which turns the fog off and avoids dividing by zero.
    glUniform2f(p->Uniform("uFog"), camera.fogStart, fogSpan > 0 ? 1 / fogSpan : 0.0f);
  }

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);  // see MeshBuilder
  glDisable(GL_BLEND);
  solidProgram_.Use();
  for (const Batch& b : solid_)
    DrawBatch(b, false);
  // A shader that may discard can cost the GPU its early depth test, so only textures with holes
  // go through it.
  cutoutProgram_.Use();
  for (const Batch& b : cutout_)
    DrawBatch(b, false);
  drawSky();
  // The sky callback turned culling off and changed the depth test, so both are set again.
  glEnable(GL_CULL_FACE);
  glDepthFunc(GL_LESS);
  cutoutProgram_.Use();  // a see-through mesh may have a cut-out texture too
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // See-through meshes are hidden by opaque ones but write no depth, so they do not cut holes into
  // each other.
  glDepthMask(GL_FALSE);
  for (const Batch& b : blended_)
    DrawBatch(b, false);
  // Depth writes go back on because a later glClear would otherwise skip the depth buffer.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
}

void GlScenePass::DrawBatch(const Batch& batch, bool shadowPass) {
  const Shape& s = shapes_[batch.shape];
  glBindVertexArray(s.vao);
  // glVertexAttribPointer records whichever buffer is bound here, so this has to come before the
  // pointers.
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  constexpr GLsizei stride = kInstanceFloats * sizeof(float);
  // GL 3.3 has no draw call that takes a first instance, so the pointers are moved instead: a
  // batch starting at instance 5 begins at float 170, byte 680.
  const size_t base = batch.first * kInstanceFloats;
  auto at = [base](size_t floats) {
    return reinterpret_cast<const void*>((base + floats) * sizeof(float));
  };
  for (GLuint col = 0; col < 4; ++col)
    glVertexAttribPointer(3 + col, 4, GL_FLOAT, GL_FALSE, stride, at(col * 4));
  if (!shadowPass) {
    // Offsets within an instance: world matrix 0, normal matrix 16, colour 25, uv scale and offset
    // 29, layer 33.
    for (GLuint col = 0; col < 3; ++col)
      glVertexAttribPointer(7 + col, 3, GL_FLOAT, GL_FALSE, stride, at(16 + col * 3));
    glVertexAttribPointer(10, 4, GL_FLOAT, GL_FALSE, stride, at(25));
    glVertexAttribPointer(11, 4, GL_FLOAT, GL_FALSE, stride, at(29));
    glVertexAttribPointer(12, 1, GL_FLOAT, GL_FALSE, stride, at(33));
  }
  glDrawElementsInstanced(GL_TRIANGLES, s.indexCount, GL_UNSIGNED_INT, nullptr,
                          static_cast<GLsizei>(batch.count));
  ++stats_.drawCalls;
}

void GlScenePass::DrawFlares(const RenderFrame& frame) {
  flareVertices_.clear();
  const Matrix4 viewProjection = frame.camera->projection * frame.camera->view;
  // A flare of brightness 1 is about a twelfth of the screen's height across.
  const float base = static_cast<float>(frame.height) / 24.0f;
  for (const FlareItem& f : frame.flares) {
    if (f.brightness <= 0 || f.color.a <= 0) continue;
    const Vector3 p = f.position;
    const float x = viewProjection(0, 0) * p.x + viewProjection(0, 1) * p.y +
                    viewProjection(0, 2) * p.z + viewProjection(0, 3);
    const float y = viewProjection(1, 0) * p.x + viewProjection(1, 1) * p.y +
                    viewProjection(1, 2) * p.z + viewProjection(1, 3);
    const float z = viewProjection(2, 0) * p.x + viewProjection(2, 1) * p.y +
                    viewProjection(2, 2) * p.z + viewProjection(2, 3);
    const float w = viewProjection(3, 0) * p.x + viewProjection(3, 1) * p.y +
                    viewProjection(3, 2) * p.z + viewProjection(3, 3);
    // This also protects the divisions by w below.
    if (w <= 0) continue;  // behind the camera
    const float nx = x / w, ny = y / w, nz = z / w;
    // The margin up to 1.5 keeps a flare whose centre has just left the screen, as its glow may
    // still reach in; nz above 1 lies past the far plane.
    if (std::abs(nx) > 1.5f || std::abs(ny) > 1.5f || nz > 1) continue;
    // The screen is 2 units across, hence the 2. At 1920 x 1080 and brightness 1, base is 45
    // pixels, so hx is 0.047 and hy 0.083: 90 pixels across both ways, a round glow at any aspect.
    const float hx = base * f.brightness * 2 / static_cast<float>(frame.width);
    const float hy = base * f.brightness * 2 / static_cast<float>(frame.height);
    const float corners[6][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}};
    for (const auto& c : corners) {
      // Holding the depth at -1 or more keeps a flare nearer than the near plane from being
      // clipped away.
      flareVertices_.insert(flareVertices_.end(),
                            {nx + c[0] * hx, ny + c[1] * hy, std::max(nz, -1.0f), c[0], c[1],
                             f.color.r, f.color.g, f.color.b, f.color.a});
    }
  }
  if (flareVertices_.empty()) return;
  flareProgram_.Use();
  glBindVertexArray(flareVao_);
  glBindBuffer(GL_ARRAY_BUFFER, flareBuffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(flareVertices_.size() * sizeof(float)),
               flareVertices_.data(), GL_STREAM_DRAW);
  // Hidden behind what stands in front of the light, never writing depth.
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  // Purely additive, so overlapping flares give the same result in any order and need no sorting.
  glBlendFunc(GL_ONE, GL_ONE);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(flareVertices_.size() / kFlareFloats));
  ++stats_.drawCalls;
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

}  // namespace busline
