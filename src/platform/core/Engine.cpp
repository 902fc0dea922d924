/*
 * Drives the game: RunFrame advances the clock and takes components and systems through the phases
 * of one frame, using lists that the rest of the code maintains. RefreshActive wakes components
 * and queues them; RunStarts marks them started, and only then does Collect put them in the hook
 * lists that Dispatch walks. Destroy just marks and queues, and FreeDestroyed later runs the
 * closing hooks and frees, so raw pointers stay usable within a phase. Scheduled calls, routines
 * and queued starts can outlive their component, so each pairs its pointer with a life token to
 * test first.
 */
#include "platform/core/Engine.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "platform/core/TypeInfo.h"

namespace busline {

namespace {
Engine* g_current = nullptr;
constexpr double kMinRepeatRate = 0.001;  // seconds; a faster repeat would stall the frame
}  // namespace

struct Engine::Scheduled {
  Component* component;
  WeakLife life;
  std::string operation;
  double due;
  double rate;  // <= 0: once
  uint64_t sequence;
};

// Owns the coroutine frame. An empty handle marks a finished slot, which stays in routines_ until
// the sweep in ResumeRoutines, so stopping a routine never shifts the slots under a running loop.
struct Engine::RoutineSlot {
  RoutineHandle id;
  Component* owner;
  WeakLife life;
  Routine::Handle handle;
  bool stopRequested = false;  // stopped while it was running; freed when it suspends
};

namespace routine_internal {
double Now() {
  return Engine::Get().time().time;
}
double RealNow() {
  return Engine::Get().time().unscaledTime;
}
int64_t Frame() {
  return Engine::Get().time().frameCount;
}
}  // namespace routine_internal

Engine::Engine(std::filesystem::path assetsDir)
    : assetsDir_(std::move(assetsDir)),
      scenes_(std::make_unique<SceneManager>(*this, assetsDir_)),
      runWide_(std::make_unique<Scene>("DontDestroyOnLoad", -1)) {
  if (g_current) EngineFatal("a second engine was created while one runs");
  g_current = this;
  runWide_->live_ = true;
}

// Objects are freed first, while g_current and the systems still work, because closing hooks and
// destructors may call on both. Coroutine frames left after that are destroyed by hand, since a
// slot's handle does not free its frame on its own.
Engine::~Engine() {
  for (Scene* s : {active_.get(), runWide_.get()}) {
    if (!s) continue;
    for (GameObject* root : s->RootsSnapshot())
      Destroy(root);
  }
  FreeDestroyed();
  for (RoutineSlot& s : routines_) {
    if (s.handle) s.handle.destroy();
  }
  routines_.clear();
  active_.reset();
  runWide_.reset();
  // Systems still registered stay current while the objects go (a source stops its voice).
  while (!systems_.empty())
    RemoveSystem(systems_.back());
  g_current = nullptr;
}

Engine& Engine::Get() {
  if (!g_current) EngineFatal("no engine is running");
  return *g_current;
}

Engine* Engine::TryGet() {
  return g_current;
}

void Engine::AddSystem(EngineSystem* system) {
  systems_.push_back(system);
  system->OnAdded();
}

void Engine::RemoveSystem(EngineSystem* system) {
  if (std::erase(systems_, system) > 0) system->OnRemoved();
}

// ---- the frame ---------------------------------------------------------------------------

void Engine::RunFrame(double unscaledSeconds) {
  TimeState& t = time_;
  // Time moves on by the previous frame's delta, so a whole frame sees its starting time: after a
  // first frame of 0.02 s at scale 1, the second reads 0.02 more. While frameCount is negative
  // there is no previous frame to add.
  if (t.frameCount >= 0) {
    t.time += t.deltaTime;
    t.unscaledTime += t.unscaledDeltaTime;
  }
  ++t.frameCount;
  t.unscaledDeltaTime = unscaledSeconds;
  t.deltaTime = unscaledSeconds * t.timeScale;

  RunStarts();
  RunFixedSteps();
  for (EngineSystem* s : systems_)
    s->ProcessInput();
  Dispatch(kHookUpdate, &Component::Update);
  RunScheduled();
  ResumeRoutines();
  Dispatch(kHookLateUpdate, &Component::LateUpdate);
  for (EngineSystem* s : systems_)
    s->Render();
  Dispatch(kHookOnGUI, &Component::OnGUI);
  EndFrame();
}

void Engine::RunStarts() {
  std::vector<std::pair<Component*, WeakLife>> queue;
  // Swapping first lets hooks append to startQueue_ while this loop runs; a component woken by a
  // Start here therefore gets its own Start in a later frame.
  queue.swap(startQueue_);
  for (auto& [c, life] : queue) {
    if (life.expired() || c->started_) continue;
    if (!c->isActiveAndEnabled()) {
      startQueue_.emplace_back(c, life);  // starts once it is active and enabled
      continue;
    }
    c->started_ = true;
    c->startQueued_ = false;
    // Collect skips components that have not started, so the hook lists must be rebuilt to take
    // this one in.
    TreeChanged();
    c->Start();
  }
}

void Engine::RunFixedSteps() {
  TimeState& t = time_;
  // The accumulator carries unused scaled time between frames. With a step of 0.02 s and 0.05 s
  // held, two steps run and 0.01 s stays for later; kTimeEpsilon keeps rounding from delaying a
  // step that is just due.
  t.fixedAccumulator += t.deltaTime;
  int steps = 0;
  while (t.fixedAccumulator + Time::kTimeEpsilon >= Time::kFixedDeltaTime &&
         steps < Time::kMaxFixedStepsPerFrame) {
    t.inFixedStep = true;
    t.fixedTime += Time::kFixedDeltaTime;
    Dispatch(kHookFixedUpdate, &Component::FixedUpdate);
    for (EngineSystem* s : systems_)
      s->FixedStep();
    t.inFixedStep = false;
    t.fixedAccumulator -= Time::kFixedDeltaTime;
    ++steps;
  }
  // Past the cap the game slows down rather than spiralling.
  if (steps == Time::kMaxFixedStepsPerFrame) {
    t.fixedAccumulator = std::fmod(t.fixedAccumulator, Time::kFixedDeltaTime);
  }
}

// The enabled flag is not looked at here but in Dispatch, so switching a Behaviour needs no
// rebuild. Starting, activity and tree changes do, because they decide what is gathered.
void Engine::Collect(GameObject& o) {
  if (!o.activeInHierarchy_ || o.pendingDestroy_) return;
  for (const auto& c : o.components_) {
    if (!c->started_) continue;
    for (size_t h = 0; h < hookLists_.size(); ++h) {
      if (c->hooks_ & (1u << h)) hookLists_[h].push_back(c.get());
    }
  }
  for (const auto& child : o.children_)
    Collect(*child);
}

static_assert((kHookUpdate | kHookFixedUpdate | kHookLateUpdate | kHookOnGUI) == 0xFu,
              "the phase hooks index hookLists_");

// One walk for every phase; a frame in which nothing changed walks nothing.
void Engine::RebuildHookLists() {
  for (auto& list : hookLists_)
    list.clear();
  for (Scene* s : {runWide_.get(), active_.get()}) {
    if (!s) continue;
    for (const auto& root : s->roots_)
      Collect(*root);
  }
  hookListsStale_ = false;
}

void Engine::CountHooks(uint32_t hooks, int delta) {
  // Each turn handles the lowest set bit and then clears it: hooks of 0b0101 change counters 0 and
  // 2.
  for (uint32_t bits = hooks; bits; bits &= bits - 1) {
    hookCounts_[static_cast<size_t>(std::countr_zero(bits))] += delta;
  }
}

bool Engine::AnyHook(uint32_t hook) const {
  return hookCounts_[static_cast<size_t>(std::countr_zero(hook))] > 0;
}

// The lists hold raw pointers, which stay valid through the phase because Destroy puts off the
// freeing. Each component is tested again just before its call, since an earlier hook may have
// disabled or destroyed it.
void Engine::Dispatch(uint32_t hook, void (Component::*fn)()) {
  if (!AnyHook(hook)) return;
  if (hookListsStale_) RebuildHookLists();
  // A hook may change the tree and so the lists: walk a copy.
  std::vector<Component*> list;
  list.swap(snapshot_);
  const auto& current = hookLists_[static_cast<size_t>(std::countr_zero(hook))];
  list.assign(current.begin(), current.end());
  for (Component* c : list) {
    if (c->isActiveAndEnabled()) (c->*fn)();
  }
  list.clear();
  snapshot_.swap(list);
}

void Engine::EndFrame() {
  FreeDestroyed();
  scenes_->EndOfFrame();
  for (EngineSystem* s : systems_)
    s->EndOfFrame();
  input_.EndFrame();
}

// ---- lifecycle ---------------------------------------------------------------------------

void Engine::Awaken(Component& c) {
  if (c.awoken_) return;
  // Set before Awake runs, so an Awake that switches its object off and on does not run again.
  // Queueing before the call keeps Starts in Awake order even when Awake adds components.
  c.awoken_ = true;
  if (!c.startQueued_ && !c.started_) {
    c.startQueued_ = true;
    startQueue_.emplace_back(&c, c.life_);
  }
  c.Awake();
}

void Engine::EnableComponent(Component& c) {
  if (c.enabledState_) return;
  c.enabledState_ = true;
  c.OnEnable();
}

void Engine::DisableComponent(Component& c) {
  if (!c.enabledState_) return;
  c.enabledState_ = false;
  c.OnDisable();
}

void Engine::RefreshActive(GameObject& o) {
  const bool parentActive =
      o.parent_ ? o.parent_->activeInHierarchy_ : (o.scene_ && o.scene_->live_);
  const bool active = o.activeSelf_ && parentActive;
  if (active == o.activeInHierarchy_) return;
  o.activeInHierarchy_ = active;
  TreeChanged();
  // The count is taken up front: a component that a hook adds is woken through OnComponentAdded,
  // as the object is already marked active. The second bound covers a list that has become
  // shorter.
  const size_t count = o.components_.size();
  for (size_t i = 0; i < count && i < o.components_.size(); ++i) {
    Component& c = *o.components_[i];
    if (o.activeInHierarchy_ != active) return;  // a hook flipped it back; that call handled it
    if (active) {
      Awaken(c);
      if (c.enabled_ && o.activeInHierarchy_) EnableComponent(c);
    } else {
      DisableComponent(c);
      // Disabling a Behaviour through OnBehaviourEnabledChanged leaves its routines running,
      // unlike this path. Neither cancels scheduled calls.
      StopRoutines(c);
    }
  }
  for (GameObject* child : o.ChildrenSnapshot()) {
    if (child->parent_ == &o) RefreshActive(*child);
  }
}

void Engine::OnComponentAdded(Component& c) {
  if (!c.gameObject_->activeInHierarchy_) return;
  Awaken(c);
  if (c.enabled_ && c.gameObject_->activeInHierarchy_) EnableComponent(c);
}

void Engine::OnBehaviourEnabledChanged(Behaviour& b) {
  if (!b.gameObject_->activeInHierarchy_) return;
  if (b.enabled_) {
    Awaken(b);
    EnableComponent(b);
    if (!b.started_ && !b.startQueued_) {
      b.startQueued_ = true;
      startQueue_.emplace_back(&b, b.life_);
    }
  } else {
    DisableComponent(b);
  }
}

void Engine::ActivateScene(Scene& scene) {
  scene.live_ = true;
  for (GameObject* root : scene.RootsSnapshot())
    RefreshActive(*root);
}

// Marks the whole subtree at once, so searches and phase hooks skip it for the rest of the frame,
// but queues only its top, which owns the rest. The mark also makes a second call do nothing.
void Engine::Destroy(GameObject* object) {
  if (!object || object->pendingDestroy_) return;
  TreeChanged();
  std::vector<GameObject*> stack{object};
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    o->pendingDestroy_ = true;
    for (auto& c : o->components_)
      c->pendingDestroy_ = true;
    for (auto& child : o->children_)
      stack.push_back(child.get());
  }
  destroyObjects_.push_back(object);
}

