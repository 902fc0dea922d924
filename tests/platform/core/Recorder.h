#pragma once

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/TypeInfo.h"

namespace busline::test {

// Appends "Hook:ObjectName" for every hook it receives, and can do one thing to the tree in its
// first Update, so that the order of what follows can be compared in one assertion.
class Recorder : public Behaviour {
 public:
  static inline std::vector<std::string> events;  // shared by every Recorder of a test

  bool recordUpdate = false;  // also record Update
  bool recordFixed = false;   // also record FixedUpdate
  bool recordLate = false;    // also record LateUpdate
  Ref<GameObject> activate;   // activated in the first Update
  Ref<GameObject> destroy;    // destroyed in the first Update
  Ref<Recorder> remove;       // destroyed alone, its object kept, in the first Update
  Ref<Recorder> disable;      // disabled in the first Update
  Ref<Recorder> enable;       // enabled in the first Update
  Ref<GameObject> reparent;   // moved under `newParent` in the first Update
  Ref<GameObject> newParent;
  Ref<GameObject> addRecorderTo;  // gets a recording Recorder in the first Update
  Ref<GameObject> createUnder;    // gets a new child "New" with a recording Recorder
  bool keepAcrossLoads = false;   // its object moves to the run-wide scene in the first Update
  bool hideSelf = false;          // deactivates its own object after the above
  std::string load;               // scene requested in the first Update

  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void FixedUpdate() override {
    if (recordFixed) Note("FixedUpdate");
  }
  void Update() override;
  void LateUpdate() override {
    if (recordLate) Note("LateUpdate");
  }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

  static void Describe(TypeInfo<Recorder>& t);
  static std::string Joined();  // events joined with ' '

 private:
  void Note(const char* hook) { events.push_back(std::string(hook) + ":" + gameObject().name()); }
  bool acted_ = false;
};

inline void RegisterTestTypes(TypeRegistry& r) {
  r.Register<Recorder>("Recorder");
}

}  // namespace busline::test
