#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/LifeToken.h"
#include "platform/core/Transform.h"

namespace busline {

class Scene;
struct TypeDesc;

// A scene object: name, tag, own active flag, a place in its scene's tree, a transform and an
// ordered list of components. Owned by its parent, or by its scene when it is a root.
// Activation and re-parenting take effect at once (running the hooks they cause); destruction
// takes effect at the end of the frame.
class GameObject {
 public:
  explicit GameObject(std::string name);
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  // Runs Awake/OnEnable or OnDisable on the components whose state changes, depth-first.
  void SetActive(bool active);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Scene* scene() const { return scene_; }
  GameObject* parent() const { return parent_; }
  size_t childCount() const { return children_.size(); }
  // The child at that index; null past the last one, which is a fault of the scene's shape and
  // is logged once, with the scene, the object and the index.
  GameObject* child(size_t index) const {
    return index < children_.size() ? children_[index].get() : ReportNoChild(index);
  }
  int siblingIndex() const;
  std::vector<GameObject*> ChildrenSnapshot() const;
  // The descendant at a relative path ("Garage/Select"), active or not; null when absent.
  GameObject* FindChild(std::string_view path) const;
  // Moves under newParent (null: a root of the same scene). With worldPositionStays the world
  // position and rotation are kept, otherwise the local ones.
  void SetParent(GameObject* newParent, bool worldPositionStays = true);
  // Adopts an object built elsewhere (the loader) as the last child, keeping its local
  // transform; runs its activation hooks when this object is active in a live scene.
  GameObject& AddChild(std::unique_ptr<GameObject> child);
  // "Canvas/Garage/Select": names from the root, for messages and scripts.
  std::string path() const;
  bool destroyed() const { return pendingDestroy_; }

  template <class T>
  T& AddComponent();
  // Adds a component made elsewhere (the loader, the registry) with its enabled switch; runs its
  // Awake/OnEnable when the object is active in a live scene.
  Component& AddComponent(std::unique_ptr<Component> component, const TypeDesc* type,
                          uint32_t hooks, bool enabled = true);
  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;
  Component* GetComponent(const TypeDesc& type) const;  // first component that is a `type`
  size_t componentCount() const { return components_.size(); }
  Component& component(size_t index) const { return *components_[index]; }

  // Calls the operation on every component of this object that has it.
  void SendMessage(std::string_view operation, const Value& argument = {});

  const LifeToken& life() const { return life_; }

 private:
  friend class Engine;
  friend class Scene;
  friend class SceneLoader;
  void SetSceneRecursive(Scene* scene);
  GameObject* ReportNoChild(size_t index) const;  // logs once, returns null

  std::string name_;
  std::string tag_ = "Untagged";
  bool activeSelf_ = true;          // the object's own flag
  bool activeInHierarchy_ = false;  // own flag and every ancestor's, in a live scene
  bool pendingDestroy_ = false;     // freed at the end of the frame
  Transform transform_{this};
  Scene* scene_ = nullptr;  // null while the loader builds it
  GameObject* parent_ = nullptr;
  std::vector<std::unique_ptr<GameObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  LifeToken life_ = MakeLifeToken();
};

const TypeDesc* TypeDescOf(const std::type_info& type);  // null when T was never registered

template <class T>
T& GameObject::AddComponent() {
  static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component");
  auto owned = std::make_unique<T>();
  T& ref = *owned;
  AddComponent(std::move(owned), TypeDescOf(typeid(T)), HookMaskOf<T>());
  return ref;
}

template <class T>
T* GameObject::GetComponent() const {
  for (const auto& c : components_) {
    if (c->destroyed()) continue;
    if (auto* t = dynamic_cast<T*>(c.get())) return t;
  }
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
  std::vector<T*> out;
  for (const auto& c : components_) {
    if (c->destroyed()) continue;
    if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  }
  return out;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (T* t = GetComponent<T>()) return t;
  for (const auto& child : children_) {
    if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
  }
  return nullptr;
}

template <class T>
T* GameObject::GetComponentInParent() const {
  for (const GameObject* o = this; o; o = o->parent_) {
    if (T* t = o->GetComponent<T>()) return t;
  }
  return nullptr;
}

}  // namespace busline