void Engine::Destroy(Component* component) {
  if (!component || component->pendingDestroy_) return;
  component->pendingDestroy_ = true;
  destroyComponents_.push_back(component);
}

void Engine::TearDown(GameObject& o) {
  // OnDisable for the whole subtree first, then OnDestroy, both depth-first.
  std::vector<GameObject*> order;
  std::vector<GameObject*> stack{&o};
  while (!stack.empty()) {
    GameObject* g = stack.back();
    stack.pop_back();
    order.push_back(g);
    // Children are pushed in reverse so that the first comes off first: of children A and B, B is
    // pushed before A, and A's subtree is handled before B.
    for (size_t i = g->children_.size(); i-- > 0;)
      stack.push_back(g->children_[i].get());
  }
  for (GameObject* g : order) {
    g->activeInHierarchy_ = false;
    for (auto& c : g->components_) {
      DisableComponent(*c);
      StopRoutines(*c);
    }
  }
  for (GameObject* g : order) {
    for (auto& c : g->components_) {
      if (c->awoken_) c->OnDestroy();
      StopRoutines(*c);
    }
  }
}

void Engine::FreeDestroyed() {
  if (!destroyComponents_.empty() || !destroyObjects_.empty()) TreeChanged();
  // Hooks run here may destroy more, so passes repeat until both queues are empty. Each pass swaps
  // the queues out, which leaves the members free to grow, and takes components before objects,
  // while their owners still exist.
  while (!destroyComponents_.empty() || !destroyObjects_.empty()) {
    std::vector<Component*> components;
    components.swap(destroyComponents_);
    for (Component* c : components) {
      GameObject& owner = *c->gameObject_;
      if (owner.pendingDestroy_) continue;  // goes with its object
      DisableComponent(*c);
      if (c->awoken_) c->OnDestroy();
      StopRoutines(*c);
      std::erase_if(owner.components_, [c](const auto& p) { return p.get() == c; });
    }
    std::vector<GameObject*> objects;
    objects.swap(destroyObjects_);
    for (GameObject* o : objects) {
      // A child destroyed before its parent stands earlier in the queue, so the parent is still
      // there to be read.
      if (o->parent_ && o->parent_->pendingDestroy_) continue;  // goes with its ancestor
      TearDown(*o);
      if (GameObject* p = o->parent_) {
        std::erase_if(p->children_, [o](const auto& c) { return c.get() == o; });
      } else if (o->scene_) {
        o->scene_->TakeRoot(o);  // the returned owner frees it here
      }
    }
  }
}

