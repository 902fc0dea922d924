/*
 * Counts a boarding passenger in the static counter shared by the pick-up stops, then deactivates
 * it; a body without the passenger tag changes nothing.
 */
#include "objectives/PassengerEndPosition.h"

#include "objectives/ParkingPositionScript.h"
#include "platform/physics/Collider.h"

namespace busline {

void PassengerEndPosition::OnTriggerEnter(Collider& other) {
  GameObject& body = TriggerBodyObject(other);
  if (!body.CompareTag("passengers")) return;
  ++ParkingPositionScript::PassengerCount;
  body.SetActive(false);
}

void PassengerEndPosition::Describe(TypeInfo<PassengerEndPosition>&) {}

}  // namespace busline
