#include "platform/core/Scene.h"

#include <algorithm>

#include "platform/core/GameObject.h"

namespace busline {

Scene::~Scene() = default;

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
    if (GameObject* found = r->FindChild(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

void Scene::AddRoot(std::unique_ptr<GameObject> object, int index) {
  object->SetSceneRecursive(this);
  if (index < 0 || index > static_cast<int>(roots_.size())) {
    roots_.push_back(std::move(object));
  } else {
    roots_.insert(roots_.begin() + index, std::move(object));
  }
}

std::unique_ptr<GameObject> Scene::TakeRoot(GameObject* object) {
  auto it = std::find_if(roots_.begin(), roots_.end(),
                         [object](const auto& r) { return r.get() == object; });
  if (it == roots_.end()) return nullptr;
  std::unique_ptr<GameObject> owned = std::move(*it);
  roots_.erase(it);
  return owned;
}

}  // namespace busline
