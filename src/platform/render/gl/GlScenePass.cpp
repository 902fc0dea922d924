#include "platform/render/gl/GlScenePass.h"

#include <algorithm>
#include <cmath>

#include "platform/math/Mathf.h"
#include "platform/render/Material.h"
#include "platform/render/gl/MeshBuilder.h"

namespace busline {

namespace {

constexpr int kInstanceFloats = 16 + 9 + 4;  // world matrix, normal matrix, colour
constexpr int kFlareFloats = 3 + 2 + 4;      // ndc position, corner, colour

const char* kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 3) in mat4 iWorld;
layout(location = 7) in mat3 iNormal;
layout(location = 10) in vec4 iColor;
uniform mat4 uViewProjection;
out vec3 vNormal;
out vec4 vColor;
void main() {
  vNormal = iNormal * aNormal;
  vColor = iColor;
  gl_Position = uViewProjection * (iWorld * vec4(aPosition, 1.0));
}
)";

const char* kMeshFragment = R"(#version 330 core
in vec3 vNormal;
in vec4 vColor;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
out vec4 fragColor;
void main() {
  float diffuse = max(dot(normalize(vNormal), uToLight), 0.0);
  fragColor = vec4(vColor.rgb * (uAmbient + uLightColor * diffuse), vColor.a);
}
)";

const char* kSkyVertex = R"(#version 330 core
out vec2 vNdc;
void main() {
  vNdc = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  gl_Position = vec4(vNdc, 1.0, 1.0);
}
)";

const char* kSkyFragment = R"(#version 330 core
in vec2 vNdc;
uniform mat3 uCameraToWorld;
uniform vec2 uTanHalf;
uniform vec3 uZenith;
out vec4 fragColor;
void main() {
  vec3 dir = normalize(uCameraToWorld * vec3(vNdc * uTanHalf, 1.0));
  vec3 horizon = mix(uZenith, vec3(1.0), 0.45);
  vec3 ground = uZenith * 0.55;
  vec3 sky = dir.y >= 0.0 ? mix(horizon, uZenith, sqrt(dir.y)) : mix(horizon, ground, min(-dir.y * 6.0, 1.0));
  fragColor = vec4(sky, 1.0);
}
)";

const char* kFlareVertex = R"(#version 330 core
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

const char* kFlareFragment = R"(#version 330 core
in vec2 vCorner;
in vec4 vColor;
out vec4 fragColor;
void main() {
  float r = length(vCorner);
  float glow = pow(max(1.0 - r, 0.0), 2.0) + 0.6 * smoothstep(0.2, 0.0, r);
  fragColor = vec4(vColor.rgb * vColor.a * glow, 1.0);
}
)";

// The inverse transpose of the matrix's upper 3x3, column-major, for normals under a
// non-uniform scale; a singular matrix (a zero scale) gives zeros, so the mesh is ambient only.
std::array<float, 9> NormalMatrix(const Matrix4& w) {
  const float a = w(0, 0), b = w(0, 1), c = w(0, 2), d = w(1, 0), e = w(1, 1), f = w(1, 2),
              g = w(2, 0), h = w(2, 1), i = w(2, 2);
  const float A = e * i - f * h, B = -(d * i - f * g), C = d * h - e * g;
  const float det = a * A + b * B + c * C;
  if (std::abs(det) < 1e-12f) return {};
  const float s = 1.0f / det;
  // The cofactor matrix over det is the inverse transpose; stored column by column.
  return {A * s, -(b * i - c * h) * s, (b * f - c * e) * s,
          B * s, (a * i - c * g) * s,  -(a * f - c * d) * s,
          C * s, -(a * h - b * g) * s, (a * e - b * d) * s};
}

}  // namespace

GlScenePass::~GlScenePass() {
  for (Shape& s : shapes_) {
    glDeleteVertexArrays(1, &s.vao);
    glDeleteBuffers(1, &s.vertices);
    glDeleteBuffers(1, &s.indices);
  }
  glDeleteBuffers(1, &instanceBuffer_);
  glDeleteVertexArrays(1, &emptyVao_);
  glDeleteVertexArrays(1, &flareVao_);
  glDeleteBuffers(1, &flareBuffer_);
}

bool GlScenePass::Create(std::string& error) {
  if (!meshProgram_.Build("mesh", kMeshVertex, kMeshFragment, error) ||
      !skyProgram_.Build("sky", kSkyVertex, kSkyFragment, error) ||
      !flareProgram_.Build("flare", kFlareVertex, kFlareFragment, error)) {
    return false;
  }
  glGenBuffers(1, &instanceBuffer_);
  for (size_t k = 0; k < shapes_.size(); ++k) {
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
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(3 * sizeof(float)));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    s.indexCount = static_cast<GLsizei>(mesh.indices.size());
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    for (GLuint loc = 3; loc <= 10; ++loc) {
      glEnableVertexAttribArray(loc);
      glVertexAttribDivisor(loc, 1);
    }
  }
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
  if (!GlProgram::CheckErrors("creating the scene pass")) {
    error = "the scene pass could not be set up (see the log)";
    return false;
  }
  return true;
}

