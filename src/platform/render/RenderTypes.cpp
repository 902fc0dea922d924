/*
 * Hands each render component type to the registry under a fixed name; Animator alone also gets a
 * check that rejects a parameter list in which a name repeats.
 */
#include "platform/render/RenderTypes.h"

#include <set>
#include <string>
#include <string_view>

#include "platform/core/TypeInfo.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/LensFlare.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

namespace busline {

namespace {

void RegisterAnimator(TypeRegistry& registry) {
  TypeDesc& animator = registry.Register<Animator>("Animator");
  AfterLoad<Animator>(animator, "parameters", [](Animator& a, std::string& error) {
    std::set<std::string_view> seen;
    for (const AnimatorParameter& p : a.parameters) {
      // insert gives false in `second` for a name already in the set, so the first repeat ends the
      // loop and is the one reported. The views stay valid because nothing here changes
      // a.parameters.
      if (seen.insert(p.name).second) continue;
      error = "the parameter \"" + p.name + "\" is named twice";
      return false;
    }
    return true;
  });
}

}  // namespace

void RegisterRenderTypes(TypeRegistry& registry) {
  registry.Register<Camera>("Camera");
  registry.Register<MeshFilter>("MeshFilter");
  registry.Register<MeshRenderer>("MeshRenderer");
  registry.Register<Light>("Light");
  registry.Register<LensFlare>("LensFlare");
  RegisterAnimator(registry);
}

}  // namespace busline
