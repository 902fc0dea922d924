/*
 * Turns JSON scene and prefab documents into trees of objects in two passes. The first walks the
 * JSON depth first, creating objects and components, loading fields and recording ids, while
 * references and bindings handed to the builder are only queued. The second resolves that queue
 * against the finished id table, so a reference may name an object that comes later. A prefab
 * instance is built from a copy of the prefab's JSON with the overrides written into it. A failure
 * is recorded once and unwinds the walk through null or false returns. Parsed documents are cached
 * for reuse.
 */
#include "platform/core/SceneLoader.h"

#include <fstream>
#include <functional>
#include <sstream>

#include "platform/core/Binding.h"
#include "platform/core/GameObject.h"
#include "platform/core/JsonReader.h"
#include "platform/core/LoadContext.h"
#include "platform/core/TypeInfo.h"
#include "platform/core/TypeRegistry.h"

namespace busline {

using nlohmann::json;

namespace {

// Ends the recursion when a prefab places itself, directly or through others.
constexpr int kMaxPrefabDepth = 16;

std::string Quote(const std::string& s) {
  return "\"" + JsonReader::Excerpt(s) + "\"";
}

// Builds objects of one file (and the prefabs it places), then resolves its references.
class Builder final : public LoadContext {
 public:
  Builder(SceneLoader& loader, const TypeRegistry& registry, const std::string& file,
          std::string sceneName)
      : loader_(loader), registry_(registry), sceneName_(std::move(sceneName)) {
    files_.push_back(file);
  }

  std::unique_ptr<GameObject> BuildObject(const json& j) {
    if (!j.is_object()) return Fail("expected an object, found " + type_internal::Describe(j));
    if (j.contains("prefab")) return BuildInstance(j);
    static const char* kKeys[] = {"id",        "name",       "tag",     "active",
                                  "transform", "components", "children"};
    std::string id, name;
    if (!OptString(j, "id", id) || !OptString(j, "name", name)) return nullptr;
    auto object =
        std::make_unique<GameObject>(name.empty() ? (id.empty() ? "GameObject" : id) : name);
    path_.push_back(object->name());
    // On failure the name stays on path_, since the whole build is given up. The address kept by
    // RegisterId outlives moves of the unique_ptr, which do not move the object itself.
    if (!CheckKeys(j, kKeys) || !ApplyCommon(j, *object) || !RegisterId(id, *object) ||
        !BuildComponents(j, *object) || !BuildChildren(j, *object)) {
      return nullptr;
    }
    path_.pop_back();
    return object;
  }

  // Call once all objects are built, when ids_ is complete. References go before bindings because
  // ResolveBinding peeks at a binding's target, which a deferred reference may have to fill.
  bool Resolve() {
    for (const Deferred& d : deferred_) {
      auto it = ids_.find(d.key);
      if (it == ids_.end()) return FailAt(d.site, "reference to unknown id " + Quote(d.id));
      std::string error;
      if (!d.set(*it->second, error)) return FailAt(d.site, error);
    }
    for (const DeferredBinding& d : bindings_) {
      if (!ResolveBinding(*d.binding, d.site)) return false;
    }
    return true;
  }

  const std::string& error() const { return error_; }

