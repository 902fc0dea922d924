/*
 * Registers the mesh field with TypeInfo under the name scene data uses.
 */
#include "platform/render/MeshFilter.h"

#include "platform/core/TypeInfo.h"

namespace busline {

void MeshFilter::Describe(TypeInfo<MeshFilter>& t) {
  t.field("mesh", &MeshFilter::mesh);
}

}  // namespace busline
