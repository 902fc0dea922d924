/*
 * Hides the guidance path when the touching collider's body object, or the collider's own object
 * if it has no body, is tagged "checkpoint".
 */
#include "objectives/CheckPointScript.h"

#include "objectives/ParkingPositionScript.h"
#include "platform/physics/Collider.h"

namespace busline {

void CheckPointScript::OnTriggerEnter(Collider& other) {
  if (!TriggerBodyObject(other).CompareTag("checkpoint")) return;
  SetActive(checkpointpath, false);
}

void CheckPointScript::Describe(TypeInfo<CheckPointScript>& t) {
  t.field("checkpointpath", &CheckPointScript::checkpointpath);
}

}  // namespace busline
