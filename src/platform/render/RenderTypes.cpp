#include "platform/render/RenderTypes.h"

#include <functional>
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

// A field that must be above (or at least) a bound.
template <class T>
void AtLeast(TypeDesc& type, std::string_view field, float T::*member, float bound, bool strict) {
  AfterLoad<T>(type, field, [member, bound, strict](T& c, std::string& error) {
    const float v = c.*member;
    if (strict ? v > bound : v >= bound) return true;
    error = std::string("expected a value ") + (strict ? "above " : "of at least ") +
            ValueToString(bound) + ", found " + ValueToString(v);
    return false;
  });
}

// An enum read from a number must be one of its names' values.
template <class T, class E>
void InRange(TypeDesc& type, std::string_view field, E T::*member) {
  AfterLoad<T>(type, field, [member](T& c, std::string& error) {
    const auto& names = EnumNames<E>::names;
    const size_t v = static_cast<size_t>(c.*member);
    if (v < names.size()) return true;
    error = "expected one of";
    for (std::string_view n : names)
      error += " " + std::string(n);
    error += ", found " + std::to_string(v);
    return false;
  });
}

void RegisterCamera(TypeRegistry& registry) {
  TypeDesc& camera = registry.Register<Camera>("Camera");
  AfterLoad<Camera>(camera, "fieldOfView", [](Camera& c, std::string&) {
    c.SetFieldOfView(c.fieldOfView());
    return true;
  });
  AtLeast<Camera>(camera, "nearClip", &Camera::nearClip, 0, true);
  AtLeast<Camera>(camera, "farClip", &Camera::farClip, 0, true);
}

void RegisterAnimator(TypeRegistry& registry) {
  TypeDesc& animator = registry.Register<Animator>("Animator");
  AtLeast<Animator>(animator, "speed", &Animator::speed, 0, false);
  AfterLoad<Animator>(animator, "parameters", [](Animator& a, std::string& error) {
    std::set<std::string_view> seen;
    for (const AnimatorParameter& p : a.parameters) {
      if (seen.insert(p.name).second) continue;
      error = "the parameter \"" + p.name + "\" is named twice";
      return false;
    }
    return true;
  });
}

}  // namespace

void RegisterRenderTypes(TypeRegistry& registry) {
  RegisterCamera(registry);
  InRange<MeshFilter>(registry.Register<MeshFilter>("MeshFilter"), "mesh", &MeshFilter::mesh);
  registry.Register<MeshRenderer>("MeshRenderer");
  TypeDesc& light = registry.Register<Light>("Light");
  InRange<Light>(light, "lightType", &Light::lightType);
  AtLeast<Light>(light, "intensity", &Light::intensity, 0, false);
  AtLeast<Light>(light, "range", &Light::range, 0, true);
  AtLeast<LensFlare>(registry.Register<LensFlare>("LensFlare"), "brightness",
                     &LensFlare::brightness, 0, false);
  RegisterAnimator(registry);
}

}  // namespace busline
