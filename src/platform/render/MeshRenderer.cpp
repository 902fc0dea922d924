/*
 * Registers the renderer's two scene fields; the material loads through the FieldTraits
 * specialisation in RenderFields_internal.h.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/core/TypeInfo.h"
#include "platform/render/RenderFields_internal.h"

namespace busline {

void MeshRenderer::Describe(TypeInfo<MeshRenderer>& t) {
  t.field("material", &MeshRenderer::material_).field("castShadows", &MeshRenderer::castShadows);
}

}  // namespace busline
