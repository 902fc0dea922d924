#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/physics/BulletAccess.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorld_internal.h"
#include "platform/physics/Rigidbody.h"

namespace busline {

using namespace physics_internal;

namespace {

// Solid pairs closer than this count as touching: resting contacts hover about zero.
constexpr float kTouchDistance = 0.005f;  // m
// A kinematic body's transform moved further than this in one step was set, not driven: it is
// teleported rather than given the speed of the jump (100 m/s, 1500 deg/s).
constexpr float kKinematicJump = 2.0f;       // m per step
constexpr float kKinematicTurnJump = 30.0f;  // degrees per step

BodyRecord* BodyOfObject(const btCollisionObject* o) {
  return o->getUserIndex() == kKindBody ? static_cast<BodyRecord*>(o->getUserPointer()) : nullptr;
}
ColliderRecord* ColliderOfObject(const btCollisionObject* o) {
  return o->getUserIndex() == kKindCollider ? static_cast<ColliderRecord*>(o->getUserPointer())
                                            : nullptr;
}

// The collider of a contact or hit on a Bullet object: a body's compound child, or the object.
ColliderRecord* ColliderAt(const btCollisionObject* o, int childIndex) {
  if (ColliderRecord* c = ColliderOfObject(o)) return c;
  if (BodyRecord* b = BodyOfObject(o)) {
    if (childIndex >= 0 && static_cast<size_t>(childIndex) < b->children.size())
      return b->children[static_cast<size_t>(childIndex)];
  }
  return nullptr;
}

// The body an object stands for (a trigger stands for the body it follows).
BodyRecord* OwnerBody(const btCollisionObject* o) {
  if (BodyRecord* b = BodyOfObject(o)) return b;
  if (ColliderRecord* c = ColliderOfObject(o)) return c->attached;
  return nullptr;
}

bool IsDynamic(const btCollisionObject* o) {
  const BodyRecord* b = BodyOfObject(o);
  return b && !b->body->isKinematicObject();
}

Pose PoseOf(const Transform& t) {
  return {t.position(), t.rotation()};
}

// Where a collider's shape sits in the world: the object's pose, moved to the scaled centre.
Pose ColliderPose(const Collider& c) {
  const Transform& t = c.transform();
  const Quaternion r = t.rotation();
  return {t.position() + r * Vector3::Scale(c.center, t.lossyScale()), r};
}

// True when the chain of local transforms from `t` up to its root is as remembered; otherwise
// remembers it as it is now.
bool ChainUnchanged(const Transform& t, std::vector<LocalSnapshot>& chain) {
  size_t i = 0;
  bool same = true;
  for (const Transform* p = &t; p; p = p->parent(), ++i) {
    const LocalSnapshot now{p, p->localPosition, p->localScale, p->localRotation};
    if (same && i < chain.size() && chain[i] == now) continue;
    if (same) chain.resize(i);
    same = false;
    chain.push_back(now);
  }
  if (same && i != chain.size()) {
    chain.resize(i);
    same = false;
  }
  return same;
}

btTransform BodyTransform(const Pose& objectPose, Vector3 centerOfMass) {
  return btTransform(ToBt(objectPose.rotation),
                     ToBt(objectPose.position + objectPose.rotation * centerOfMass));
}

// Drops pairs that are not wanted before Bullet builds them: a body with its own triggers, and
// solid pairs that nothing can move.
struct PairFilter : btOverlapFilterCallback {
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
        !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
      return false;
    const auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
    const BodyRecord* ba = OwnerBody(a);
    if (ba && ba == OwnerBody(b)) return false;
    const bool trigger = (p0->m_collisionFilterGroup | p1->m_collisionFilterGroup) & kGroupTrigger;
    return trigger || IsDynamic(a) || IsDynamic(b);
  }
};

// A pair of colliders, lower join serial first.
struct Pair {
  uint64_t lo = 0, hi = 0;
  ColliderRecord* a = nullptr;  // serial lo
  ColliderRecord* b = nullptr;  // serial hi
  // For collisions: the first contact, normal from b towards a, velocities before the step.
  Vector3 point, normalTowardA, velocityA, velocityB;
  bool operator<(const Pair& o) const { return lo != o.lo ? lo < o.lo : hi < o.hi; }
  bool SameAs(const Pair& o) const { return lo == o.lo && hi == o.hi; }
};

Pair MakePair(ColliderRecord* x, ColliderRecord* y) {
  Pair p;
  if (x->serial > y->serial) std::swap(x, y);
  p.lo = x->serial;
  p.hi = y->serial;
  p.a = x;
  p.b = y;
  return p;
}

enum class EventKind { Exit, Enter, Stay, Collision };

// An event waiting for delivery; the colliders are checked again before each call, since an
// earlier call may have switched them off.
struct Event {
  EventKind kind;
  Collider* a;
  Collider* b;
  WeakLife lifeA, lifeB;
  uint64_t serialA, serialB;
  Pair contact;
};

}  // namespace