// The old scene is torn down while active_ still points to it. The new one is installed before
// ActivateScene, so an Awake that creates root objects or asks for the active scene gets the new
// scene.
void Engine::ReplaceActiveScene(std::unique_ptr<Scene> scene) {
  for (EngineSystem* s : systems_)
    s->BeforeSceneSwitch();
  if (active_) {
    for (GameObject* root : active_->RootsSnapshot())
      Destroy(root);
    FreeDestroyed();
  }
  active_ = std::move(scene);
  TreeChanged();
  ActivateScene(*active_);
  for (EngineSystem* s : systems_)
    s->AfterSceneSwitch();
}

// ---- objects -----------------------------------------------------------------------------

GameObject& Engine::CreateGameObject(std::string name, GameObject* parent) {
  auto owned = std::make_unique<GameObject>(std::move(name));
  if (parent) return parent->AddChild(std::move(owned));
  Scene& scene = active_ ? *active_ : *runWide_;
  GameObject& o = *owned;
  scene.AddRoot(std::move(owned));
  RefreshActive(o);
  return o;
}

GameObject* Engine::Instantiate(const PrefabRef& prefab, GameObject* parent) {
  std::string error;
  std::unique_ptr<GameObject> root = scenes_->loader().BuildPrefab(prefab.path, error);
  if (!root) {
    log_.Append("Instantiate: " + error);
    return nullptr;
  }
  if (parent) return &parent->AddChild(std::move(root));
  Scene& scene = active_ ? *active_ : *runWide_;
  GameObject& o = *root;
  scene.AddRoot(std::move(root));
  RefreshActive(o);
  return &o;
}

