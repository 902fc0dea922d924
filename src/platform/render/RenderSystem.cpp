/*
 * Turns the live scenes into a RenderFrame and hands it to the backend. Render refills the one
 * frame_ it keeps, and Collect gathers the camera, then walks the run-wide scene and the active
 * scene, then copies the UI drawables. Visit goes depth-first, passing each object's world pose
 * down to its children and sorting its enabled lights, renderers and flares into the lists. The
 * items point into live objects, so the frame must be drawn before those change or go away.
 */
#include "platform/render/RenderSystem.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/LensFlare.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/NullRenderBackend.h"

namespace busline {

// An object's world position, rotation and lossy scale, carried down the walk so that each
// object costs one step instead of a climb to its root. The same arithmetic as Transform's, so
// the result is the same to the bit.
struct RenderSystem::WorldPose {
  Vector3 position;
  Quaternion rotation;
  Vector3 scale;

  static WorldPose Of(const Transform& t, const WorldPose* parent) {
    if (!parent) return {t.localPosition, t.localRotation, t.localScale};
    // The child's offset is scaled, then rotated, then added: under an unrotated parent at x = 10
    // with scale 2, a local x of 1 lands at 12.
    return {parent->position + parent->rotation * Vector3::Scale(parent->scale, t.localPosition),
            parent->rotation * t.localRotation, Vector3::Scale(parent->scale, t.localScale)};
  }
};

RenderSystem::RenderSystem(std::unique_ptr<RenderBackend> backend)
    : backend_(backend ? std::move(backend) : std::make_unique<NullRenderBackend>()) {}

RenderSystem::~RenderSystem() = default;

void RenderSystem::Render() {
  // Skips the whole walk when nothing would be drawn, which also means no missing-MeshFilter
  // report is made.
  if (!backend_->drawsFrames()) return;
  Collect(frame_);
  backend_->DrawFrame(frame_);
}

void RenderSystem::Collect(RenderFrame& frame) {
  frame.Clear();
  const Vector2 screen = UISystem::CurrentScreenSize();
  frame.width = static_cast<int>(screen.x);
  frame.height = static_cast<int>(screen.y);
  Engine* engine = Engine::TryGet();
  // Without an engine the frame keeps its size but has no camera and empty lists.
  if (!engine) return;
  CollectCamera(frame);
  // The run-wide scene comes first to keep the frame's object order; there may be no active scene.
  for (Scene* scene : {&engine->runWideScene(), engine->activeScene()}) {
    if (!scene) continue;
    for (size_t i = 0; i < scene->rootCount(); ++i)
      Visit(*scene->root(i), nullptr, frame);
  }
  if (const UISystem* ui = engine->FindSystem<UISystem>()) {
    ui->ForEachDrawable([&frame](const UiDrawable& d) { frame.ui.push_back(d); });
  }
}

void RenderSystem::CollectCamera(RenderFrame& frame) const {
  const Camera* camera = Camera::main();
  if (!camera) return;
  const Transform& t = camera->transform();
  CameraView view;
  view.camera = camera;
  view.view = camera->worldToCameraMatrix();
  view.projection =
      camera->projectionMatrix(static_cast<float>(frame.width) / static_cast<float>(frame.height));
  view.position = t.position();
  view.clearColor = camera->clearColor;
  view.fieldOfView = camera->fieldOfView();
  view.nearClip = camera->nearClip;
  view.farClip = camera->farClip;
  view.fogStart = camera->fogStart;
  view.fogEnd = camera->fogEnd;
  frame.camera = view;
}

void RenderSystem::Visit(GameObject& object, const WorldPose* parent, RenderFrame& frame) {
  // Returning here skips the children too, so a destroyed or inactive object hides its whole
  // subtree.
  if (object.destroyed() || !object.activeInHierarchy()) return;
  const WorldPose pose = WorldPose::Of(object.transform(), parent);
  for (size_t i = 0; i < object.componentCount(); ++i) {
    Component& c = object.component(i);
    if (c.destroyed() || !c.enabled()) continue;
    if (auto* light = dynamic_cast<Light*>(&c)) {
      frame.lights.push_back({light, light->lightType, pose.position,
                              pose.rotation * Vector3::forward(), light->color, light->intensity,
                              light->range});
    } else if (auto* renderer = dynamic_cast<MeshRenderer*>(&c)) {
      // Only the renderer's own enabled state was tested above; the filter's is not looked at.
      const MeshFilter* filter = object.GetComponent<MeshFilter>();
      if (!filter) {
        if (!renderer->reportedNoFilter_) {
          // The flag lives on the renderer and is set before logging, so the message does not
          // repeat every frame.
          renderer->reportedNoFilter_ = true;
          Log::Write("MeshRenderer: " + object.path() + ": no MeshFilter; nothing is drawn");
        }
        continue;
      }
      frame.meshes.push_back({&object, filter->mesh,
                              Matrix4::TRS(pose.position, pose.rotation, pose.scale),
                              &renderer->material(), renderer->castShadows});
    } else if (auto* flare = dynamic_cast<LensFlare*>(&c)) {
      frame.flares.push_back({flare, pose.position, flare->color, flare->brightness});
    }
  }
  for (size_t i = 0; i < object.childCount(); ++i)
    Visit(*object.child(i), &pose, frame);
}

bool RenderSystem::CaptureScreenshot(const std::string& path, int scale) {
  // Scales of 0 or less stop here, so a backend can rely on 1 or more.
  if (scale < 1) {
    Log::Write("CaptureScreenshot " + path + ": scale " + std::to_string(scale) +
               " is below 1; nothing is written");
    return false;
  }
  return backend_->CaptureScreenshot(path, scale);
}

}  // namespace busline
