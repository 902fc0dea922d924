/*
 * Runs a pick-up stop and holds the bus helpers for docking and freeing. A completed hold docks
 * the buses and shows the gate button; pressing it sends the passenger walking. Once
 * PassengerCount reads 1, Update returns the cameras and buses to driving, activates the final
 * stop and destroys this one.
 */
#include "objectives/ParkingPositionScript.h"

#include "platform/core/FindRequired.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Animator.h"
#include "platform/ui/Image.h"
#include "platform/vehicles/WaypointMover.h"

namespace busline {

// A collider may sit on a child of the vehicle, so the object that carries the rigidbody is
// preferred; tags are then checked on the body and not on the part that touched.
GameObject& TriggerBodyObject(Collider& other) {
  if (Rigidbody* body = other.attachedRigidbody()) return body->gameObject();
  return other.gameObject();
}

// Always leaves exactly `count` slots, dropping earlier references. With 4 children and a count of
// 6, slots 4 and 5 stay empty; children beyond the count are ignored, and without "Cars" every
// slot is empty.
void FillBuses(std::vector<Ref<GameObject>>& buses, size_t count, const Component& asker) {
  buses.assign(count, Ref<GameObject>());
  GameObject* cars = FindRequired("Cars", asker);
  if (!cars) return;
  for (size_t i = 0; i < count && i < cars->childCount(); ++i)
    buses[i].Set(cars->child(i));
}

void DockBuses(const std::vector<Ref<GameObject>>& buses, const Transform& stop) {
  const Vector3 at = stop.position();
  for (const Ref<GameObject>& bus : buses) {
    // Inactive buses too: whichever one is driven, all stand at the stop.
    bus.With([&](GameObject& b) {
      Transform& t = b.transform();
      // Only x and z come from the stop. Each bus keeps its own height, so a stop placed at
      // another level does not sink or lift it.
      t.SetPosition({at.x, t.position().y, at.z});
      t.SetRotation(stop.rotation());
      // A kinematic body is not moved by forces or gravity, which holds the bus in place until
      // FreeBuses clears the flag.
      if (auto* body = b.GetComponent<Rigidbody>()) body->SetKinematic(true);
    });
  }
}

void FreeBuses(const std::vector<Ref<GameObject>>& buses) {
  for (const Ref<GameObject>& bus : buses) {
    bus.With([](GameObject& b) {
      if (auto* body = b.GetComponent<Rigidbody>()) body->SetKinematic(false);
    });
  }
}

StopHold ParkingPositionScript::hold() {
  return {*this, isInParkingPosition, isReadyTostartParking, parkingImage,
          Buses, MainCamera,          ParkingCamera};
}

void ParkingPositionScript::Start() {
  hold().Start(kBusCount);
  // Static, so a count left by an earlier stop must be cleared before Update compares it.
  PassengerCount = 0;
  isPassengerIsInTheBus = false;
}

void ParkingPositionScript::Update() {
  if (hold().Update()) ActivateParking();
  // The flag is set at the start of DriveBusAgain, so the step is not repeated while the count
  // stays at 1.
  if (PassengerCount == 1 && !isPassengerIsInTheBus) DriveBusAgain();
}

void ParkingPositionScript::OnTriggerEnter(Collider& other) {
  hold().OnTriggerEnter(other);
}

void ParkingPositionScript::OnTriggerExit(Collider& other) {
  hold().OnTriggerExit(other);
}

void ParkingPositionScript::ActivateParking() {
  hold().Dock();
  // Unlike the final stop, which opens on a timer, this one waits for the player to press the
  // button.
  SetActive(OpenGateButton, true);
}

void ParkingPositionScript::DoorOpenButtonClicked() {
  GameObject* group = FindRequiredChild("Characters", *this);
  if (GameObject* passenger = group ? group->child(0) : nullptr) {
    if (auto* mover = passenger->GetComponent<WaypointMover>()) mover->SetEnabled(true);
    if (auto* animator = passenger->GetComponentInChildren<Animator>(true))
      animator->SetBool("walk", true);
  }
  // Hidden even when no passenger was found.
  SetActive(OpenGateButton, false);
}

void ParkingPositionScript::DriveBusAgain() {
  isPassengerIsInTheBus = true;
  SetActive(MainCamera, true);
  SetActive(ParkingCamera, false);
  FreeBuses(Buses);
  SetActive(FinalPosition, true);
  // Comes last because the steps above still use this stop's fields; the final stop is already
  // active by then and takes over.
  Destroy(&gameObject());
}

void ParkingPositionScript::Describe(TypeInfo<ParkingPositionScript>& t) {
  t.field("isInParkingPosition", &ParkingPositionScript::isInParkingPosition)
      .field("isReadyTostartParking", &ParkingPositionScript::isReadyTostartParking)
      .field("parkingImage", &ParkingPositionScript::parkingImage)
      .field("MainCamera", &ParkingPositionScript::MainCamera)
      .field("ParkingCamera", &ParkingPositionScript::ParkingCamera)
      .field("Buses", &ParkingPositionScript::Buses)
      .field("OpenGateButton", &ParkingPositionScript::OpenGateButton)
      .staticField("PassengerCount", &ParkingPositionScript::PassengerCount)
      .field("isPassengerIsInTheBus", &ParkingPositionScript::isPassengerIsInTheBus)
      .field("FinalPosition", &ParkingPositionScript::FinalPosition)
      .method("ActivateParking", &ParkingPositionScript::ActivateParking)
      .method("DoorOpenButtonClicked", &ParkingPositionScript::DoorOpenButtonClicked)
      .method("DriveBusAgain", &ParkingPositionScript::DriveBusAgain);
}

}  // namespace busline