void Engine::DontDestroyOnLoad(GameObject* object) {
  if (!object || object->scene_ == runWide_.get()) return;
  if (object->parent_) {
    log_.Append("DontDestroyOnLoad only works for root objects: " + object->path());
    return;
  }
  std::unique_ptr<GameObject> owned = object->scene_->TakeRoot(object);
  runWide_->AddRoot(std::move(owned));
}

void Engine::SendMessage(GameObject& object, std::string_view operation, const Value& argument) {
  bool received = false;
  const size_t count = object.components_.size();
  for (size_t i = 0; i < count && i < object.components_.size(); ++i) {
    Component& c = *object.components_[i];
    if (c.pendingDestroy_ || !c.type_) continue;
    const MethodInfo* m = c.type_->FindMethod(operation);
    if (!m) continue;
    Value converted;
    if (!ConvertArgument(argument, m->arg, converted)) {
      log_.Append("SendMessage " + std::string(operation) + ": " + c.type_->name + " takes " +
                  ArgKindName(m->arg) + ", given " + ValueKindName(argument));
      continue;
    }
    received = true;
    m->call(c, converted);
  }
  if (!received &&
      unreceivedMessages_.insert(std::string(operation) + "@" + object.path()).second) {
    log_.Append("SendMessage " + std::string(operation) + " has no receiver on " + object.path());
  }
}

