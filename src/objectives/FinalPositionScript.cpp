/*
 * Runs the last stop of a level, from the hold to the level's completion. Update drives it: when
 * the hold reports success the buses are docked and the door step is scheduled, and when
 * PassengerCount reads 1 the level is completed. The trigger handlers only feed the hold.
 */
#include "objectives/FinalPositionScript.h"

#include "level/GameplayScript.h"
#include "platform/core/FindRequired.h"
#include "platform/render/Animator.h"
#include "platform/ui/Image.h"
#include "platform/vehicles/WaypointMover.h"

namespace busline {

// Builds a new StopHold on every call, so whatever must last between calls has to live in the
// fields passed here.
StopHold FinalPositionScript::hold() {
  return {*this, isInParkingPosition, isReadyTostartParking, parkingImage,
          Buses, MainCamera,          ParkingCamera};
}

void FinalPositionScript::Start() {
  // The list's current size decides how many buses are asked for, so a size set in the scene is
  // kept.
  hold().Start(Buses.size());
  // The count is static and outlives this component; a leftover 1 would complete the level on the
  // first Update.
  PassengerCount = 0;
  isPassengerIsInTheBus = false;
}

void FinalPositionScript::Update() {
  if (hold().Update()) ActivateParking();
  // The flag makes this happen once, since the count stays at 1 on later frames.
  if (PassengerCount == 1 && !isPassengerIsInTheBus) DriveBusAgain();
}

void FinalPositionScript::OnTriggerEnter(Collider& other) {
  hold().OnTriggerEnter(other);
}

void FinalPositionScript::OnTriggerExit(Collider& other) {
  hold().OnTriggerExit(other);
}

void FinalPositionScript::ActivateParking() {
  hold().Dock();
  // Scheduled by name, so renaming the method means changing this string as well.
  Invoke("DoorOpenButtonClicked", 1.5f);
}

void FinalPositionScript::DoorOpenButtonClicked() {
  SetActive(Characters, true);
  GameObject* group = FindRequiredChild("Characters", *this);
  GameObject* passenger = group ? group->child(0) : nullptr;
  if (!passenger) return;
  if (auto* mover = passenger->GetComponent<WaypointMover>()) mover->SetEnabled(true);
  if (auto* animator = passenger->GetComponentInChildren<Animator>(true))
    animator->SetBool("walk", true);
}

void FinalPositionScript::DriveBusAgain() {
  isPassengerIsInTheBus = true;
  if (auto* level = FindObjectOfType<GameplayScript>()) level->ShowGameComplete();
}

void FinalPositionScript::Describe(TypeInfo<FinalPositionScript>& t) {
  t.field("isInParkingPosition", &FinalPositionScript::isInParkingPosition)
      .field("isReadyTostartParking", &FinalPositionScript::isReadyTostartParking)
      .field("parkingImage", &FinalPositionScript::parkingImage)
      .field("MainCamera", &FinalPositionScript::MainCamera)
      .field("ParkingCamera", &FinalPositionScript::ParkingCamera)
      .field("Buses", &FinalPositionScript::Buses)
      .staticField("PassengerCount", &FinalPositionScript::PassengerCount)
      .field("isPassengerIsInTheBus", &FinalPositionScript::isPassengerIsInTheBus)
      .field("Characters", &FinalPositionScript::Characters)
      .method("ActivateParking", &FinalPositionScript::ActivateParking)
      .method("DoorOpenButtonClicked", &FinalPositionScript::DoorOpenButtonClicked)
      .method("DriveBusAgain", &FinalPositionScript::DriveBusAgain);
}

}  // namespace busline
