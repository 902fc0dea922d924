#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace busline {

class GameObject;
class TypeRegistry;

// Builds objects from scene and prefab files (JSON). Nothing is woken here: the caller attaches
// the built roots to a scene and activates them.
//
// Scene file: {"objects": [OBJECT, ...]}. Prefab file: {"object": OBJECT}.
// OBJECT: {"id": ID, "name": N, "tag": T, "active": B,
//          "transform": {"position": [x,y,z], "rotation": [x,y,z] (Euler degrees), "scale": [..]},
//          "components": [{"type": TYPE, "enabled": B, FIELD: VALUE, ...}],
//          "children": [OBJECT, ...]}
//   or a prefab instance: {"prefab": "prefabs/X.json", "id": ID, "name": N, "active": B,
//          "transform": {...}, "overrides": {"INNER_ID/Type.field": VALUE}}
//   An override reaches into a prefab instance nested in the prefab as
//   "NESTED_ID/INNER_ID/Type.field": it is handed down to the instance NESTED_ID as its override
//   "INNER_ID/Type.field", after that instance's own overrides, so the outer one wins (and so on
//   down, "A/B/INNER_ID/Type.field"). A reference in it is looked up in the nested instance's
//   scope (a leading slash still reaches the top).
// References: {"ref": ID} (an object, its transform or, by the field's type, its component);
// an object inside a prefab instance is "INSTANCE_ID/INNER_ID". `null` is an empty reference.
// Ids are looked up in the scope of the prefab instance the reference is written in (overrides
// count as written inside the instance they override); a leading slash, {"ref": "/ID"} or
// {"ref": "/INSTANCE_ID/INNER_ID"}, looks up from the top scope of the file being built instead,
// so a prefab can name objects that every scene placing it provides (a level's buses), and a
// scene's override can point back into the scene. An id that is not found is the usual error.
// Errors name the file, the object path, the component and the field; the first one wins.
class SceneLoader {
 public:
  SceneLoader(const TypeRegistry& registry, std::filesystem::path assetsDir);

  // Builds every root object of a scene file (relative to the assets folder).
  bool BuildScene(const std::string& file, const std::string& sceneName,
                  std::vector<std::unique_ptr<GameObject>>& roots, std::string& error);
  // Builds one instance of a prefab.
  std::unique_ptr<GameObject> BuildPrefab(const std::string& file, std::string& error);
  // Number of objects the scene file describes (prefab instances counted whole); -1 with an
  // error when the file cannot be read.
  int CountObjects(const std::string& file, std::string& error);
  // The path shown in messages: relative to the working folder when below it.
  std::string DisplayPath(const std::string& file) const;
  // Reads and parses a file of the assets folder, cached; null with an error.
  const nlohmann::json* Document(const std::string& file, std::string& error);
  // Drops a cached file, so that the next read sees it afresh (tools and tests that rewrite it).
  void Forget(const std::string& file) { cache_.erase(file); }

 private:
  const TypeRegistry& registry_;
  std::filesystem::path assetsDir_;
  std::map<std::string, nlohmann::json> cache_;  // parsed files by relative path
};

}  // namespace busline
