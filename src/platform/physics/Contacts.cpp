// Contacts and their delivery: the pairs Bullet keeps, this step's trigger and collision pairs
// compared with the last step's, and the hooks handed to the components of both sides.
#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PhysicsWorld_internal.h"
#include "platform/physics/Rigidbody.h"

namespace busline {

using namespace physics_internal;

namespace {

// Solid pairs closer than this count as touching: resting contacts hover about zero.
constexpr float kTouchDistance = 0.005f;  // m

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

// This step's pairs from Bullet's contact manifolds.
void FindPairs(btCollisionDispatcher& dispatcher, std::vector<Pair>& triggers,
               std::vector<Pair>& collisions) {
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

Event MakeEvent(EventKind kind, const Pair& p) {
  return {kind,        p.a->owner,  p.b->owner, p.a->owner->life(), p.b->owner->life(),
          p.a->serial, p.b->serial, p};
}

// Compares this step's pairs with the last step's and lists what to deliver.
std::vector<Event> Compare(const std::vector<Pair>& lastTriggers,
                           const std::vector<Pair>& lastCollisions,
                           const std::vector<Pair>& triggers, const std::vector<Pair>& collisions) {
  std::vector<Event> exits, enters, stays, hits;
  size_t i = 0, j = 0;
  while (i < lastTriggers.size() || j < triggers.size()) {
    if (j == triggers.size() || (i < lastTriggers.size() && lastTriggers[i] < triggers[j])) {
      exits.push_back(MakeEvent(EventKind::Exit, lastTriggers[i++]));
    } else if (i == lastTriggers.size() || triggers[j] < lastTriggers[i]) {
      enters.push_back(MakeEvent(EventKind::Enter, triggers[j++]));
    } else {
      stays.push_back(MakeEvent(EventKind::Stay, triggers[j++]));
      ++i;
    }
  }
  for (const Pair& p : collisions) {
    if (!std::binary_search(lastCollisions.begin(), lastCollisions.end(), p))
      hits.push_back(MakeEvent(EventKind::Collision, p));
  }
  std::vector<Event> all;
  all.reserve(exits.size() + enters.size() + stays.size() + hits.size());
  for (auto* list : {&exits, &enters, &stays, &hits})
    all.insert(all.end(), list->begin(), list->end());
  return all;
}

bool Alive(const Event& e) {
  return PhysicsWorld::Impl::Alive(e.a, e.lifeA, e.serialA) &&
         PhysicsWorld::Impl::Alive(e.b, e.lifeB, e.serialB);
}

// Calls the hook on the components of one object; stops as soon as the pair is gone.
void DeliverToObject(GameObject& o, const Event& e, Collider& other, Collision* hit) {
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
void DeliverToSide(Collider& self, Collider& other, const Event& e, bool selfIsA) {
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

}  // namespace

namespace physics_internal {

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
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

}  // namespace physics_internal

void PhysicsWorld::Impl::DeliverContacts() {
  std::vector<Pair> triggers, collisions;
  FindPairs(dispatcher, triggers, collisions);
  std::vector<Event> events = Compare(triggerPairs, collisionPairs, triggers, collisions);
  triggerPairs = std::move(triggers);
  collisionPairs = std::move(collisions);
  Deliver(events);
}

bool PhysicsWorld::Impl::Alive(const Collider* c, const WeakLife& life, uint64_t serial) {
  return !life.expired() && c->record_ && c->record_->serial == serial && c->isActiveAndEnabled();
}

void PhysicsWorld::Impl::ForgetPairsOf(const ColliderRecord* c) {
  auto has = [c](const Pair& p) { return p.a == c || p.b == c; };
  std::erase_if(triggerPairs, has);
  std::erase_if(collisionPairs, has);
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

}  // namespace busline
