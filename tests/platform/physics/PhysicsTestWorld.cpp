/*
 * Builds a world with the physics types, runs it for a counted number of physics steps and turns
 * the contacts into one line of text that a test can compare. Slider and Launcher set objects
 * moving from scene data; ContactLog's hooks go through Note, which stamps an event with the
 * world's step count, and Summary folds the events afterwards. The log is static, so the receivers
 * in a world write into one sequence.
 */
#include "PhysicsTestWorld.h"

#include <gtest/gtest.h>

#include <map>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/Rigidbody.h"

namespace busline::test {

PhysicsTestWorld::PhysicsTestWorld(const std::function<void(TypeRegistry&)>& moreTypes)
    : world([&](TypeRegistry& r) {
        RegisterPhysicsTypes(r);
        RegisterPhysicsTestTypes(r);
        if (moreTypes) moreTypes(r);
      }) {
  // The lists are static and outlive a world, so entries from an earlier test would otherwise show
  // up here.
  ContactLog::Clear();
}

bool PhysicsTestWorld::LoadObjects(const std::string& objectsJson) {
  world.WriteScene("S", "{\"objects\": " + objectsJson + "}");
  return world.Load("S");
}

void PhysicsTestWorld::Steps(int64_t steps) {
  const int64_t until = physics.stepCount() + steps;
  // Steps are counted, not frames: a frame that takes no step brings on another, and one that
  // takes several may pass the target.
  while (physics.stepCount() < until)
    world.Step();
}

GameObject& PhysicsTestWorld::Get(const std::string& path) const {
  GameObject* o = world.Find(path);
  if (!o) {
    ADD_FAILURE() << "no object " << path;
    // ADD_FAILURE only records, and there is no object to return a reference to.
    std::abort();
  }
  return *o;
}

void Slider::FixedUpdate() {
  transform().Translate(velocity * Time::deltaTime(), Space::World);
  // The count does not yet include the step in progress: actAtStep 1 acts while it is 0. The
  // default -1 would need a count of -2, so it never acts.
  if (PhysicsWorld* w = PhysicsWorld::Find(); w && w->stepCount() + 1 == actAtStep) {
    if (GameObject* o = deactivate.Peek()) o->SetActive(false);
    if (Collider* c = destroy.Peek()) Destroy(c);
  }
}

void Slider::Describe(TypeInfo<Slider>& t) {
  t.field("velocity", &Slider::velocity)
      .field("actAtStep", &Slider::actAtStep)
      .field("deactivate", &Slider::deactivate)
      .field("destroy", &Slider::destroy);
}

void Launcher::Start() {
  gameObject().GetComponent<Rigidbody>()->SetVelocity(velocity);
}

void Launcher::Describe(TypeInfo<Launcher>& t) {
  t.field("velocity", &Launcher::velocity);
}

void ContactLog::Note(const char* kind, Collider& other) {
  entries.push_back(
      {gameObject().name(), other.gameObject().name(), kind, PhysicsWorld::Find()->stepCount()});
}

void ContactLog::OnTriggerEnter(Collider& other) {
  Note("Enter", other);
  if (disableOwnColliderOnEnter) gameObject().GetComponent<Collider>()->SetEnabled(false);
}
void ContactLog::OnTriggerStay(Collider& other) {
  Note("Stay", other);
}
void ContactLog::OnTriggerExit(Collider& other) {
  Note("Exit", other);
}
void ContactLog::OnCollisionEnter(Collision& collision) {
  Note("Hit", *collision.collider);
  // Pushed in pairs: collisionReceivers[i] is the receiver of collisions[i].
  collisions.push_back(collision);
  collisionReceivers.push_back(gameObject().name());
}

void ContactLog::Describe(TypeInfo<ContactLog>& t) {
  t.field("disableOwnColliderOnEnter", &ContactLog::disableOwnColliderOnEnter);
}

std::string ContactLog::Summary() {
  std::vector<std::string> order;
  std::map<std::string, std::string> text;
  std::map<std::string, std::pair<int64_t, int64_t>> stays;  // open run of stays
  auto closeStays = [&](const std::string& key) {
    auto it = stays.find(key);
    if (it == stays.end()) return;
    const auto [from, to] = it->second;
    text[key] += " Stay@" + std::to_string(from) + (from == to ? "" : "-" + std::to_string(to));
    stays.erase(it);
  };
  for (const Entry& e : entries) {
    const std::string key = e.receiver + "<" + e.other;
    if (!text.count(key)) {
      order.push_back(key);
      text[key] = key + ":";
    }
    if (e.kind == "Stay") {
      auto it = stays.find(key);
      // A run grows only by the very next step: stays at 5, 6 and 8 give "Stay@5-6 Stay@8".
      if (it != stays.end() && it->second.second + 1 == e.step) {
        it->second.second = e.step;
      } else {
        closeStays(key);
        stays[key] = {e.step, e.step};
      }
      continue;
    }
    // The open run is written before the event, which keeps the text in step order.
    closeStays(key);
    text[key] += " " + e.kind + "@" + std::to_string(e.step);
  }
  std::string out;
  for (const std::string& key : order) {
    // An overlap that lasts to the end of the log still has its run open.
    closeStays(key);
    out += (out.empty() ? "" : "; ") + text[key];
  }
  return out;
}

void RegisterPhysicsTestTypes(TypeRegistry& r) {
  r.Register<Slider>("Slider");
  r.Register<Launcher>("Launcher");
  r.Register<ContactLog>("ContactLog");
}

}  // namespace busline::test