void GlScenePass::Draw(const RenderFrame& frame) {
  drawCalls_ = 0;
  glClear(GL_DEPTH_BUFFER_BIT);
  if (!frame.camera) return;
  const float aspect =
      static_cast<float>(frame.width) / static_cast<float>(std::max(frame.height, 1));
  DrawSky(*frame.camera, aspect);
  DrawMeshes(frame);
  DrawFlares(frame);
  glBindVertexArray(0);
}

void GlScenePass::DrawSky(const CameraView& camera, float aspect) {
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  skyProgram_.Use();
  // The view's rotation is world -> camera; its transpose turns camera rays into world ones.
  float toWorld[9];
  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < 3; ++r)
      toWorld[c * 3 + r] = camera.view(c, r);
  glUniformMatrix3fv(skyProgram_.Uniform("uCameraToWorld"), 1, GL_FALSE, toWorld);
  const float t = std::tan(camera.fieldOfView * Mathf::Deg2Rad * 0.5f);
  glUniform2f(skyProgram_.Uniform("uTanHalf"), t * aspect, t);
  glUniform3f(skyProgram_.Uniform("uZenith"), camera.clearColor.r, camera.clearColor.g,
              camera.clearColor.b);
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++drawCalls_;
}

void GlScenePass::DrawMeshes(const RenderFrame& frame) {
  for (size_t k = 0; k < shapes_.size(); ++k) {
    opaque_[k].clear();
    blended_[k].clear();
  }
  for (const MeshItem& m : frame.meshes) {
    const Color c = m.material->color;
    if (c.a <= 0) continue;
    std::vector<float>& out = (c.a < 1 ? blended_ : opaque_)[static_cast<size_t>(m.mesh)];
    out.insert(out.end(), m.world.m.begin(), m.world.m.end());
    const std::array<float, 9> n = NormalMatrix(m.world);
    out.insert(out.end(), n.begin(), n.end());
    out.insert(out.end(), {c.r, c.g, c.b, c.a});
  }

  Vector3 toLight = Vector3{0.3f, 1.0f, -0.4f}.normalized();  // the default sun
  Color light{0.8f, 0.8f, 0.8f, 1};
  for (const LightItem& l : frame.lights) {
    if (l.type != LightType::Directional) continue;
    toLight = (l.direction * -1.0f).normalized();
    light = {l.color.r * l.intensity, l.color.g * l.intensity, l.color.b * l.intensity, 1};
    break;
  }
  meshProgram_.Use();
  const Matrix4 viewProjection = frame.camera->projection * frame.camera->view;
  glUniformMatrix4fv(meshProgram_.Uniform("uViewProjection"), 1, GL_FALSE, viewProjection.data());
  glUniform3f(meshProgram_.Uniform("uToLight"), toLight.x, toLight.y, toLight.z);
  glUniform3f(meshProgram_.Uniform("uLightColor"), light.r, light.g, light.b);
  glUniform3f(meshProgram_.Uniform("uAmbient"), 0.4f, 0.4f, 0.42f);

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);  // see MeshBuilder
  glDisable(GL_BLEND);
  for (size_t k = 0; k < shapes_.size(); ++k)
    DrawInstances(k, opaque_[k]);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  for (size_t k = 0; k < shapes_.size(); ++k)
    DrawInstances(k, blended_[k]);
  glDepthMask(GL_TRUE);
  glDisable(GL_CULL_FACE);
}

void GlScenePass::DrawInstances(size_t shape, const std::vector<float>& instances) {
  if (instances.empty()) return;
  const Shape& s = shapes_[shape];
  glBindVertexArray(s.vao);
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  // Orphaning the buffer lets the driver keep the previous draw's data in flight.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(float)),
               instances.data(), GL_STREAM_DRAW);
  constexpr GLsizei stride = kInstanceFloats * sizeof(float);
  for (GLuint col = 0; col < 4; ++col) {
    glVertexAttribPointer(3 + col, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(col * 4 * sizeof(float)));
  }
  for (GLuint col = 0; col < 3; ++col) {
    glVertexAttribPointer(7 + col, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>((16 + col * 3) * sizeof(float)));
  }
  glVertexAttribPointer(10, 4, GL_FLOAT, GL_FALSE, stride,
                        reinterpret_cast<const void*>(25 * sizeof(float)));
  glDrawElementsInstanced(GL_TRIANGLES, s.indexCount, GL_UNSIGNED_INT, nullptr,
                          static_cast<GLsizei>(instances.size() / kInstanceFloats));
  ++drawCalls_;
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
    if (w <= 0) continue;  // behind the camera
    const float nx = x / w, ny = y / w, nz = z / w;
    if (std::abs(nx) > 1.5f || std::abs(ny) > 1.5f || nz > 1) continue;
    const float hx = base * f.brightness * 2 / static_cast<float>(frame.width);
    const float hy = base * f.brightness * 2 / static_cast<float>(frame.height);
    const float corners[6][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}};
    for (const auto& c : corners) {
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
  glBlendFunc(GL_ONE, GL_ONE);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(flareVertices_.size() / kFlareFloats));
  ++drawCalls_;
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

}  // namespace busline
