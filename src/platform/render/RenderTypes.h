#pragma once

namespace busline {

class TypeRegistry;

// Registers the render components under their class names: Camera, MeshFilter, MeshRenderer,
// Light, LensFlare, Animator. The RenderSystem is not a component; the app adds it.
void RegisterRenderTypes(TypeRegistry& registry);

}  // namespace busline
