/*
 * Loads materials, animator parameters and animator states from JSON for the FieldTraits
 * specialisations. Each loader checks that it has an object, rejects unknown keys, fills a fresh
 * value key by key and moves it into the target only when everything has passed. A failed load
 * therefore returns false with an error text and leaves the target as it was. Keys that are left
 * out keep the type's defaults, except the name, which parameters and states require.
 */
#include "platform/render/RenderFields_internal.h"

#include <initializer_list>
#include <string_view>

#include "platform/render/TextureLibrary.h"

namespace busline::render_internal {

namespace {

// True when every key of the object is one of `keys`; otherwise an error naming the stranger.
bool OnlyKeys(const nlohmann::json& j, std::initializer_list<std::string_view> keys,
              std::string& error) {
  // The first unknown key ends the check, and the error lists the accepted keys so that a
  // misspelling is easy to spot in scene data.
  for (auto it = j.begin(); it != j.end(); ++it) {
    bool known = false;
    for (std::string_view k : keys)
      known = known || it.key() == k;
    if (known) continue;
    error = "unknown key \"" + it.key() + "\"; expected";
    for (std::string_view k : keys)
      error += " " + std::string(k);
    return false;
  }
  return true;
}

// Loads j[key] into f with the field kind's own loader, when the key is there; the error is
// prefixed with the key.
template <class F>
bool LoadKey(const nlohmann::json& j, const char* key, F& f, LoadContext& ctx, std::string& e) {
  // A missing key is not an error: f keeps the value it already had.
  if (!j.contains(key)) return true;
  if (FieldTraits<F>::Load(f, j[key], ctx, e)) return true;
  // The prefix tells which key failed, since the field's own loader does not receive the key.
  e = std::string(key) + ": " + e;
  return false;
}

bool LoadName(const nlohmann::json& j, std::string& name, std::string& error) {
  // The order matters: operator[] on a const JSON object needs the key to exist, and get needs a
  // string.
  if (!j.contains("name") || !j["name"].is_string() || j["name"].get<std::string>().empty()) {
    error = "needs a \"name\" that is a non-empty string";
    return false;
  }
  name = j["name"].get<std::string>();
  return true;
}

bool ExpectObject(const nlohmann::json& j, const char* form, std::string& error) {
  if (j.is_object()) return true;
  error = std::string("expected ") + form + ", found " + type_internal::Describe(j);
  return false;
}

}  // namespace

bool LoadMaterial(Material& m, const nlohmann::json& j, LoadContext& ctx, std::string& error) {
  if (!ExpectObject(j, "a material {\"color\", \"texture\", ...}", error)) return false;
  if (!OnlyKeys(j, {"color", "texture", "mainTextureOffset", "mainTextureScale"}, error)) {
    return false;
  }
  // Starts from the defaults, not from m, so reloading a material drops settings the new data
  // leaves out.
  Material loaded;
  if (!LoadKey(j, "color", loaded.color, ctx, error) ||
      !LoadKey(j, "texture", loaded.texture, ctx, error) ||
      !LoadKey(j, "mainTextureOffset", loaded.mainTextureOffset, ctx, error) ||
      !LoadKey(j, "mainTextureScale", loaded.mainTextureScale, ctx, error)) {
    return false;
  }
  // An empty texture name means untextured and skips the lookup; an unknown name fails at load
  // time instead of when drawing.
  if (!loaded.texture.empty() && TextureLibrary::Shared().Find(loaded.texture) < 0) {
    error = "texture: no texture named \"" + loaded.texture + "\" (see TextureLibrary.h)";
    return false;
  }
  m = std::move(loaded);
  return true;
}

std::string DescribeMaterial(const Material& m) {
  return "color " + ValueToString(m.color) + " texture " + ValueToString(m.texture) + " offset " +
         ValueToString(m.mainTextureOffset) + " scale " + ValueToString(m.mainTextureScale);
}

bool LoadParameter(AnimatorParameter& p, const nlohmann::json& j, LoadContext& ctx,
                   std::string& error) {
  if (!ExpectObject(j, "a parameter {\"name\", \"default\"}", error)) return false;
  if (!OnlyKeys(j, {"name", "default"}, error)) return false;
  AnimatorParameter loaded;
  if (!LoadName(j, loaded.name, error)) return false;
  if (!LoadKey(j, "default", loaded.defaultValue, ctx, error)) return false;
  // The current value starts at the default; without this it would ignore the scene's "default".
  loaded.value = loaded.defaultValue;
  p = std::move(loaded);
  return true;
}

bool LoadState(AnimatorState& s, const nlohmann::json& j, LoadContext& ctx, std::string& error) {
  if (!ExpectObject(j, "a state {\"name\", \"when\"}", error)) return false;
  if (!OnlyKeys(j, {"name", "when"}, error)) return false;
  AnimatorState loaded;
  if (!LoadName(j, loaded.name, error)) return false;
  if (!LoadKey(j, "when", loaded.condition, ctx, error)) return false;
  // A lone "!" names no parameter to test. An empty condition is accepted, but whether a named
  // parameter exists is not checked here.
  if (loaded.condition == "!") {
    error = "when: \"!\" needs a parameter name after it";
    return false;
  }
  s = std::move(loaded);
  return true;
}

}  // namespace busline::render_internal
