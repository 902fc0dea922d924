#pragma once

#include <optional>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/render/Light.h"
#include "platform/render/Matrix4.h"
#include "platform/render/MeshFilter.h"
#include "platform/ui/UISystem.h"

namespace busline {

class Camera;
class GameObject;
class LensFlare;
struct Material;

// The draw list of one frame, which RenderSystem hands to the backend. A backend draws it in
// this order: clear to the camera's colour (black without a camera), the lit meshes, the lens
// flares over them, then the UI pass on top. Every list is in the engine's object order (the
// run-wide scene first, then the active scene, depth-first in file order, components in their
// order on an object); `ui` is in UISystem's draw order, later on top.
//
// World matrices follow the engine's transform model: T(position) * R(rotation) * S(lossyScale)
// of the object's world values, so a mesh is drawn exactly where Transform says it is (a
// non-uniform scale does not shear the children). The world is left-handed: x right, y up,
// +z forward; view space is the same kind, and the projection keeps it (no mirror), so a
// triangle keeps its winding on screen.
//
// Pointers are valid only while the backend's DrawFrame runs.
struct CameraView {
  const Camera* camera = nullptr;  // the main camera (Camera::main())
  Matrix4 view;                    // world -> view: x right, y up, +z ahead
  Matrix4 projection;              // view -> clip for the frame's aspect, GL depth range
  Vector3 position;                // world, metres
  Color clearColor;                // RGBA 0..1
  float fieldOfView = 60;          // degrees, vertical
  float nearClip = 0.3f;           // metres
  float farClip = 1000;            // metres
  float fogStart = 60;             // metres, see Camera
  float fogEnd = 450;              // metres; at or below fogStart: no fog
};

struct LightItem {
  const Light* light = nullptr;
  LightType type = LightType::Directional;
  Vector3 position;     // world, metres (Point)
  Vector3 direction;    // world unit vector the light shines along (Directional): its forward
  Color color;          // RGB 0..1
  float intensity = 1;  // 0 and up
  float range = 10;     // metres (Point)
};

struct MeshItem {
  const GameObject* object = nullptr;  // the renderer's object (to find an Animator later)
  MeshKind mesh = MeshKind::Box;       // shape in object space, see MeshKind
  Matrix4 world;                       // object -> world
  const Material* material = nullptr;  // the renderer's material; never null
  bool castShadows = true;
};

struct FlareItem {
  const LensFlare* flare = nullptr;
  Vector3 position;      // world, metres
  Color color;           // RGBA 0..1
  float brightness = 1;  // 0 and up
};

struct RenderFrame {
  int width = 1920;  // screen pixels (UISystem's screen size)
  int height = 1080;
  std::optional<CameraView> camera;  // none: no main camera, only the UI pass is drawn
  std::vector<LightItem> lights;     // enabled lights on active objects
  std::vector<MeshItem> meshes;      // enabled renderers with a MeshFilter on active objects
  std::vector<FlareItem> flares;     // enabled flares on active objects
  std::vector<UiDrawable> ui;        // UISystem::ForEachDrawable; empty without a UISystem

  // Empties every list, keeping their storage for the next frame.
  void Clear() {
    camera.reset();
    lights.clear();
    meshes.clear();
    flares.clear();
    ui.clear();
  }
};

}  // namespace busline
