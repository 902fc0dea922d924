/*
 * Carries out the one-time actions that a test scene asks of a Recorder and turns the shared event
 * list into one string. Update notes the hook if asked to, then on its first call goes through the
 * references in a fixed order, passing over those that peek as null. Describe ties the field names
 * used in scene files to the members. The event list is static, so it outlives the objects that
 * wrote to it, and nothing here empties it.
 */
#include "Recorder.h"

namespace busline::test {

void Recorder::Update() {
  if (recordUpdate) Note("Update");
  if (acted_) return;
  // Set before the actions run, so an Update reached again while they run does not repeat them.
  acted_ = true;
  if (GameObject* o = activate.Peek()) o->SetActive(true);
  if (GameObject* o = destroy.Peek()) Engine::Get().Destroy(o);
  if (Recorder* r = remove.Peek()) Engine::Get().Destroy(r);
  if (Recorder* r = disable.Peek()) r->SetEnabled(false);
  if (Recorder* r = enable.Peek()) r->SetEnabled(true);
  // An unset newParent passes null to SetParent.
  if (GameObject* o = reparent.Peek()) o->SetParent(newParent.Peek());
  if (GameObject* o = addRecorderTo.Peek()) o->AddComponent<Recorder>().recordUpdate = true;
  if (GameObject* o = createUnder.Peek()) {
    Engine::Get().CreateGameObject("New", o).AddComponent<Recorder>().recordUpdate = true;
  }
  if (keepAcrossLoads) DontDestroyOnLoad(&gameObject());
  if (hideSelf) gameObject().SetActive(false);
  if (!load.empty()) SceneManager::LoadScene(load);
}

void Recorder::Describe(TypeInfo<Recorder>& t) {
  t.field("recordUpdate", &Recorder::recordUpdate)
      .field("recordFixed", &Recorder::recordFixed)
      .field("recordLate", &Recorder::recordLate)
      .field("activate", &Recorder::activate)
      .field("destroy", &Recorder::destroy)
      .field("remove", &Recorder::remove)
      .field("disable", &Recorder::disable)
      .field("enable", &Recorder::enable)
      .field("reparent", &Recorder::reparent)
      .field("newParent", &Recorder::newParent)
      .field("addRecorderTo", &Recorder::addRecorderTo)
      .field("createUnder", &Recorder::createUnder)
      .field("keepAcrossLoads", &Recorder::keepAcrossLoads)
      .field("hideSelf", &Recorder::hideSelf)
      .field("load", &Recorder::load);
}

// Leaves the list as it is; events "Awake:A" and "Start:A" give "Awake:A Start:A", with no space
// at either end.
std::string Recorder::Joined() {
  std::string s;
  for (const auto& e : events)
    s += (s.empty() ? "" : " ") + e;
  return s;
}

}  // namespace busline::test