  // LoadContext
  std::string Site() const override {
    return loader_.DisplayPath(files_.back()) + ": " + ObjectPath() + ": " + field_;
  }
  std::shared_ptr<const std::string> HandleSite() const override {
    return std::make_shared<const std::string>(sceneName_ + ": " + ObjectPath() + ": " + field_);
  }
  // The site text is taken now because path_, files_ and field_ will have moved on by the time
  // Resolve runs. Inside instance "bus1" the id "door" is stored under the key "bus1/door", while
  // "/door" is stored as "door".
  void DeferReference(std::string id, std::function<bool(GameObject&, std::string&)> set) override {
    // A leading slash reaches past every prefab scope to the top of the file being built.
    std::string key = !id.empty() && id[0] == '/' ? id.substr(1) : Prefix() + id;
    deferred_.push_back({std::move(key), id, std::move(set), Site()});
  }
  // Keeps the address, not a copy: Resolve writes the type, method and converted argument into
  // this binding, so it must stay in place until then.
  void DeferBinding(Binding& binding) override { bindings_.push_back({&binding, Site()}); }
  bool CheckPrefab(const std::string& path, std::string& error) override {
    const json* doc = loader_.Document(path, error);
    if (!doc) return false;
    if (!doc->is_object() || !doc->contains("object")) {
      error = "prefab " + Quote(path) + " has no \"object\"";
      return false;
    }
    return true;
  }
  void PushIndex(size_t index) override {
    fieldStack_.push_back(field_);
    field_ += "[" + std::to_string(index) + "]";
  }
  void PopIndex() override {
    field_ = fieldStack_.back();
    fieldStack_.pop_back();
  }

 private:
  struct Deferred {
    std::string key;  // scoped id
    std::string id;   // as written
    std::function<bool(GameObject&, std::string&)> set;
    std::string site;
  };
  struct DeferredBinding {
    Binding* binding;
    std::string site;
  };

  // The null result serves both kinds of caller: functions returning a pointer pass it on, and
  // those returning bool write Fail(...) != nullptr, which is false. Errors after the first are
  // ignored, so the first cause is the one reported.
  std::nullptr_t Fail(const std::string& message) {
    if (error_.empty()) {
      error_ = loader_.DisplayPath(files_.back()) + ": " + ObjectPath() +
               (field_.empty() ? "" : ": " + field_) + ": " + message;
    }
    return nullptr;
  }
  bool FailAt(const std::string& site, const std::string& message) {
    if (error_.empty()) error_ = site + ": " + message;
    return false;
  }

  std::string ObjectPath() const {
    std::string p;
    for (const std::string& n : path_)
      p += (p.empty() ? "" : "/") + JsonReader::Excerpt(n);
    return p.empty() ? "(file)" : p;
  }
  std::string Prefix() const { return prefixes_.empty() ? std::string() : prefixes_.back(); }

  template <size_t N>
  bool CheckKeys(const json& j, const char* const (&keys)[N]) {
    for (auto it = j.begin(); it != j.end(); ++it) {
      bool known = false;
      for (const char* k : keys)
        known = known || it.key() == k;
      if (!known) return Fail("unknown key " + Quote(it.key())) != nullptr;
    }
    return true;
  }

  bool OptString(const json& j, const char* key, std::string& out) {
    if (!j.contains(key)) return true;
    if (!j[key].is_string()) {
      return Fail(std::string("\"") + key + "\" must be a string, found " +
                  type_internal::Describe(j[key])) != nullptr;
    }
    out = j[key].get<std::string>();
    return true;
  }

  // An object without an id is accepted but cannot be referenced. Uniqueness is per scope:
  // "bus1/door" and "bus2/door" can coexist, two "door" entries in one scope cannot.
  bool RegisterId(const std::string& id, GameObject& object) {
    if (id.empty()) return true;
    if (!ids_.emplace(Prefix() + id, &object).second) {
      return Fail("id " + Quote(id) + " is used twice") != nullptr;
    }
    return true;
  }

