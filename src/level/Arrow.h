#pragma once

#include "platform/core/Engine.h"
#include "platform/core/TypeInfo.h"

namespace busline {

class MeshRenderer;

// A scrolling guidance arrow: the texture of a quad's material slides along its width with game
// time, `scrollSpeed` texture widths per second (toward negative x by default).
//
// Lifecycle: Start takes the quad's renderer; Update sets the material's main-texture offset to
// (game time since the start x scrollSpeed, 0).
class Arrow : public Behaviour {
 public:
  Ref<GameObject> quadObject;  // a quad with a MeshRenderer
  float scrollSpeed = -0.5f;   // texture widths per second; default -0.5

  void Start() override;
  void Update() override;

  static void Describe(TypeInfo<Arrow>& t);

 private:
  Ref<MeshRenderer> quadRenderer;  // quadObject's renderer, from Start on
};

}  // namespace busline
