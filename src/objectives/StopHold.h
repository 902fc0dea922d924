#pragma once

#include <cstddef>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Ref.h"

namespace busline {

class Collider;
class Image;

// The hold both stops share: a "Player" bus held one second of game time in the stop's trigger
// volume docks every bus at the stop and turns the stop's camera on. It works on the stop's own
// fields, so each stop keeps the names its scenes and scripts use; a stop makes one on the spot.
struct StopHold {
  Behaviour& stop;                      // the stop's component; its object is the volume
  bool& inside;                         // a "Player" body is inside the volume
  bool& docked;                         // the hold is done; set once, never cleared
  const Ref<Image>& indicator;          // filled 0..1 over the hold
  std::vector<Ref<GameObject>>& buses;  // the level's buses, docked together
  const Ref<GameObject>& mainCamera;    // the driving camera, off once docked
  const Ref<GameObject>& stopCamera;    // the stop's own camera, on once docked

  // At the stop's Start: `busCount` buses taken from the children of "Cars", nothing inside.
  void Start(size_t busCount);
  // Each frame: fills the indicator while a bus is inside; true once full, until docked.
  bool Update();
  void OnTriggerEnter(Collider& other);  // a bus shows the indicator
  void OnTriggerExit(Collider& other);   // a bus empties and hides it
  // The indicator emptied, the buses snapped and frozen, the stop's camera on and its marker
  // (child 0) and "arrow" hidden.
  void Dock();
};

}  // namespace busline
