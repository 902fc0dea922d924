#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include <epoxy/gl.h>

#include "platform/render/RenderFrame.h"
#include "platform/render/gl/GlProgram.h"

namespace busline {

// What the last Draw did, for tests and benchmarks.
struct ScenePassStats {
  int drawCalls = 0;        // every draw of the frame: shadow map, sky, meshes, flares
  int shadowDrawCalls = 0;  // of which into the shadow map
  int meshesDrawn = 0;      // mesh instances that passed the view test
  int meshesCulled = 0;     // mesh instances wholly outside the view
  int shadowCasters = 0;    // mesh instances drawn into the shadow map
};

// The 3D part of a frame:
// 1. a shadow map of the frame's first directional light (a default sun from above when there
//    is none; no shadows then), kShadowMapSize square, covering a square of 2 * kShadowRadius
//    metres around the ground ahead of the camera and fading out at its edge;
// 2. the opaque meshes: texture (TextureLibrary, in one texture array) times colour, lit by the
//    light (darkened where the shadow map says so) plus a sky-and-ground ambient, faded into
//    the horizon colour by distance fog (Camera::fogStart..fogEnd);
// 3. the sky where no opaque mesh is: a gradient from the camera's clear colour overhead to a
//    paler horizon, with the sun's disc toward the light; then the see-through meshes;
// 4. the lens flares as additive glows on top, hidden behind what stands in front of them.
// Repeated shapes are instanced: per shape one draw for the solid meshes, one for those with a
// cut-out texture and one for the see-through ones (colour alpha below 1, drawn last, blended,
// in list order, casting no shadow), and one per shape into the shadow map. A cut-out casts a
// solid shadow. Instances wholly outside the view or the shadow square are left out.
// Needs a current GL 3.3 context from Create to destruction.
class GlScenePass {
 public:
  static constexpr int kShadowMapSize = 768;  // texels on a side
  static constexpr float kShadowRadius = 60;  // metres, half the side of the shadowed square

  GlScenePass() = default;
  ~GlScenePass();
  GlScenePass(const GlScenePass&) = delete;
  GlScenePass& operator=(const GlScenePass&) = delete;

  bool Create(std::string& error);
  // Draws into the bound framebuffer at the frame's size; its depth buffer is cleared here.
  void Draw(const RenderFrame& frame);

  const ScenePassStats& stats() const { return stats_; }
  int drawCalls() const { return stats_.drawCalls; }

 private:
  struct Shape {
    GLuint vao = 0, vertices = 0, indices = 0;
    GLsizei indexCount = 0;
  };
  // A run of instances in instances_, drawn with one call.
  struct Batch {
    size_t shape = 0;
    size_t first = 0;  // index of its first instance
    size_t count = 0;
  };
  struct Sun;
  bool CreateShapes();
  bool CreateTextures();
  bool CreateShadowMap();
  void Gather(const RenderFrame& frame, const Sun& sun);
  void DrawShadowMap(const Sun& sun);
  void DrawSky(const CameraView& camera, float aspect, const Sun& sun);
  // The opaque meshes, then `drawSky` behind them, then the see-through ones over both.
  void DrawMeshes(const RenderFrame& frame, const Sun& sun, const std::function<void()>& drawSky);
  void DrawBatch(const Batch& batch, bool shadowPass);
  void DrawFlares(const RenderFrame& frame);

  GlProgram solidProgram_, cutoutProgram_, shadowProgram_, skyProgram_, flareProgram_;
  std::array<Shape, EnumNames<MeshKind>::names.size()> shapes_{};  // by MeshKind
  GLuint instanceBuffer_ = 0;
  GLuint textures_ = 0;              // 2D array: layer 0 white, then TextureLibrary's
  std::vector<bool> layerHasHoles_;  // by layer
  GLuint shadowMap_ = 0, shadowFramebuffer_ = 0;
  GLuint emptyVao_ = 0;  // the sky's vertices come from gl_VertexID
  GLuint flareVao_ = 0, flareBuffer_ = 0;
  std::vector<float> instances_;  // every batch's instance data, uploaded once a frame
  std::vector<Batch> solid_, cutout_, blended_, casters_;
  std::vector<float> flareVertices_;
  ScenePassStats stats_;
};

}  // namespace busline