  // Runs on plain objects and a second time on the root of a prefab instance, so a key that is
  // absent must leave the object's present value alone. Given values replace the old ones; an
  // instance's position is not added to the prefab's.
  bool ApplyCommon(const json& j, GameObject& object) {
    if (j.contains("active")) {
      if (!j["active"].is_boolean()) {
        return Fail("\"active\" must be true or false, found " +
                    type_internal::Describe(j["active"])) != nullptr;
      }
      object.SetActive(j["active"].get<bool>());
    }
    if (j.contains("tag")) {
      std::string tag;
      if (!OptString(j, "tag", tag)) return false;
      object.SetTag(tag);
    }
    if (!j.contains("transform")) return true;
    const json& t = j["transform"];
    if (!t.is_object()) return Fail("\"transform\" must be an object") != nullptr;
    static const char* kKeys[] = {"position", "rotation", "scale"};
    if (!CheckKeys(t, kKeys)) return false;
    Transform& tr = object.transform();
    std::string e;
    float v[3];
    field_ = "transform.position";
    if (t.contains("position")) {
      if (!type_internal::LoadFloats(t["position"], v, 3, 3, e)) return Fail(e) != nullptr;
      tr.localPosition = {v[0], v[1], v[2]};
    }
    field_ = "transform.rotation";
    if (t.contains("rotation")) {
      if (!type_internal::LoadFloats(t["rotation"], v, 3, 3, e)) return Fail(e) != nullptr;
      tr.localRotation = Quaternion::Euler(v[0], v[1], v[2]);
    }
    field_ = "transform.scale";
    if (t.contains("scale")) {
      if (!type_internal::LoadFloats(t["scale"], v, 3, 3, e)) return Fail(e) != nullptr;
      tr.localScale = {v[0], v[1], v[2]};
    }
    field_.clear();
    return true;
  }

  bool BuildComponents(const json& j, GameObject& object) {
    if (!j.contains("components")) return true;
    const json& list = j["components"];
    if (!list.is_array()) return Fail("\"components\" must be an array") != nullptr;
    for (const json& c : list) {
      if (!BuildComponent(c, object)) return false;
    }
    return true;
  }

  bool BuildComponent(const json& c, GameObject& object) {
    if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
      return Fail("a component needs a \"type\"") != nullptr;
    }
    const std::string typeName = c["type"].get<std::string>();
    const TypeDesc* type = registry_.Find(typeName);
    if (!type) return Fail("unknown component type " + Quote(typeName)) != nullptr;
    if (!type->create) return Fail(typeName + " cannot be placed on an object") != nullptr;
    bool enabled = true;
    if (c.contains("enabled")) {
      if (!c["enabled"].is_boolean()) {
        field_ = typeName + ".enabled";
        return Fail("expected true or false, found " + type_internal::Describe(c["enabled"])) !=
               nullptr;
      }
      enabled = c["enabled"].get<bool>();
    }
    Component& component = object.AddComponent(type->create(), type, type->hooks, enabled);
    // nlohmann's default object type keeps its keys sorted, so fields load in alphabetical order,
    // and a field's load cannot count on the order in the file.
    for (auto it = c.begin(); it != c.end(); ++it) {
      if (it.key() == "type" || it.key() == "enabled") continue;
      // Must be set before load, which may call back into Site, DeferReference, DeferBinding or
      // PushIndex, and all of them read it.
      field_ = typeName + "." + it.key();
      const FieldInfo* field = type->FindField(it.key());
      if (!field) return Fail("unknown field") != nullptr;
      std::string e;
      if (!field->load(&component, it.value(), *this, e)) return Fail(e) != nullptr;
    }
    field_.clear();
    return true;
  }

  bool BuildChildren(const json& j, GameObject& object) {
    if (!j.contains("children")) return true;
    const json& list = j["children"];
    if (!list.is_array()) return Fail("\"children\" must be an array") != nullptr;
    for (const json& c : list) {
      std::unique_ptr<GameObject> child = BuildObject(c);
      if (!child) return false;
      object.AddChild(std::move(child));
    }
    return true;
  }

