/*
 * Keeps a scene object's place in the tree and its component list consistent. The owning pointer
 * sits in the parent's children or among the scene's roots, while parent_ and scene_ are plain
 * back pointers that must change along with it. Each change is completed first; then, if the scene
 * is live, the engine is called to run the hooks it causes. Outside a live scene the change is
 * only stored.
 */
#include "platform/core/GameObject.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"

namespace busline {

GameObject::GameObject(std::string name) : name_(std::move(name)) {}
GameObject::~GameObject() = default;

const TypeDesc* TypeDescOf(const std::type_info& type) {
  // TryGet lets components be made with no engine running; their type is then null, and the
  // TypeDesc form of GetComponent passes over them.
  Engine* e = Engine::TryGet();
  return e ? e->registry().Find(std::type_index(type)) : nullptr;
}

const LifeToken& LifeOf(const GameObject& o) {
  return o.life();
}
// A transform is a member of its object and shares its lifetime, so the object's token serves for
// both.
const LifeToken& LifeOf(const Transform& t) {
  return t.gameObject().life();
}

void GameObject::SetActive(bool active) {
  // Setting the flag it already has runs no hooks.
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  if (scene_ && scene_->live()) Engine::Get().RefreshActive(*this);
}

int GameObject::siblingIndex() const {
  if (parent_) {
    for (size_t i = 0; i < parent_->children_.size(); ++i) {
      if (parent_->children_[i].get() == this) return static_cast<int>(i);
    }
  } else if (scene_) {
    for (size_t i = 0; i < scene_->rootCount(); ++i) {
      if (scene_->root(i) == this) return static_cast<int>(i);
    }
  }
  // Neither under a parent nor in a scene, or not found there.
  return -1;
}

// Copies the pointers so that a caller can move children while walking the list. The copies own
// nothing.
std::vector<GameObject*> GameObject::ChildrenSnapshot() const {
  std::vector<GameObject*> out;
  out.reserve(children_.size());
  for (const auto& c : children_)
    out.push_back(c.get());
  return out;
}

GameObject* GameObject::FindChild(std::string_view path) const {
  const size_t slash = path.find('/');
  const std::string_view head = path.substr(0, slash);
  for (const auto& c : children_) {
    // A child waiting to be freed is passed over, so a replacement of the same name can be found.
    if (c->name_ != head || c->pendingDestroy_) continue;
    if (slash == std::string_view::npos) return c.get();
    // For "body/BackLightFlare" the head is "body" and the rest is sought below it. If that fails,
    // the loop goes on to the next child called "body".
    if (GameObject* found = c->FindChild(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

GameObject* GameObject::ReportNoChild(size_t index) const {
  Log::WriteOnce((scene_ ? scene_->name() + ": " : std::string()) + path() + ": child " +
                 std::to_string(index) + " is missing (it has " + std::to_string(children_.size()) +
                 "); skipped");
  return nullptr;
}

std::string GameObject::path() const {
  return parent_ ? parent_->path() + "/" + name_ : name_;
}

void GameObject::SetSceneRecursive(Scene* scene) {
  scene_ = scene;
  for (auto& c : children_)
    c->SetSceneRecursive(scene);
}

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  // The walk starts at newParent itself, so it also catches an object made its own parent. Such a
  // cycle would leave the objects owning each other.
  for (const GameObject* p = newParent; p; p = p->parent_) {
    if (p == this) EngineFatal(path() + ": cannot become a child of its own descendant");
  }
  // Read before the move, while the old parent chain still applies.
  const Vector3 position = transform_.position();
  const Quaternion rotation = transform_.rotation();
  // Notes the change for the old scene, since scene_ may differ after the move.
  NoteTreeChange(scene_);
  std::unique_ptr<GameObject> self;
  if (parent_) {
    auto it = std::find_if(parent_->children_.begin(), parent_->children_.end(),
                           [this](const auto& c) { return c.get() == this; });
    // Ownership is taken out before the slot is erased; erasing first would delete this object.
    self = std::move(*it);
    parent_->children_.erase(it);
  } else if (scene_) {
    self = scene_->TakeRoot(this);
  }
  if (!self) EngineFatal(name_ + ": SetParent on an object that nothing owns");
  parent_ = newParent;
  if (newParent) {
    SetSceneRecursive(newParent->scene_);
    newParent->children_.push_back(std::move(self));
    NoteTreeChange(scene_);
  } else {
    scene_->AddRoot(std::move(self));
  }
  // Written back once the new parent is in place. Scale is not among the values kept.
  if (worldPositionStays) {
    transform_.SetPosition(position);
    transform_.SetRotation(rotation);
  }
  // Comes last so that hooks see the finished tree and the final transform.
  if (scene_ && scene_->live()) Engine::Get().RefreshActive(*this);
}

GameObject& GameObject::AddChild(std::unique_ptr<GameObject> child) {
  // The reference is taken before the pointer is moved away; the child must not be null.
  GameObject& c = *child;
  c.parent_ = this;
  c.SetSceneRecursive(scene_);
  children_.push_back(std::move(child));
  NoteTreeChange(scene_);
  if (scene_ && scene_->live()) Engine::Get().RefreshActive(c);
  return c;
}

Component& GameObject::AddComponent(std::unique_ptr<Component> component, const TypeDesc* type,
                                    uint32_t hooks, bool enabled) {
  Component& c = *component;
  c.gameObject_ = this;
  c.type_ = type;
  c.hooks_ = hooks;
  // A type without an enabled switch is always on, whatever the caller passed.
  c.enabled_ = enabled || !c.hasEnabledSwitch();
  if (Engine* e = Engine::TryGet()) {
    e->CountHooks(hooks, +1);
    // Records that this component's hooks were added to the engine's counts, which does not happen
    // when no engine exists.
    c.counted_ = true;
  }
  components_.push_back(std::move(component));
  // The component is already in the list here, so its hooks can find it through GetComponent.
  if (scene_ && scene_->live()) Engine::Get().OnComponentAdded(c);
  return c;
}

Component* GameObject::GetComponent(const TypeDesc& type) const {
  for (const auto& c : components_) {
    if (!c->destroyed() && c->type() && c->type()->IsA(type)) return c.get();
  }
  return nullptr;
}

void GameObject::SendMessage(std::string_view operation, const Value& argument) {
  Engine::Get().SendMessage(*this, operation, argument);
}

}  // namespace busline
