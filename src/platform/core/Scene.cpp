/*
 * Keeps a scene's root objects in order, finds objects by path, and moves roots in and out by
 * ownership. Adding or taking a root tells the engine that the tree changed, but only while the
 * scene is live.
 */
#include "platform/core/Scene.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace busline {

Scene::~Scene() = default;

void NoteTreeChange(const Scene* scene) {
  Engine* e = Engine::TryGet();
  if (e && scene && scene->live()) e->TreeChanged();
}

// The copy stays valid to iterate while roots are added or taken; its pointers own nothing.
std::vector<GameObject*> Scene::RootsSnapshot() const {
  std::vector<GameObject*> out;
  out.reserve(roots_.size());
  for (const auto& r : roots_)
    out.push_back(r.get());
  return out;
}

GameObject* Scene::FindPath(std::string_view path) const {
  const size_t slash = path.find('/');
  const std::string_view head = path.substr(0, slash);
  for (const auto& r : roots_) {
    if (r->name() != head || r->destroyed()) continue;
    if (slash == std::string_view::npos) return r.get();
    // Root names may repeat: for "Cars/Bus2", a "Cars" without that child does not end the search.
    if (GameObject* found = r->FindChild(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

// A negative index, or one past the end, appends.
void Scene::AddRoot(std::unique_ptr<GameObject> object, int index) {
  object->SetSceneRecursive(this);
  if (index < 0 || index > static_cast<int>(roots_.size())) {
    roots_.push_back(std::move(object));
  } else {
    roots_.insert(roots_.begin() + index, std::move(object));
  }
  NoteTreeChange(this);
}

// The caller receives ownership, so dropping the result destroys the object; null means it was not
// a root here.
std::unique_ptr<GameObject> Scene::TakeRoot(GameObject* object) {
  auto it = std::find_if(roots_.begin(), roots_.end(),
                         [object](const auto& r) { return r.get() == object; });
  if (it == roots_.end()) return nullptr;
  std::unique_ptr<GameObject> owned = std::move(*it);
  roots_.erase(it);
  NoteTreeChange(this);
  return owned;
}

}  // namespace busline
