#pragma once

#include <array>
#include <bit>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Routine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"

namespace busline {

struct PrefabRef;

// The engine: the scenes, the frame loop, time, input, the type registry, scheduled calls,
// routines and the log. One engine runs at a time; components reach it through the static
// accessors (`Time`, `Input`, `Log`, `SceneManager`, the free functions below).
//
// One frame (RunFrame), in this order:
//   pending Starts -> fixed steps (FixedUpdate, systems' FixedStep) as scaled time asks, capped
//   -> systems' ProcessInput -> Update -> due scheduled calls, then resumed routines
//   -> LateUpdate -> systems' Render, OnGUI -> end of frame: destroys, then a pending scene
//   switch (the last request wins), then systems' EndOfFrame; input edges are cleared.
// Within a phase: the run-wide scene first, then the active scene's objects depth-first in file
// order, components in their order on the object. Each phase walks a snapshot of its hook's
// list, which is rebuilt from the tree only after the tree changed.
class Engine {
 public:
  explicit Engine(std::filesystem::path assetsDir);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& Get();  // aborts when no engine runs
  static Engine* TryGet();

  Log& log() { return log_; }
  TimeState& time() { return time_; }
  Input& input() { return input_; }
  TypeRegistry& registry() { return registry_; }
  SceneManager& scenes() { return *scenes_; }
  const std::filesystem::path& assetsDir() const { return assetsDir_; }

  // Systems are not owned; they must outlive the engine or be removed. Add calls the system's
  // OnAdded after registering it, Remove its OnRemoved (only when it was registered); the
  // engine's end removes the systems still registered, last added first, once its objects are
  // gone.
  void AddSystem(EngineSystem* system);
  void RemoveSystem(EngineSystem* system);
  template <class S>
  S* FindSystem() const;

  // Advances one frame of `unscaledSeconds` (the fixed step headless, the real time in a window).
  void RunFrame(double unscaledSeconds);

  // Objects.
  Scene* activeScene() const { return active_.get(); }
  Scene& runWideScene() { return *runWide_; }
  // A new empty object, a root of the active scene or a child of `parent`.
  GameObject& CreateGameObject(std::string name, GameObject* parent = nullptr);
  // An instance of a prefab, woken at once; null (and a log line) when the prefab cannot load.
  GameObject* Instantiate(const PrefabRef& prefab, GameObject* parent = nullptr);
  void Destroy(GameObject* object);            // at the end of the frame; twice is harmless
  void Destroy(Component* component);          // at the end of the frame
  void DontDestroyOnLoad(GameObject* object);  // moves a root to the run-wide scene
  // Visits every object of the run-wide and active scenes depth-first (inactive ones too when
  // asked); objects pending destruction are skipped.
  template <class F>
  void ForEachObject(F&& visit, bool includeInactive) const;

  // Quitting: the runner ends after the current frame.
  void Quit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