struct PhysicsWorld::Impl {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  PairFilter filter;

  std::vector<std::unique_ptr<BodyRecord>> bodies;         // in join order
  std::vector<std::unique_ptr<ColliderRecord>> colliders;  // in join order
  std::vector<std::unique_ptr<btCollisionShape>> retired;  // still in a compound until rebuilt
  std::vector<PhysicsStepListener*> listeners;             // null: left during a step
  std::vector<Pair> triggerPairs;                          // last step's, sorted
  std::vector<Pair> collisionPairs;                        // last step's, sorted
  uint64_t nextSerial = 1;
  uint64_t nextBodyId = 1;
  int64_t steps = 0;
  bool topologyDirty = false;

  Impl() {
    world.setGravity(btVector3(0, -9.81f, 0));
    // Static objects are re-bounded by hand when they move.
    world.setForceUpdateAllAabbs(false);
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
  }

  // ---- places ----------------------------------------------------------------------------

  BodyRecord* FindBody(const Collider& c) const {
    for (const GameObject* o = &c.gameObject(); o; o = o->parent()) {
      if (const Rigidbody* rb = o->GetComponent<Rigidbody>(); rb && rb->record_) return rb->record_;
    }
    return nullptr;
  }

  void AddBodyObject(BodyRecord& b) {
    btRigidBody& body = *b.body;
    world.addRigidBody(&body, kGroupBody, kGroupAll);
    body.forceActivationState(DISABLE_DEACTIVATION);
  }