  // Checks the keys, writes the overrides into a copy, builds the copy in the prefab's own file
  // and id scope, then applies the instance's name, tag, active flag and transform over the
  // result. "components" and "children" are not accepted on an instance.
  std::unique_ptr<GameObject> BuildInstance(const json& j) {
    static const char* kKeys[] = {"prefab", "id",        "name",     "tag",
                                  "active", "transform", "overrides"};
    if (!CheckKeys(j, kKeys)) return nullptr;
    std::string file, id, name;
    if (!OptString(j, "prefab", file) || !OptString(j, "id", id) || !OptString(j, "name", name)) {
      return nullptr;
    }
    // files_ includes the starting file, so a size of 17 means 16 instances are already open and
    // this one would be the seventeenth.
    if (files_.size() > kMaxPrefabDepth) return Fail("prefabs nested too deeply at " + file);
    std::string e;
    if (!CheckPrefab(file, e)) return Fail(e);
    // A copy, because overrides are written into it and the cached document serves other instances
    // too. CheckPrefab has just put the file in the cache, so Document does not return null here.
    json copy = (*loader_.Document(file, e))["object"];
    // Done before files_ changes, so a bad override is reported in the file that wrote it.
    if (j.contains("overrides") && !ApplyOverrides(j["overrides"], copy)) return nullptr;
    // An instance without an id opens no scope: its inner ids land in the surrounding one, and
    // placing the same prefab twice that way clashes if it contains ids.
    if (!id.empty()) prefixes_.push_back(Prefix() + id + "/");
    files_.push_back(file);
    std::unique_ptr<GameObject> object = BuildObject(copy);
    files_.pop_back();
    if (!id.empty()) prefixes_.pop_back();
    if (!object) return nullptr;
    if (!name.empty()) object->SetName(name);
    path_.push_back(object->name());
    // Back in the outer scope: with instance id "bus1" and prefab root id "body", the same object
    // is now known as both "bus1/body" and "bus1".
    const bool ok = ApplyCommon(j, *object) && RegisterId(id, *object);
    path_.pop_back();
    return ok ? std::move(object) : nullptr;
  }

  // Depth first, and the first match wins. A nested instance matches by its own id, but the
  // objects of its prefab are not in this JSON and are not found.
  static json* FindById(json& j, const std::string& id) {
    if (!j.is_object()) return nullptr;
    if (j.contains("id") && j["id"] == id) return &j;
    if (j.contains("children") && j["children"].is_array()) {
      for (json& c : j["children"]) {
        if (json* f = FindById(c, id)) return f;
      }
    }
    return nullptr;
  }

  bool ApplyOverrides(const json& overrides, json& copy) {
    if (!overrides.is_object()) return Fail("\"overrides\" must be an object") != nullptr;
    for (auto it = overrides.begin(); it != overrides.end(); ++it) {
      const std::string& key = it.key();
      const size_t slash = key.rfind('/');
      if (slash == std::string::npos || key.find('.', slash) == std::string::npos) {
        return Fail("override " + Quote(key) + " must read \"ID/Type.field\"") != nullptr;
      }
      std::string problem;
      if (!ApplyOverride(key, it.value(), copy, problem)) {
        return Fail("override " + Quote(key) + ": " + problem) != nullptr;
      }
    }
    return true;
  }

  // Sets one well-formed override "ID/Type.field" in a prefab's object tree. An ID that names no
  // object there but starts with a nested instance's id is handed down to that instance; it is
  // tried on the nested prefab first, so that a bad path is reported where it was written.
  bool ApplyOverride(const std::string& key, const json& value, json& copy, std::string& problem) {
    // For "A/B/Mover.speed" the slash is at 3 and the dot at 9, giving id "A/B" and type "Mover".
    const size_t slash = key.rfind('/');
    const size_t dot = key.find('.', slash);
    const std::string id = key.substr(0, slash);
    const std::string type = key.substr(slash + 1, dot - slash - 1);
    if (json* target = FindById(copy, id)) {
      // Only the id and the type are checked here. The field name and value are judged when
      // BuildComponent loads the copy, so such an error names the prefab file.
      json* component = FindComponent(*target, type);
      if (!component) {
        problem = "the object has no " + type;
        return false;
      }
      (*component)[key.substr(dot + 1)] = value;
      return true;
    }
    const size_t first = id.find('/');
    json* nested = first == std::string::npos ? nullptr : FindById(copy, id.substr(0, first));
    if (!nested || !nested->contains("prefab") || !(*nested)["prefab"].is_string()) {
      problem = "no object with that id";
      return false;
    }
    // With id "A/B", first is 1 and inner becomes "B/Mover.speed"; each level drops one id, which
    // ends the recursion.
    const std::string inner = key.substr(first + 1);
    if (!CheckPrefab((*nested)["prefab"].get<std::string>(), problem)) return false;
    json probe = (*loader_.Document((*nested)["prefab"].get<std::string>(), problem))["object"];
    if (!ApplyOverride(inner, value, probe, problem)) return false;
    // A malformed "overrides" of the nested instance is reported when that instance is built.
    json& own = (*nested)["overrides"];
    // A missing "overrides" shows up as null, which nlohmann turns into an object on the first
    // keyed assignment.
    if (own.is_null() || own.is_object()) own[inner] = value;  // after its own: this one wins
    return true;
  }

