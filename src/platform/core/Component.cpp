/*
 * Gives component code a short way to its surroundings: questions about the object go to its
 * GameObject, while timing, routines and messages go to the running engine with the component as
 * owner. The state behind those requests is kept in the engine, not here.
 */
#include "platform/core/Component.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/TypeRegistry.h"

namespace busline {

const LifeToken& LifeOf(const Component& c) {
  return c.life();
}

Component::~Component() {
  // Takes back what was added to the hook counts, if anything was. TryGet is used because a
  // component may be freed when no engine is running.
  if (!counted_) return;
  if (Engine* e = Engine::TryGet()) e->CountHooks(hooks_, -1);
}

Transform& Component::transform() const {
  return gameObject_->transform();
}

std::string_view Component::typeName() const {
  return type_ ? std::string_view(type_->name) : "?";
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && !pendingDestroy_ && gameObject_ && gameObject_->activeInHierarchy();
}

bool Component::CompareTag(std::string_view tag) const {
  return gameObject_->CompareTag(tag);
}

void Component::Invoke(std::string_view operation, float delaySeconds) {
  Engine::Get().Invoke(*this, operation, delaySeconds, -1);
}

void Component::InvokeRepeating(std::string_view operation, float delaySeconds, float rateSeconds) {
  Engine::Get().Invoke(*this, operation, delaySeconds, rateSeconds);
}

void Component::CancelInvoke() {
  Engine::Get().CancelInvoke(*this, {});
}
void Component::CancelInvoke(std::string_view operation) {
  Engine::Get().CancelInvoke(*this, operation);
}
bool Component::IsInvoking(std::string_view operation) const {
  return Engine::Get().IsInvoking(*this, operation);
}

RoutineHandle Component::StartRoutine(Routine routine) {
  return Engine::Get().StartRoutine(*this, std::move(routine));
}
void Component::StopRoutine(RoutineHandle handle) {
  Engine::Get().StopRoutine(handle);
}
void Component::StopAllRoutines() {
  Engine::Get().StopRoutines(*this);
}

void Component::SendMessage(std::string_view operation, const Value& argument) const {
  Engine::Get().SendMessage(*gameObject_, operation, argument);
}

void Behaviour::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // In a scene that is not live yet only the flag changes; RefreshActive reads it when the scene
  // is activated and runs OnEnable then.
  if (gameObject_ && gameObject_->scene() && gameObject_->scene()->live()) {
    Engine::Get().OnBehaviourEnabledChanged(*this);
  }
}

}  // namespace busline
