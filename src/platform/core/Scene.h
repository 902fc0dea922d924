#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace busline {

class GameObject;

// A loaded scene: its root objects in file order. The engine keeps two: the active scene, which a
// load replaces, and the run-wide scene of objects that survive loads.
class Scene {
 public:
  Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  int buildIndex() const { return buildIndex_; }  // -1 for a scene outside the build list
  size_t rootCount() const { return roots_.size(); }
  GameObject* root(size_t index) const { return roots_[index].get(); }
  std::vector<GameObject*> RootsSnapshot() const;
  // The object at a path from a root ("Canvas/Garage/Select"), active or not.
  GameObject* FindPath(std::string_view path) const;
  // True once its objects are awake: hooks run on what is added or activated.
  bool live() const { return live_; }

 private:
  friend class GameObject;
  friend class Engine;
  friend class SceneManager;
  void AddRoot(std::unique_ptr<GameObject> object, int index = -1);
  std::unique_ptr<GameObject> TakeRoot(GameObject* object);

  std::string name_;
  int buildIndex_;
  std::vector<std::unique_ptr<GameObject>> roots_;
  bool live_ = false;
};

// Tells the running engine that the tree of a live scene changed (null: none).
void NoteTreeChange(const Scene* scene);

}  // namespace busline
