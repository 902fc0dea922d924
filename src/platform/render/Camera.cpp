#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/TypeInfo.h"
#include "platform/math/Mathf.h"

namespace busline {

namespace {

constexpr float kMinNearClip = 0.01f;  // metres: keeps the projection's depth finite

// Every live camera, so that main() looks at a handful of components, not the whole tree.
std::vector<Camera*>& Cameras() {
  static std::vector<Camera*> cameras;
  return cameras;
}

bool BeingDestroyed(const GameObject& object) {
  for (const GameObject* o = &object; o; o = o->parent()) {
    if (o->destroyed()) return true;
  }
  return false;
}

bool Qualifies(const Camera& c) {
  return !c.destroyed() && c.isActiveAndEnabled() && c.CompareTag("MainCamera") &&
         !BeingDestroyed(c.gameObject());
}

// The camera's place in the engine's object order: the scene (run-wide first), the sibling
// index of each object from the root down, then the component's index on its object. A parent's
// key is a prefix of its children's, so comparing keys gives depth-first order.
std::vector<int> OrderKey(const Camera& c) {
  const GameObject& object = c.gameObject();
  std::vector<int> key;
  for (size_t i = 0; i < object.componentCount(); ++i) {
    if (&object.component(i) == &c) key.push_back(static_cast<int>(i));
  }
  for (const GameObject* o = &object; o; o = o->parent())
    key.push_back(o->siblingIndex());
  Engine* engine = Engine::TryGet();
  key.push_back(engine && object.scene() == &engine->runWideScene() ? 0 : 1);
  std::reverse(key.begin(), key.end());
  return key;
}

}  // namespace

Camera::Camera() {
  Cameras().push_back(this);
}

Camera::~Camera() {
  auto& cameras = Cameras();
  cameras.erase(std::remove(cameras.begin(), cameras.end(), this), cameras.end());
}

void Camera::SetFieldOfView(float degrees) {
  if (std::isnan(degrees)) return;
  fieldOfView_ = Mathf::Clamp(degrees, kMinFieldOfView, kMaxFieldOfView);
}

Camera* Camera::main() {
  if (!Engine::TryGet()) return nullptr;
  Camera* best = nullptr;
  std::vector<int> bestKey;
  for (Camera* c : Cameras()) {
    if (!Qualifies(*c)) continue;
    if (!best) {
      best = c;
      continue;
    }
    if (bestKey.empty()) bestKey = OrderKey(*best);
    std::vector<int> key = OrderKey(*c);
    if (key < bestKey) {
      best = c;
      bestKey = std::move(key);
    }
  }
  return best;
}

Matrix4 Camera::worldToCameraMatrix() const {
  const Transform& t = transform();
  return Matrix4::WorldToLocalRigid(t.position(), t.rotation());
}

Matrix4 Camera::projectionMatrix(float aspect) const {
  const float nearPlane = std::max(nearClip, kMinNearClip);
  const float farPlane = std::max(farClip, nearPlane * 1.001f);
  return Matrix4::Perspective(fieldOfView_, aspect > 0 ? aspect : 1.0f, nearPlane, farPlane);
}

void Camera::Awake() {
  if (farClip > nearClip) return;
  const Scene* scene = gameObject().scene();
  Log::Write("Camera: " + (scene ? scene->name() : std::string("no scene")) + ": " +
             gameObject().path() + ": farClip " + ValueToString(farClip) +
             " is not above nearClip " + ValueToString(nearClip));
}

void Camera::Describe(TypeInfo<Camera>& t) {
  t.field("fieldOfView", &Camera::fieldOfView_, Limits::Between(1, 179, "deg"))
      .field("nearClip", &Camera::nearClip, Limits::Above(0, "m"))
      .field("farClip", &Camera::farClip, Limits::Above(0, "m"))
      .field("clearColor", &Camera::clearColor)
      .field("fogStart", &Camera::fogStart, Limits::Unit("m"))
      .field("fogEnd", &Camera::fogEnd, Limits::Unit("m"))
      .method("SetFieldOfView", &Camera::SetFieldOfView);
}

}  // namespace busline