// ---- scheduled calls ---------------------------------------------------------------------

void Engine::Invoke(Component& c, std::string_view operation, double delay, double rate) {
  // A rate of 0 or less becomes -1, a single call; 0.0002 is raised to 0.001. Missed periods are
  // caught up, so at that rate a 0.02 s frame means about 20 calls.
  const double r = rate > 0 ? std::max(rate, kMinRepeatRate) : -1;
  scheduled_.push_back(
      {&c, c.life_, std::string(operation), time_.time + std::max(delay, 0.0), r, nextSequence_++});
}

void Engine::CancelInvoke(const Component& c, std::string_view operation) {
  std::erase_if(scheduled_, [&](const Scheduled& s) {
    return s.component == &c && (operation.empty() || s.operation == operation);
  });
}

bool Engine::IsInvoking(const Component& c, std::string_view operation) const {
  return std::any_of(scheduled_.begin(), scheduled_.end(), [&](const Scheduled& s) {
    return s.component == &c && !s.life.expired() && s.operation == operation;
  });
}

void Engine::RunScheduled() {
  std::erase_if(scheduled_, [](const Scheduled& s) { return s.life.expired(); });
  const double now = time_.time + Time::kTimeEpsilon;
  // The list is searched afresh after each call, because that call may have added or cancelled
  // entries. The earliest due goes first, then the lowest sequence; a call added with no delay
  // runs in this same pass.
  while (true) {
    size_t best = scheduled_.size();
    for (size_t i = 0; i < scheduled_.size(); ++i) {
      const Scheduled& s = scheduled_[i];
      if (s.due > now || s.life.expired()) continue;
      if (best == scheduled_.size() || s.due < scheduled_[best].due ||
          (s.due == scheduled_[best].due && s.sequence < scheduled_[best].sequence)) {
        best = i;
      }
    }
    if (best == scheduled_.size()) return;
    const Scheduled call = scheduled_[best];
    if (call.rate > 0) {
      // Counted from the due time, not from now, so repeats do not drift. With rate 0.1, due 1.0
      // and now 1.25, it runs for 1.0, 1.1 and 1.2 in this frame and is next due at 1.3.
      scheduled_[best].due += call.rate;
    } else {
      scheduled_.erase(scheduled_.begin() + static_cast<std::ptrdiff_t>(best));
    }
    Component& c = *call.component;
    const MethodInfo* m = c.type_ ? c.type_->FindMethod(call.operation) : nullptr;
    if (!m || m->arg != ArgKind::None) {
      log_.Append("Invoke: " + std::string(c.typeName()) + " on " + c.gameObject_->path() +
                  " has no operation \"" + call.operation + "\" without arguments");
      // Removes the repeats as well, so the log line does not come back every period.
      CancelInvoke(c, call.operation);
      continue;
    }
    m->call(c, {});
  }
}

// ---- routines ----------------------------------------------------------------------------

RoutineHandle Engine::StartRoutine(Component& c, Routine routine) {
  // From here on the engine must destroy the coroutine itself. Ids start at 1, so a result of 0
  // can mean that nothing is left running: the routine was empty, refused, or finished before its
  // first wait.
  Routine::Handle h = routine.Release();
  if (!h) return 0;
  if (!c.gameObject_->activeInHierarchy_ || c.pendingDestroy_) {
    log_.Append("A routine of " + std::string(c.typeName()) +
                " could not start: " + c.gameObject_->path() + " is inactive");
    h.destroy();
    return 0;
  }
  const RoutineHandle id = nextSequence_++;
  routines_.push_back({id, &c, c.life_, h});
  return Resume(id) ? id : 0;
}

bool Engine::Resume(RoutineHandle id) {
  auto find = [this, id] {
    return std::find_if(routines_.begin(), routines_.end(),
                        [id](const RoutineSlot& s) { return s.id == id; });
  };
  auto it = find();
  Routine::Handle h = it->handle;
  running_.push_back(id);
  h.resume();
  running_.pop_back();
  it = find();  // the routine may have started others
  if (h.done() || it->stopRequested) {
    h.destroy();
    it->handle = {};
    return false;
  }
  return true;
}

