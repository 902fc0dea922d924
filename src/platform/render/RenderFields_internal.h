#pragma once

// How the render model's structured fields load from scene data and read back. Included by
// the .cpp files whose Describe names them; the TypeInfo field machinery picks these up.

#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/TypeInfo.h"
#include "platform/render/Animator.h"
#include "platform/render/Material.h"

namespace busline {

namespace render_internal {
bool LoadMaterial(Material& m, const nlohmann::json& j, LoadContext& ctx, std::string& error);
std::string DescribeMaterial(const Material& m);  // the read-back text
bool LoadParameter(AnimatorParameter& p, const nlohmann::json& j, LoadContext& ctx,
                   std::string& error);
bool LoadState(AnimatorState& s, const nlohmann::json& j, LoadContext& ctx, std::string& error);
}  // namespace render_internal

// Reads back as text: "color (1, 1, 1, 1) texture "arrow" offset (0, 0) scale (1, 1)".
template <>
struct FieldTraits<Material> {
  static constexpr FieldKind kind = FieldKind::String;
  static bool Load(Material& f, const nlohmann::json& j, LoadContext& ctx, std::string& e) {
    return render_internal::LoadMaterial(f, j, ctx, e);
  }
  static Value Read(const Material& f) { return render_internal::DescribeMaterial(f); }
};

// Reads back as its name.
template <>
struct FieldTraits<AnimatorParameter> {
  static constexpr FieldKind kind = FieldKind::String;
  static bool Load(AnimatorParameter& f, const nlohmann::json& j, LoadContext& ctx,
                   std::string& e) {
    return render_internal::LoadParameter(f, j, ctx, e);
  }
  static Value Read(const AnimatorParameter& f) { return f.name; }
};

// Reads back as its name.
template <>
struct FieldTraits<AnimatorState> {
  static constexpr FieldKind kind = FieldKind::String;
  static bool Load(AnimatorState& f, const nlohmann::json& j, LoadContext& ctx, std::string& e) {
    return render_internal::LoadState(f, j, ctx, e);
  }
  static Value Read(const AnimatorState& f) { return f.name; }
};

}  // namespace busline