  void ApplyMass(BodyRecord& b) {
    const Rigidbody& rb = *b.owner;
    btRigidBody& body = *b.body;
    if (rb.isKinematic) {
      body.setMassProps(0, btVector3(0, 0, 0));
      // A kinematic body is not static: Bullet moves it and reads its velocity from the motion.
      body.setCollisionFlags((body.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                             btCollisionObject::CF_KINEMATIC_OBJECT);
    } else {
      body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
      body.setMassProps(rb.mass, b.localInertia);
    }
    body.updateInertiaTensor();
    if (rb.useGravity && !rb.isKinematic) {
      body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
      body.setGravity(world.getGravity());
    } else {
      body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
      body.setGravity(btVector3(0, 0, 0));
    }
  }

  // Mass shared out by volume; each part's inertia moved to the centre of mass (the cross terms
  // are left out: the body's principal axes are taken to be the object's).
  btVector3 Inertia(const BodyRecord& b, const std::vector<float>& volumes,
                    const std::vector<Vector3>& perKg) const {
    const float total = [&] {
      float v = 0;
      for (float x : volumes)
        v += x;
      return v;
    }();
    const float mass = b.owner->mass;
    if (total <= 0) return btVector3(0.1f, 0.1f, 0.1f) * mass;  // a 0.5 m ball
    btVector3 inertia(0, 0, 0);
    for (int i = 0; i < b.shape->getNumChildShapes(); ++i) {
      const btTransform& t = b.shape->getChildTransform(i);
      const float m = mass * volumes[static_cast<size_t>(i)] / total;
      const Vector3 own = perKg[static_cast<size_t>(i)] * m;
      const btMatrix3x3& r = t.getBasis();
      const btVector3& d = t.getOrigin();
      for (int axis = 0; axis < 3; ++axis) {
        const btVector3 row = r.getRow(axis);
        inertia[axis] +=
            row.x() * row.x() * own.x + row.y() * row.y() * own.y + row.z() * row.z() * own.z;
      }
      inertia += btVector3(d.y() * d.y() + d.z() * d.z(), d.x() * d.x() + d.z() * d.z(),
                           d.x() * d.x() + d.y() * d.y()) *
                 m;
    }
    return inertia;
  }

  void RebuildShape(BodyRecord& b) {
    world.removeRigidBody(b.body.get());
    const Rigidbody& rb = *b.owner;
    const Pose pose = PoseOf(rb.transform());
    const Vector3 com = pose.position + pose.rotation * rb.centerOfMass;
    const Quaternion inverse = pose.rotation.inverse();
    auto shape = std::make_unique<btCompoundShape>(false);
    std::vector<float> volumes;
    std::vector<Vector3> perKg;
    b.children.clear();
    for (const auto& c : colliders) {
      if (c->attached != &b || c->owner->isTrigger || !c->placed) continue;
      const Transform& t = c->owner->transform();
      const Vector3 scale = t.lossyScale();
      const Pose at = ColliderPose(*c->owner);
      const btTransform local(ToBt((inverse * at.rotation).normalized()),
                              ToBt(inverse * (at.position - com)));
      shape->addChildShape(local, c->shape.get());
      volumes.push_back(c->owner->Volume(scale));
      perKg.push_back(c->owner->InertiaPerKg(scale));
      b.children.push_back(c.get());
    }
    b.body->setCollisionShape(shape.get());
    b.shape = std::move(shape);
    b.localInertia = Inertia(b, volumes, perKg);
    ApplyMass(b);
    const btTransform at = BodyTransform(pose, rb.centerOfMass);
    b.body->setWorldTransform(at);
    b.body->setInterpolationWorldTransform(at);
    b.synced = pose;
    AddBodyObject(b);
    b.shapeDirty = false;
  }

  void RemoveOwnObject(ColliderRecord& c) {
    if (!c.object) return;
    world.removeCollisionObject(c.object.get());
    c.object.reset();
  }

  void MakeOwnObject(ColliderRecord& c) {
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(c.shape.get());
    object->setUserPointer(&c);
    object->setUserIndex(kKindCollider);
    const bool trigger = c.owner->isTrigger;
    if (trigger) {
      object->setCollisionFlags(object->getCollisionFlags() |
                                btCollisionObject::CF_NO_CONTACT_RESPONSE);
    }
    c.synced = ColliderPose(*c.owner);
    c.chain.clear();
    ChainUnchanged(c.owner->transform(), c.chain);
    object->setWorldTransform(ToBt(c.synced));
    // A trigger riding on a body is always awake; the rest sleep until they first move.
    object->forceActivationState(trigger && c.attached ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    world.addCollisionObject(object.get(), trigger ? kGroupTrigger : kGroupStatic,
                             trigger ? kGroupAll : (kGroupBody | kGroupTrigger));
    c.object = std::move(object);
  }

  void Unplace(ColliderRecord& c) {
    RemoveOwnObject(c);
    if (c.attached && !c.owner->isTrigger) {
      c.attached->shapeDirty = true;
      std::replace(c.attached->children.begin(), c.attached->children.end(), &c,
                   static_cast<ColliderRecord*>(nullptr));
    }
    c.placed = false;
  }

  void ResolveTopology() {
    if (!topologyDirty) return;
    topologyDirty = false;
    for (const auto& owned : colliders) {
      ColliderRecord& c = *owned;
      if (!c.needsPlace) continue;
      c.needsPlace = false;
      BodyRecord* body = FindBody(*c.owner);
      if (c.placed && body == c.attached && !c.shapeDirty) continue;
      if (c.placed) Unplace(c);
      if (c.shapeDirty || !c.shape) {
        if (c.shape) retired.push_back(std::move(c.shape));
        c.shape = c.owner->CreateShape(c.owner->transform().lossyScale());
        c.shapeDirty = false;
      }
      c.attached = body;
      if (body && !c.owner->isTrigger) {
        body->shapeDirty = true;
      } else {
        MakeOwnObject(c);
      }
      c.placed = true;
    }
    for (const auto& b : bodies) {
      if (b->shapeDirty) RebuildShape(*b);
    }
    retired.clear();
  }

  // ---- the step --------------------------------------------------------------------------

  void ReadTransforms() {
    for (const auto& owned : bodies) {
      BodyRecord& b = *owned;
      btRigidBody& body = *b.body;
      const Pose now = PoseOf(b.owner->transform());
      if (now != b.synced) {
        const btTransform at = BodyTransform(now, b.owner->centerOfMass);
        body.setWorldTransform(at);
        // Kinematic: Bullet takes the velocity from the move. Dynamic, or a jump: a teleport.
        const bool jump = Vector3::Distance(now.position, b.synced.position) > kKinematicJump ||
                          Quaternion::Angle(now.rotation, b.synced.rotation) > kKinematicTurnJump;
        if (!body.isKinematicObject() || jump) body.setInterpolationWorldTransform(at);
        b.synced = now;
      }
      b.velocityBeforeStep = body.getLinearVelocity();
    }
    for (const auto& owned : colliders) {
      ColliderRecord& c = *owned;
      if (!c.object || ChainUnchanged(c.owner->transform(), c.chain)) continue;
      const Pose now = ColliderPose(*c.owner);
      if (now == c.synced) continue;
      c.synced = now;
      c.object->setWorldTransform(ToBt(now));
      world.updateSingleAabb(c.object.get());
      // It moves: keep it awake so that it meets static triggers too.
      if (c.object->getActivationState() != DISABLE_DEACTIVATION)
        c.object->forceActivationState(DISABLE_DEACTIVATION);
    }
  }

  void WriteTransforms() {
    for (const auto& owned : bodies) {
      BodyRecord& b = *owned;
      if (b.body->isKinematicObject()) continue;
      const btTransform& at = b.body->getWorldTransform();
      const Quaternion rotation = FromBt(at.getRotation()).normalized();
      Transform& t = b.owner->transform();
      t.SetRotation(rotation);
      t.SetPosition(FromBt(at.getOrigin()) - rotation * b.owner->centerOfMass);
      b.synced = PoseOf(t);  // as read back, so that rounding is not taken for a teleport
    }
  }

  template <class F>
  void ForEachListener(F&& f) {
    for (size_t i = 0; i < listeners.size(); ++i) {
      if (PhysicsStepListener* l = listeners[i]) f(*l);
    }
  }

  void CompactListeners() { std::erase(listeners, nullptr); }

  // This step's pairs from Bullet's contact manifolds.
  void FindPairs(std::vector<Pair>& triggers, std::vector<Pair>& collisions) {
    const int count = dispatcher.getNumManifolds();
    for (int i = 0; i < count; ++i) {
      btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
      const btCollisionObject* o0 = m->getBody0();
      const btCollisionObject* o1 = m->getBody1();
      // Kept points only move along their old normal, so a trigger could stay "inside" after the
      // shapes part: a trigger pair starts each step from fresh points (nothing is solved on it).
      const bool triggerPair = !o0->hasContactResponse() || !o1->hasContactResponse();
      for (int j = 0; j < m->getNumContacts(); ++j) {
        const btManifoldPoint& p = m->getContactPoint(j);
        ColliderRecord* c0 = ColliderAt(o0, p.m_index0);
        ColliderRecord* c1 = ColliderAt(o1, p.m_index1);
        if (!c0 || !c1 || c0 == c1) continue;
        if (c0->owner->isTrigger || c1->owner->isTrigger) {
          if (p.getDistance() < 0) triggers.push_back(MakePair(c0, c1));
          continue;
        }
        if (p.getDistance() >= kTouchDistance || !(IsDynamic(o0) || IsDynamic(o1))) continue;
        Pair pair = MakePair(c0, c1);
        const bool zeroIsA = pair.a == c0;
        const BodyRecord* b0 = BodyOfObject(o0);
        const BodyRecord* b1 = BodyOfObject(o1);
        const Vector3 v0 = b0 ? FromBt(b0->velocityBeforeStep) : Vector3{};
        const Vector3 v1 = b1 ? FromBt(b1->velocityBeforeStep) : Vector3{};
        pair.point = FromBt(p.getPositionWorldOnB());
        // Bullet's normal points from body 1 towards body 0.
        pair.normalTowardA = FromBt(p.m_normalWorldOnB) * (zeroIsA ? 1.0f : -1.0f);
        pair.velocityA = zeroIsA ? v0 : v1;
        pair.velocityB = zeroIsA ? v1 : v0;
        collisions.push_back(pair);
      }
      if (triggerPair) m->clearManifold();
    }
    auto tidy = [](std::vector<Pair>& v) {
      std::stable_sort(v.begin(), v.end());
      v.erase(
          std::unique(v.begin(), v.end(), [](const Pair& x, const Pair& y) { return x.SameAs(y); }),
          v.end());
    };
    tidy(triggers);
    tidy(collisions);
  }

  static Event MakeEvent(EventKind kind, const Pair& p) {
    return {kind,        p.a->owner,  p.b->owner, p.a->owner->life(), p.b->owner->life(),
            p.a->serial, p.b->serial, p};
  }

  // Compares this step's pairs with the last step's and lists what to deliver.
  std::vector<Event> Compare(const std::vector<Pair>& triggers,
                             const std::vector<Pair>& collisions) const {
    std::vector<Event> exits, enters, stays, hits;
    size_t i = 0, j = 0;
    while (i < triggerPairs.size() || j < triggers.size()) {
      if (j == triggers.size() || (i < triggerPairs.size() && triggerPairs[i] < triggers[j])) {
        exits.push_back(MakeEvent(EventKind::Exit, triggerPairs[i++]));
      } else if (i == triggerPairs.size() || triggers[j] < triggerPairs[i]) {
        enters.push_back(MakeEvent(EventKind::Enter, triggers[j++]));
      } else {
        stays.push_back(MakeEvent(EventKind::Stay, triggers[j++]));
        ++i;
      }
    }
    for (const Pair& p : collisions) {
      if (!std::binary_search(collisionPairs.begin(), collisionPairs.end(), p))
        hits.push_back(MakeEvent(EventKind::Collision, p));
    }
    std::vector<Event> all;
    all.reserve(exits.size() + enters.size() + stays.size() + hits.size());
    for (auto* list : {&exits, &enters, &stays, &hits})
      all.insert(all.end(), list->begin(), list->end());
    return all;
  }

  static bool Alive(const Collider* c, const WeakLife& life, uint64_t serial) {
    return !life.expired() && c->record_ && c->record_->serial == serial && c->isActiveAndEnabled();
  }
  static bool Alive(const Event& e) {
    return Alive(e.a, e.lifeA, e.serialA) && Alive(e.b, e.lifeB, e.serialB);
  }

  // Calls the hook on the components of one object; stops as soon as the pair is gone.
  static void DeliverToObject(GameObject& o, const Event& e, Collider& other, Collision* hit) {
    const uint32_t bit = e.kind == EventKind::Collision ? kHookCollisions : kHookTriggers;
    for (size_t i = 0; i < o.componentCount(); ++i) {
      if (!Alive(e)) return;
      Component& c = o.component(i);
      if (!(c.hooks() & bit) || !c.started() || !c.isActiveAndEnabled()) continue;
      switch (e.kind) {
        case EventKind::Exit:
          c.OnTriggerExit(other);
          break;
        case EventKind::Enter:
          c.OnTriggerEnter(other);
          break;
        case EventKind::Stay:
          c.OnTriggerStay(other);
          break;
        case EventKind::Collision:
          c.OnCollisionEnter(*hit);
          break;
      }
    }
  }

  // One side: its collider's object, then its body's object when that is another.
  static void DeliverToSide(Collider& self, Collider& other, const Event& e, bool selfIsA) {
    Collision hit;
    if (e.kind == EventKind::Collision) {
      const Pair& p = e.contact;
      hit.collider = &other;
      hit.rigidbody = other.attachedRigidbody();
      hit.point = p.point;
      hit.normal = selfIsA ? p.normalTowardA : -p.normalTowardA;
      hit.relativeVelocity = selfIsA ? p.velocityB - p.velocityA : p.velocityA - p.velocityB;
    }
    GameObject& own = self.gameObject();
    DeliverToObject(own, e, other, &hit);
    if (const Rigidbody* rb = self.attachedRigidbody(); rb && &rb->gameObject() != &own)
      DeliverToObject(rb->gameObject(), e, other, &hit);
  }

  void Deliver(const std::vector<Event>& events) {
    Engine& engine = Engine::Get();
    const bool triggersWanted = engine.AnyHook(kHookTriggers);
    const bool collisionsWanted = engine.AnyHook(kHookCollisions);
    for (const Event& e : events) {
      if (!(e.kind == EventKind::Collision ? collisionsWanted : triggersWanted)) continue;
      if (!Alive(e)) continue;
      DeliverToSide(*e.a, *e.b, e, true);
      if (Alive(e)) DeliverToSide(*e.b, *e.a, e, false);
    }
  }

  void ForgetPairsOf(const ColliderRecord* c) {
    auto has = [c](const Pair& p) { return p.a == c || p.b == c; };
    std::erase_if(triggerPairs, has);
    std::erase_if(collisionPairs, has);
  }

  void DetachAll() {
    ForEachListener([](PhysicsStepListener& l) { l.OnPhysicsWorldGone(); });
    listeners.clear();
    for (const auto& c : colliders) {
      RemoveOwnObject(*c);
      c->owner->world_ = nullptr;
      c->owner->record_ = nullptr;
    }
    for (const auto& b : bodies) {
      world.removeRigidBody(b->body.get());
      b->owner->world_ = nullptr;
      b->owner->record_ = nullptr;
    }
    triggerPairs.clear();
    collisionPairs.clear();
    bodies.clear();
    colliders.clear();
    retired.clear();
  }
};

// ---- PhysicsWorld ----------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}

PhysicsWorld::~PhysicsWorld() {
  impl_->DetachAll();
  if (Engine* e = Engine::TryGet()) e->RemoveSystem(this);
}

PhysicsWorld* PhysicsWorld::Find() {
  Engine* e = Engine::TryGet();
  return e ? e->FindSystem<PhysicsWorld>() : nullptr;
}

Vector3 PhysicsWorld::gravity() const {
  return FromBt(impl_->world.getGravity());
}

void PhysicsWorld::SetGravity(Vector3 g) {
  impl_->world.setGravity(ToBt(g));
  for (const auto& b : impl_->bodies) {
    btRigidBody& body = *b->body;
    if (!(body.getFlags() & BT_DISABLE_WORLD_GRAVITY)) body.setGravity(ToBt(g));
  }
}

int64_t PhysicsWorld::stepCount() const {
  return impl_->steps;
}

void PhysicsWorld::FixedStep() {
  Impl& m = *impl_;
  const auto dt = static_cast<float>(Time::kFixedDeltaTime);
  m.CompactListeners();
  m.ResolveTopology();
  m.ReadTransforms();
  m.ForEachListener([dt](PhysicsStepListener& l) { l.BeforePhysicsStep(dt); });
  m.ResolveTopology();  // a listener may have switched colliders
  m.world.stepSimulation(dt, 0, dt);
  m.WriteTransforms();
  m.ForEachListener([dt](PhysicsStepListener& l) { l.AfterPhysicsStep(dt); });
  ++m.steps;
  std::vector<Pair> triggers, collisions;
  m.FindPairs(triggers, collisions);
  std::vector<Event> events = m.Compare(triggers, collisions);
  m.triggerPairs = std::move(triggers);
  m.collisionPairs = std::move(collisions);
  m.Deliver(events);
}

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, float maxDistance,
                           RaycastHit& hit) const {
  if (direction.sqrMagnitude() == 0 || !(maxDistance > 0)) return false;
  return BulletAccess::CastRay(const_cast<PhysicsWorld&>(*this), origin,
                               origin + direction.normalized() * maxDistance, nullptr,
                               hit) != nullptr;
}

std::vector<Collider*> PhysicsWorld::OverlapsOf(const Collider& collider) const {
  std::vector<Collider*> out;
  const ColliderRecord* self = collider.record_;
  if (!self) return out;
  for (const Pair& p : impl_->triggerPairs) {
    if (p.a == self) out.push_back(p.b->owner);
    if (p.b == self) out.push_back(p.a->owner);
  }
  std::sort(out.begin(), out.end(), [](const Collider* x, const Collider* y) {
    return x->record_->serial < y->record_->serial;
  });
  return out;
}

void PhysicsWorld::AddStepListener(PhysicsStepListener* listener) {
  if (std::find(impl_->listeners.begin(), impl_->listeners.end(), listener) ==
      impl_->listeners.end())
    impl_->listeners.push_back(listener);
}

void PhysicsWorld::RemoveStepListener(PhysicsStepListener* listener) {
  std::replace(impl_->listeners.begin(), impl_->listeners.end(), listener,
               static_cast<PhysicsStepListener*>(nullptr));
}

void PhysicsWorld::AddBody(Rigidbody& rb) {
  if (rb.record_) return;
  rb.CheckFields();
  Impl& m = *impl_;
  auto b = std::make_unique<BodyRecord>();
  b->owner = &rb;
  b->id = m.nextBodyId++;
  b->shape = std::make_unique<btCompoundShape>(false);
  btRigidBody::btRigidBodyConstructionInfo info(rb.isKinematic ? 0 : rb.mass, nullptr,
                                                b->shape.get(), b->localInertia);
  b->body = std::make_unique<btRigidBody>(info);
  b->body->setUserPointer(b.get());
  b->body->setUserIndex(kKindBody);
  // Drag as a per-step divisor: Bullet's damping d gives v (1 - d)^dt.
  auto damping = [](float drag) {
    const double dt = Time::kFixedDeltaTime;
    return static_cast<float>(1.0 - std::pow(1.0 + drag * dt, -1.0 / dt));
  };
  b->body->setDamping(damping(rb.drag), damping(rb.angularDrag));
  rb.world_ = this;
  rb.record_ = b.get();
  m.bodies.push_back(std::move(b));
  BodyRecord& added = *m.bodies.back();
  m.RebuildShape(added);
  // Colliders already in the world below it may belong to it now.
  MarkBelow(rb.gameObject());
  m.topologyDirty = true;
}

void PhysicsWorld::MarkBelow(GameObject& o) {
  for (Collider* c : o.GetComponents<Collider>()) {
    if (c->record_) c->record_->needsPlace = true;
  }
  for (size_t i = 0; i < o.childCount(); ++i)
    MarkBelow(*o.child(i));
}

void PhysicsWorld::AfterSceneSwitch() {
  // Bodies start the scene with their whole shape and mass.
  impl_->ResolveTopology();
}

void PhysicsWorld::PlacePending() {
  impl_->ResolveTopology();
}

void PhysicsWorld::RemoveBody(Rigidbody& rb) {
  Impl& m = *impl_;
  BodyRecord* b = rb.record_;
  if (!b) return;
  m.world.removeRigidBody(b->body.get());
  for (const auto& c : m.colliders) {
    if (c->attached != b) continue;
    // The compound goes with the body; the collider keeps its shape and is placed anew.
    m.RemoveOwnObject(*c);
    c->attached = nullptr;
    c->placed = false;
    c->needsPlace = true;
  }
  rb.world_ = nullptr;
  rb.record_ = nullptr;
  std::erase_if(m.bodies, [b](const auto& p) { return p.get() == b; });
  m.topologyDirty = true;
}

void PhysicsWorld::ApplyBodyKind(Rigidbody& rb, bool fromRest) {
  Impl& m = *impl_;
  BodyRecord* b = rb.record_;
  if (!b) return;
  m.world.removeRigidBody(b->body.get());
  m.ApplyMass(*b);
  if (fromRest || rb.isKinematic) {
    b->body->setLinearVelocity(btVector3(0, 0, 0));
    b->body->setAngularVelocity(btVector3(0, 0, 0));
    b->body->clearForces();
  }
  const Pose pose = PoseOf(rb.transform());
  const btTransform at = BodyTransform(pose, rb.centerOfMass);
  b->body->setWorldTransform(at);
  b->body->setInterpolationWorldTransform(at);
  b->synced = pose;
  m.AddBodyObject(*b);
}

void PhysicsWorld::TeleportBody(Rigidbody& rb) {
  BodyRecord* b = rb.record_;
  if (!b) return;
  const Pose pose = PoseOf(rb.transform());
  const btTransform at = BodyTransform(pose, rb.centerOfMass);
  b->body->setWorldTransform(at);
  b->body->setInterpolationWorldTransform(at);
  impl_->world.updateSingleAabb(b->body.get());
  b->synced = pose;
}

void PhysicsWorld::AddCollider(Collider& c) {
  if (c.record_) return;
  c.CheckFields();
  Impl& m = *impl_;
  auto r = std::make_unique<ColliderRecord>();
  r->owner = &c;
  r->serial = m.nextSerial++;
  c.world_ = this;
  c.record_ = r.get();
  m.colliders.push_back(std::move(r));
  m.topologyDirty = true;
}

void PhysicsWorld::RemoveCollider(Collider& c) {
  Impl& m = *impl_;
  ColliderRecord* r = c.record_;
  if (!r) return;
  m.Unplace(*r);
  // A body's compound may still hold the shape until it is rebuilt before the next step.
  if (r->shape) m.retired.push_back(std::move(r->shape));
  m.ForgetPairsOf(r);
  c.world_ = nullptr;
  c.record_ = nullptr;
  std::erase_if(m.colliders, [r](const auto& p) { return p.get() == r; });
  m.topologyDirty = true;
}

void PhysicsWorld::RefreshCollider(Collider& c) {
  if (!c.record_) return;
  c.record_->shapeDirty = true;
  c.record_->needsPlace = true;
  impl_->topologyDirty = true;
}

// ---- BulletAccess ----------------------------------------------------------------------------

btRigidBody* BulletAccess::BodyOf(const Rigidbody& body) {
  return body.record_ ? body.record_->body.get() : nullptr;
}

uint64_t BulletAccess::BodyIdOf(const Rigidbody& body) {
  return body.record_ ? body.record_->id : 0;
}

btDiscreteDynamicsWorld& BulletAccess::WorldOf(PhysicsWorld& world) {
  return world.impl_->world;
}

const btCollisionObject* BulletAccess::CastRay(PhysicsWorld& world, Vector3 from, Vector3 to,
                                               const btCollisionObject* ignore, RaycastHit& hit) {
  RayHit h;
  if (!physics_internal::CastRay(world.impl_->world, ToBt(from), ToBt(to), ignore, h))
    return nullptr;
  ColliderRecord* c = ColliderAt(h.object, h.childIndex);
  hit.collider = c ? c->owner : nullptr;
  hit.point = FromBt(h.point);
  hit.normal = FromBt(h.normal);
  hit.distance = h.fraction * Vector3::Distance(from, to);
  return h.object;
}

}  // namespace busline
