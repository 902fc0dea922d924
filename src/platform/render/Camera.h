#pragma once

#include "platform/core/Component.h"
#include "platform/math/Color.h"
#include "platform/render/Matrix4.h"

namespace busline {

template <class T>
class TypeInfo;

// A perspective view from its object: it looks along the object's forward (+z) with the
// object's up, from the object's world position (its scale is ignored). The renderer draws
// through the main camera only. The sky is a gradient from clearColor overhead to a paler
// horizon; distance fog fades far geometry into that horizon colour between fogStart and fogEnd.
//
// Lifecycle: Awake checks the authored clip planes (farClip above nearClip) and logs a bad pair
// once, naming the scene and the object; the projection stays finite either way.
class Camera : public Behaviour {
 public:
  static constexpr float kMinFieldOfView = 1;    // degrees
  static constexpr float kMaxFieldOfView = 179;  // degrees

  float nearClip = 0.3f;  // metres, above 0; default 0.3 (a scene value of 0 or less is an error)
  float farClip = 1000;   // metres, above nearClip (see Awake); default 1000
  Color clearColor{0.36f, 0.58f, 0.86f, 1};  // RGBA 0..1, the sky overhead; default sky blue
  float fogStart = 60;  // metres: nearer than this the air is clear; default 60
  float fogEnd = 450;   // metres: from here on all is the horizon's colour; at or below fogStart
                        // there is no fog; default 450

  Camera();
  ~Camera() override;

  // The vertical field of view in degrees, 1..179; default 60. The setter clamps (a scene value
  // too); NaN leaves the value as it was.
  float fieldOfView() const { return fieldOfView_; }
  void SetFieldOfView(float degrees);

  // The main camera: the first Camera that is enabled, on an object active in the hierarchy and
  // tagged "MainCamera", and not being destroyed, in the engine's object order (the run-wide
  // scene first, then the active scene, depth-first in file order, components in their order on
  // the object). Null when there is none or no engine runs. Cheap: it looks only at cameras.
  static Camera* main();

  // World -> view space: x right, y up, +z ahead of the camera (the world's own handedness).
  Matrix4 worldToCameraMatrix() const;
  // View -> clip space for a screen of `aspect` = width / height (GL depth range, see
  // Matrix4::Perspective). Uses nearClip at least 0.01 m and farClip above it, so it is always
  // finite.
  Matrix4 projectionMatrix(float aspect) const;

  void Awake() override;

  static void Describe(TypeInfo<Camera>& t);

 private:
  float fieldOfView_ = 60;  // degrees, kept in 1..179 by SetFieldOfView
};

}  // namespace busline
