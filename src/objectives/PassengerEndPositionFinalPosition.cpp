/*
 * Counts an alighting passenger in the final stop's own static counter, which is separate from the
 * one for boarding, then deactivates it; a body without the passenger tag changes nothing.
 */
#include "objectives/PassengerEndPositionFinalPosition.h"

#include "objectives/FinalPositionScript.h"
#include "objectives/ParkingPositionScript.h"
#include "platform/physics/Collider.h"

namespace busline {

void PassengerEndPositionFinalPosition::OnTriggerEnter(Collider& other) {
  GameObject& body = TriggerBodyObject(other);
  if (!body.CompareTag("passengers")) return;
  ++FinalPositionScript::PassengerCount;
  body.SetActive(false);
}

void PassengerEndPositionFinalPosition::Describe(TypeInfo<PassengerEndPositionFinalPosition>&) {}

}  // namespace busline