  static json* FindComponent(json& object, const std::string& type) {
    if (!object.contains("components") || !object["components"].is_array()) return nullptr;
    for (json& c : object["components"]) {
      if (c.is_object() && c.contains("type") && c["type"] == type) return &c;
    }
    return nullptr;
  }

  // Fills in the binding's type, method and converted argument. "GameObject" is handled apart: it
  // is not looked up in the registry, and type and method are left as they were.
  bool ResolveBinding(Binding& b, const std::string& site) {
    const std::string where = site + ": binding " + JsonReader::Excerpt(b.Describe());
    if (b.component == "GameObject") {
      if (b.operation != "SetActive" || !std::holds_alternative<bool>(b.argument)) {
        return FailAt(where, "GameObject offers only SetActive(bool)");
      }
      return true;
    }
    b.type = registry_.Find(b.component);
    if (!b.type) return FailAt(where, "unknown component type " + Quote(b.component));
    b.method = b.type->FindMethod(b.operation);
    if (!b.method) {
      return FailAt(where, b.component + " has no operation " + Quote(b.operation));
    }
    // An empty argument is skipped for a Pointer operation only; for other kinds it goes to
    // ConvertArgument, which decides whether it will do.
    const bool bound = !std::holds_alternative<std::monostate>(b.argument);
    if (bound || b.method->arg != ArgKind::Pointer) {
      Value converted;
      if (!ConvertArgument(b.argument, b.method->arg, converted)) {
        return FailAt(where, std::string("the operation takes ") + ArgKindName(b.method->arg) +
                                 ", the binding gives " + ValueKindName(b.argument));
      }
      b.argument = converted;
    }
    // A binding with no target passes; the component is checked only when there is an object to
    // look at.
    GameObject* target = b.target.Peek();
    if (target && !target->GetComponent(*b.type)) {
      return FailAt(where, "object " + Quote(target->path()) + " has no " + b.component);
    }
    return true;
  }

  SceneLoader& loader_;
  const TypeRegistry& registry_;
  std::string sceneName_;
  std::vector<std::string> files_;     // the file being read, innermost prefab last
  std::vector<std::string> path_;      // object names from the root
  std::vector<std::string> prefixes_;  // id scopes of prefab instances
  std::string field_;                  // "Type.field[3]" being loaded
  std::vector<std::string> fieldStack_;
  std::map<std::string, GameObject*> ids_;
  std::vector<Deferred> deferred_;
  std::vector<DeferredBinding> bindings_;
  std::string error_;  // the first error; it sticks
};

}  // namespace

SceneLoader::SceneLoader(const TypeRegistry& registry, std::filesystem::path assetsDir)
    : registry_(registry), assetsDir_(std::move(assetsDir)) {}

// With the working folder /work and assets in /work/assets, "build.json" shows as
// "assets/build.json". From /work/tools the relative form would start with "..", so the full path
// is shown.
std::string SceneLoader::DisplayPath(const std::string& file) const {
  const std::filesystem::path full = assetsDir_ / file;
  std::error_code ec;
  const std::filesystem::path rel =
      std::filesystem::relative(full, std::filesystem::current_path(ec), ec);
  if (!ec && !rel.empty() && rel.begin()->string() != "..") return rel.string();
  return full.lexically_normal().string();
}