bool Engine::RoutineReady(const RoutineSlot& s) const {
  using Wait = Routine::promise_type::Wait;
  const auto& p = s.handle.promise();
  // With p.frame 10, a waiting routine is ready in frame 11 at the earliest, even if its time is
  // already up.
  const bool nextFrame = time_.frameCount > p.frame;
  switch (p.wait) {
    case Wait::None:
      return true;
    case Wait::Frame:
      return nextFrame;
    case Wait::Seconds:
      return nextFrame && time_.time + Time::kTimeEpsilon >= p.until;
    case Wait::RealSeconds:
      return nextFrame && time_.unscaledTime + Time::kTimeEpsilon >= p.until;
    case Wait::Until:
      return nextFrame && p.predicate && p.predicate();
    case Wait::Operation:
      return nextFrame && (!p.operation || p.operation->isDone());
  }
  return true;
}

void Engine::ResumeRoutines() {
  // Readiness is settled for all routines before any resumes, so one that starts during this pass,
  // or whose condition turns true because of it, waits for a later frame.
  std::vector<RoutineHandle> ids;
  ids.reserve(routines_.size());
  for (const RoutineSlot& s : routines_) {
    if (s.handle && !s.life.expired() && RoutineReady(s)) ids.push_back(s.id);
  }
  for (RoutineHandle id : ids) {
    auto it = std::find_if(routines_.begin(), routines_.end(),
                           [id](const RoutineSlot& s) { return s.id == id; });
    // An earlier routine of this frame may have stopped this one.
    if (it != routines_.end() && it->handle && !it->life.expired()) Resume(id);
  }
  // Slots are erased here, when no routine of this pass is on the stack any more, so Resume can
  // rely on finding its slot again.
  std::erase_if(routines_, [](RoutineSlot& s) {
    if (s.handle && s.life.expired()) {
      s.handle.destroy();
      s.handle = {};
    }
    return !s.handle;
  });
}

void Engine::StopSlot(RoutineSlot& s) {
  if (!s.handle) return;
  // Destroying a coroutine that is not suspended is undefined behaviour, so a routine that stops
  // itself, directly or through a hook it triggers, is only flagged here and Resume frees it.
  if (std::find(running_.begin(), running_.end(), s.id) != running_.end()) {
    s.stopRequested = true;  // still on the stack: freed once it suspends
    return;
  }
  s.handle.destroy();
  s.handle = {};
}

void Engine::StopRoutine(RoutineHandle handle) {
  for (RoutineSlot& s : routines_) {
    if (s.id == handle) StopSlot(s);
  }
}

void Engine::StopRoutines(const Component& c) {
  for (RoutineSlot& s : routines_) {
    if (s.owner == &c) StopSlot(s);
  }
}

// ---- free functions for game code ------------------------------------------------------

void Destroy(GameObject* object) {
  Engine::Get().Destroy(object);
}
void Destroy(Component* component) {
  Engine::Get().Destroy(component);
}
void DontDestroyOnLoad(GameObject* object) {
  Engine::Get().DontDestroyOnLoad(object);
}
GameObject* Instantiate(const PrefabRef& prefab, GameObject* parent) {
  return Engine::Get().Instantiate(prefab, parent);
}

GameObject* FindObject(std::string_view name) {
  GameObject* found = nullptr;
  Engine::Get().ForEachObject(
      [&](GameObject& o) {
        // Returning false on a match ends the walk, so a run-wide object wins over one of the same
        // name in the active scene.
        if (o.name() == name) found = &o;
        return found == nullptr;
      },
      false);
  return found;
}

GameObject* FindWithTag(std::string_view tag) {
  GameObject* found = nullptr;
  Engine::Get().ForEachObject(
      [&](GameObject& o) {
        if (o.CompareTag(tag)) found = &o;
        return found == nullptr;
      },
      false);
  return found;
}

std::vector<GameObject*> FindObjectsWithTag(std::string_view tag) {
  std::vector<GameObject*> out;
  Engine::Get().ForEachObject(
      [&](GameObject& o) {
        if (o.CompareTag(tag)) out.push_back(&o);
        return true;
      },
      false);
  return out;
}

}  // namespace busline