  // Scheduled calls (used through Component).
  void Invoke(Component& c, std::string_view operation, double delay, double rate);
  void CancelInvoke(const Component& c, std::string_view operation);  // empty: all of c's
  bool IsInvoking(const Component& c, std::string_view operation) const;
  // Routines (used through Component).
  RoutineHandle StartRoutine(Component& c, Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopRoutines(const Component& c);
  // Messages by operation name: every component of the object that has the operation.
  void SendMessage(GameObject& object, std::string_view operation, const Value& argument);

  // How many live components override each hook: a phase nobody uses walks nothing.
  void CountHooks(uint32_t hooks, int delta);
  bool AnyHook(uint32_t hook) const;
  // The tree's order, an object's activity or a component's start changed: the hook lists are
  // rebuilt before the next phase.
  void TreeChanged() { hookListsStale_ = true; }

  // Lifecycle entry points for GameObject and the scene manager.
  void RefreshActive(GameObject& object);  // recomputes activeInHierarchy below object
  void OnComponentAdded(Component& c);
  void OnBehaviourEnabledChanged(Behaviour& b);
  void ActivateScene(Scene& scene);   // Awake/OnEnable in file order
  void TearDown(GameObject& object);  // OnDisable, OnDestroy, routines stopped
  void ReplaceActiveScene(std::unique_ptr<Scene> scene);

 private:
  struct Scheduled;
  struct RoutineSlot;
  void RunStarts();
  void RunFixedSteps();
  void Dispatch(uint32_t hook, void (Component::*fn)());
  void RunScheduled();
  void ResumeRoutines();
  void EndFrame();
  void FreeDestroyed();
  void RebuildHookLists();
  void Collect(GameObject& o);
  void EnableComponent(Component& c);
  void DisableComponent(Component& c);
  void Awaken(Component& c);
  bool RoutineReady(const RoutineSlot& s) const;
  bool Resume(RoutineHandle id);  // false once the routine has ended
  void StopSlot(RoutineSlot& s);

  std::filesystem::path assetsDir_;
  Log log_;
  TimeState time_;
  Input input_;
  TypeRegistry registry_;
  std::unique_ptr<SceneManager> scenes_;
  std::unique_ptr<Scene> runWide_;
  std::unique_ptr<Scene> active_;
  std::vector<EngineSystem*> systems_;
  std::array<int, 32> hookCounts_{};  // per Hook bit
  // Per phase hook (Update, FixedUpdate, LateUpdate, OnGUI): the started components on active
  // objects that take it, in phase order.
  std::array<std::vector<Component*>, 4> hookLists_;
  bool hookListsStale_ = true;        // the tree changed since hookLists_ were built
  std::vector<Component*> snapshot_;  // reused by every phase
  std::vector<std::pair<Component*, WeakLife>> startQueue_;
  std::vector<GameObject*> destroyObjects_;  // pending, freed at the end of the frame
  std::vector<Component*> destroyComponents_;
  std::vector<Scheduled> scheduled_;
  std::vector<RoutineSlot> routines_;
  std::vector<RoutineHandle> running_;        // routines on the stack, innermost last
  std::set<std::string> unreceivedMessages_;  // "op@path" already reported
  uint64_t nextSequence_ = 1;
  bool quitRequested_ = false;
};

// Free functions for game code, on the running engine.
void Destroy(GameObject* object);
void Destroy(Component* component);
void DontDestroyOnLoad(GameObject* object);
GameObject* Instantiate(const PrefabRef& prefab, GameObject* parent = nullptr);
// The first active object of that name, or with that tag; null when none.
GameObject* FindObject(std::string_view name);
GameObject* FindWithTag(std::string_view tag);
std::vector<GameObject*> FindObjectsWithTag(std::string_view tag);
// The first (or every) component of type T (or derived) on an active object (or on any).
template <class T>
T* FindObjectOfType(bool includeInactive = false);
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false);

template <class S>
S* Engine::FindSystem() const {
  for (EngineSystem* s : systems_) {
    if (auto* t = dynamic_cast<S*>(s)) return t;
  }
  return nullptr;
}

namespace engine_internal {
template <class F>
bool Visit(GameObject& o, F& visit, bool includeInactive) {
  if (o.destroyed() || (!includeInactive && !o.activeInHierarchy())) return true;
  if (!visit(o)) return false;
  for (size_t i = 0; i < o.childCount(); ++i) {
    if (!Visit(*o.child(i), visit, includeInactive)) return false;
  }
  return true;
}
}  // namespace engine_internal

// `visit` returns true to go on, false to stop.
template <class F>
void Engine::ForEachObject(F&& visit, bool includeInactive) const {
  for (const Scene* s : {runWide_.get(), active_.get()}) {
    if (!s) continue;
    for (size_t i = 0; i < s->rootCount(); ++i) {
      if (!engine_internal::Visit(*s->root(i), visit, includeInactive)) return;
    }
  }
}

template <class T>
T* FindObjectOfType(bool includeInactive) {
  T* found = nullptr;
  Engine::Get().ForEachObject(
      [&](GameObject& o) {
        found = o.GetComponent<T>();
        return found == nullptr;
      },
      includeInactive);
  return found;
}

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive) {
  std::vector<T*> out;
  Engine::Get().ForEachObject(
      [&](GameObject& o) {
        for (T* c : o.GetComponents<T>())
          out.push_back(c);
        return true;
      },
      includeInactive);
  return out;
}

}  // namespace busline
