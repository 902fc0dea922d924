#pragma once

#include <array>
#include <string>
#include <vector>

#include <epoxy/gl.h>

#include "platform/render/RenderFrame.h"
#include "platform/render/gl/GlProgram.h"

namespace busline {

// The 3D part of a frame: a sky gradient around the camera's clear colour, the meshes lit by
// the frame's first directional light (a default sun from above when there is none) plus an
// ambient term, and the lens flares as additive glows on top. Repeated shapes are drawn
// instanced, one draw call per shape for the opaque meshes and one per shape for the
// see-through ones (colour alpha below 1, drawn after, blended, in list order).
// Needs a current GL 3.3 context from Create to destruction.
class GlScenePass {
 public:
  GlScenePass() = default;
  ~GlScenePass();
  GlScenePass(const GlScenePass&) = delete;
  GlScenePass& operator=(const GlScenePass&) = delete;

  bool Create(std::string& error);
  // Draws into the bound framebuffer, whose depth buffer is cleared here.
  void Draw(const RenderFrame& frame);

  int drawCalls() const { return drawCalls_; }  // of the last Draw, for tests

 private:
  struct Shape {
    GLuint vao = 0, vertices = 0, indices = 0;
    GLsizei indexCount = 0;
  };
  void DrawSky(const CameraView& camera, float aspect);
  void DrawMeshes(const RenderFrame& frame);
  void DrawInstances(size_t shape, const std::vector<float>& instances);
  void DrawFlares(const RenderFrame& frame);

  GlProgram meshProgram_, skyProgram_, flareProgram_;
  std::array<Shape, 5> shapes_{};  // by MeshKind
  GLuint instanceBuffer_ = 0;
  GLuint emptyVao_ = 0;  // the sky's vertices come from gl_VertexID
  GLuint flareVao_ = 0, flareBuffer_ = 0;
  std::array<std::vector<float>, 5> opaque_, blended_;  // instance data by shape, reused
  std::vector<float> flareVertices_;
  int drawCalls_ = 0;
};

}  // namespace busline