const json* SceneLoader::Document(const std::string& file, std::string& error) {
  if (auto it = cache_.find(file); it != cache_.end()) return &it->second;
  std::ifstream in(assetsDir_ / file, std::ios::binary);
  if (!in) {
    error = DisplayPath(file) + ": cannot be read";
    return nullptr;
  }
  std::stringstream text;
  text << in.rdbuf();
  json doc;
  std::string problem;
  if (!JsonReader::Parse(text.str(), doc, problem)) {
    error = DisplayPath(file) + ": " + problem;
    return nullptr;
  }
  // std::map does not move its entries on insertion, so a document being walked stays valid while
  // the prefabs it places are added. Forget ends the life of the pointer.
  return &cache_.emplace(file, std::move(doc)).first->second;
}

bool SceneLoader::BuildScene(const std::string& file, const std::string& sceneName,
                             std::vector<std::unique_ptr<GameObject>>& roots, std::string& error) {
  roots.clear();
  const json* doc = Document(file, error);
  if (!doc) return false;
  if (!doc->is_object() || !doc->contains("objects") || !(*doc)["objects"].is_array()) {
    error = DisplayPath(file) + ": a scene file needs an \"objects\" array";
    return false;
  }
  for (auto it = doc->begin(); it != doc->end(); ++it) {
    if (it.key() != "objects") {
      error = DisplayPath(file) + ": unknown key " + Quote(it.key());
      return false;
    }
  }
  Builder builder(*this, registry_, file, sceneName);
  for (const json& o : (*doc)["objects"]) {
    std::unique_ptr<GameObject> root = builder.BuildObject(o);
    if (!root) break;
    roots.push_back(std::move(root));
  }
  // Resolve needs all ids registered, so it is skipped after a failed build. Its result is not
  // read because error() shows the same.
  if (builder.error().empty()) builder.Resolve();
  if (!builder.error().empty()) {
    error = builder.error();
    roots.clear();
    return false;
  }
  return true;
}

// The prefab itself is the top scope here, so a reference with a leading slash is looked up among
// the prefab's own ids.
std::unique_ptr<GameObject> SceneLoader::BuildPrefab(const std::string& file, std::string& error) {
  Builder builder(*this, registry_, file, file);
  if (!builder.CheckPrefab(file, error)) return nullptr;
  std::unique_ptr<GameObject> root = builder.BuildObject((*Document(file, error))["object"]);
  if (root) builder.Resolve();
  if (!builder.error().empty()) {
    error = builder.error();
    return nullptr;
  }
  return root;
}

namespace {

// An instance is replaced by its prefab's tree, not added to it: a prefab root with two children
// counts 3. Entries that cannot be followed count as 1 and their errors are dropped. depth grows
// per prefab, not per child.
int Count(const json& o, SceneLoader& loader, int depth) {
  if (!o.is_object() || depth > kMaxPrefabDepth) return 1;
  if (o.contains("prefab") && o["prefab"].is_string()) {
    std::string e;
    const json* doc = loader.Document(o["prefab"].get<std::string>(), e);
    return doc && doc->contains("object") ? Count((*doc)["object"], loader, depth + 1) : 1;
  }
  int n = 1;
  if (o.contains("children") && o["children"].is_array()) {
    for (const json& c : o["children"])
      n += Count(c, loader, depth);
  }
  return n;
}

}  // namespace

int SceneLoader::CountObjects(const std::string& file, std::string& error) {
  const json* doc = Document(file, error);
  if (!doc) return -1;
  int n = 0;
  if (doc->contains("objects") && (*doc)["objects"].is_array()) {
    for (const json& o : (*doc)["objects"])
      n += Count(o, *this, 0);
  }
  return n;
}

}  // namespace busline
