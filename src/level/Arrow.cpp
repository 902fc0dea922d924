/*
 * Start looks the renderer up once, and Update reuses it every frame.
 */
#include "level/Arrow.h"

#include "platform/render/MeshRenderer.h"

namespace busline {

void Arrow::Start() {
  quadObject.With([this](GameObject& q) { quadRenderer.Set(q.GetComponent<MeshRenderer>()); });
}

void Arrow::Update() {
  quadRenderer.With([this](MeshRenderer& r) {
    // Computed from total time, not added up per frame, so rounding errors do not accumulate: 3 s
    // at -0.5 gives -1.5.
    r.material().mainTextureOffset = {static_cast<float>(Time::time()) * scrollSpeed, 0};
  });
}

void Arrow::Describe(TypeInfo<Arrow>& t) {
  t.field("quadObject", &Arrow::quadObject)
      .field("scrollSpeed", &Arrow::scrollSpeed, Limits::Unit("widths/s"));
}

}  // namespace busline
