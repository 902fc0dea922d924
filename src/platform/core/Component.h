#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/core/LifeToken.h"
#include "platform/core/Routine.h"
#include "platform/core/Value.h"

namespace busline {

class GameObject;
class Transform;
class Collider;
struct Collision;
struct TypeDesc;

// The hooks a component type overrides, found at compile time so that a frame only visits the
// components that have something to do in each phase.
enum Hook : uint32_t {
  kHookUpdate = 1u << 0,
  kHookFixedUpdate = 1u << 1,
  kHookLateUpdate = 1u << 2,
  kHookOnGUI = 1u << 3,
  kHookTriggers = 1u << 4,
  kHookCollisions = 1u << 5,
};

// The base of everything attached to a scene object.
//
// Lifecycle, in before/after order:
// - `Awake` runs once, when the object is first active in the hierarchy (for a scene being
//   loaded: after the whole scene is built and its references resolved, in file order).
// - `OnEnable` runs right after `Awake`, and again whenever the component becomes active and
//   enabled; `OnDisable` whenever it stops being so (and before `OnDestroy`).
// - `Start` runs once, at the beginning of the first frame in which the component is active and
//   enabled after its `Awake`: after every `Awake` of its scene, before its first `Update` or
//   `FixedUpdate`.
// - Per frame: `FixedUpdate` (per physics step) -> trigger and collision hooks -> `Update` ->
//   `LateUpdate` -> `OnGUI`, only while active and enabled.
// - `OnDestroy` runs at the end of the frame in which the object or component was destroyed, or
//   when its scene is unloaded, for components that had their `Awake`.
class Component {
 public:
  Component() = default;
  virtual ~Component();
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerStay(Collider& /*other*/) {}
  virtual void OnTriggerExit(Collider& /*other*/) {}
  virtual void OnCollisionEnter(Collision& /*collision*/) {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnGUI() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

  GameObject& gameObject() const { return *gameObject_; }
  Transform& transform() const;
  // The registered type, or null for a type added from code without registration.
  const TypeDesc* type() const { return type_; }
  std::string_view typeName() const;
  // True for components with an enabled switch (`Behaviour`); plain components are always on.
  virtual bool hasEnabledSwitch() const { return false; }
  bool enabled() const { return enabled_; }
  bool isActiveAndEnabled() const;
  bool destroyed() const { return pendingDestroy_; }
  bool CompareTag(std::string_view tag) const;
  // For systems that deliver hooks of their own (physics callbacks) by the engine's rules: the
  // Hook bits this type overrides, and whether Start has run.
  uint32_t hooks() const { return hooks_; }
  bool started() const { return started_; }

  // Scheduled calls of this component's own operations by name, in game seconds.
  void Invoke(std::string_view operation, float delaySeconds);
  void InvokeRepeating(std::string_view operation, float delaySeconds, float rateSeconds);
  void CancelInvoke();
  void CancelInvoke(std::string_view operation);
  bool IsInvoking(std::string_view operation) const;

  // Timed routines: the routine runs now up to its first wait, then resumes each frame after
  // `Update` once its wait is over. Routines end with their component or when its object
  // becomes inactive.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();

  // Calls the operation on every component of this object that has it.
  void SendMessage(std::string_view operation, const Value& argument = {}) const;

  const LifeToken& life() const { return life_; }

 protected:
  bool enabled_ = true;  // the Behaviour switch; always true for plain components

 private:
  friend class GameObject;
  friend class Engine;
  friend class Behaviour;
  GameObject* gameObject_ = nullptr;
  const TypeDesc* type_ = nullptr;
  LifeToken life_ = MakeLifeToken();
  uint32_t hooks_ = 0;           // Hook bits this type overrides
  bool awoken_ = false;          // Awake has run
  bool enabledState_ = false;    // OnEnable delivered and OnDisable not yet
  bool started_ = false;         // Start has run
  bool startQueued_ = false;     // waiting in the engine's start list
  bool pendingDestroy_ = false;  // freed at the end of the frame
  bool counted_ = false;         // included in the engine's hook counts
};

// A component with an enabled switch.
class Behaviour : public Component {
 public:
  bool hasEnabledSwitch() const override { return true; }
  // Switching while the object is active in the hierarchy runs OnEnable or OnDisable at once.
  void SetEnabled(bool enabled);
};

// The hook bits that T overrides (a hook declared anywhere between Component and T counts).
template <class T>
constexpr uint32_t HookMaskOf() {
  using Plain = void (Component::*)();
  using Trigger = void (Component::*)(Collider&);
  uint32_t m = 0;
  if constexpr (!std::is_same_v<decltype(&T::Update), Plain>) m |= kHookUpdate;
  if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), Plain>) m |= kHookFixedUpdate;
  if constexpr (!std::is_same_v<decltype(&T::LateUpdate), Plain>) m |= kHookLateUpdate;
  if constexpr (!std::is_same_v<decltype(&T::OnGUI), Plain>) m |= kHookOnGUI;
  if constexpr (!std::is_same_v<decltype(&T::OnTriggerEnter), Trigger> ||
                !std::is_same_v<decltype(&T::OnTriggerStay), Trigger> ||
                !std::is_same_v<decltype(&T::OnTriggerExit), Trigger>)
    m |= kHookTriggers;
  if constexpr (!std::is_same_v<decltype(&T::OnCollisionEnter), void (Component::*)(Collision&)>)
    m |= kHookCollisions;
  return m;
}

}  // namespace busline
