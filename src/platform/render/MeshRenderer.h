#pragma once

#include "platform/core/Component.h"
#include "platform/render/Material.h"

namespace busline {

template <class T>
class TypeInfo;

// Draws the shape of the MeshFilter on the same object with its material, while the renderer
// is enabled and its object active in the hierarchy. A renderer without a MeshFilter draws
// nothing; the renderer reports that once when it first collects a frame.
//
// Game code changes the look through material(): `renderer.material().mainTextureOffset = ...`.
class MeshRenderer : public Behaviour {
 public:
  bool castShadows = true;  // the mesh darkens what lies behind it from a light; default true

  // This renderer's own material (see Material); scenes set it as the field "material".
  Material& material() { return material_; }
  const Material& material() const { return material_; }

  static void Describe(TypeInfo<MeshRenderer>& t);

 private:
  friend class RenderSystem;
  Material material_;              // default: white, untextured
  bool reportedNoFilter_ = false;  // the missing-MeshFilter report is made once
};

}  // namespace busline
