#pragma once

#include <vector>

#include "objectives/StopHold.h"
#include "platform/core/Engine.h"
#include "platform/core/TypeInfo.h"

namespace busline {

class Image;

// The pick-up stop: a bus held one second of game time in its trigger volume is docked (every bus
// snapped onto the stop and frozen, the stop's camera on, the door button shown); the door sends
// the waiting passenger (child 0 of the child "Characters") walking to a boarding trigger, and once
// it has boarded the buses are released, the next objective is activated and the stop removes
// itself.
class ParkingPositionScript : public Behaviour {
 public:
  static constexpr int kBusCount = 6;

  bool isInParkingPosition = false;    // a "Player" body is inside the volume
  bool isReadyTostartParking = false;  // docked; set once, never cleared
  Ref<Image> parkingImage;             // the hold indicator, filled 0..1 over the hold
  Ref<GameObject> MainCamera;          // the driving camera
  Ref<GameObject> ParkingCamera;       // the stop's own camera
  // The level's buses: filled at Start from the children of "Cars". Six, one per garage bus.
  std::vector<Ref<GameObject>> Buses = std::vector<Ref<GameObject>>(kBusCount);
  Ref<GameObject> OpenGateButton;  // the door button
  // Shared by every pick-up stop: passengers boarded since the current stop started.
  static inline int PassengerCount = 0;
  bool isPassengerIsInTheBus = false;  // boarded and the buses released
  Ref<GameObject> FinalPosition;       // the next objective, activated when this stop is done

  void Start() override;
  void Update() override;  // the hold, then the release once one passenger has boarded
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

  void ActivateParking();
  void DoorOpenButtonClicked();
  void DriveBusAgain();

  static void Describe(TypeInfo<ParkingPositionScript>& t);

 private:
  StopHold hold();  // over this stop's own fields
};

// Helpers the stops share: the object that carries a trigger's other body (its rigid body's object,
// or the collider's own without one); the buses of "Cars" in order; docking and freeing them.
GameObject& TriggerBodyObject(Collider& other);
void FillBuses(std::vector<Ref<GameObject>>& buses, size_t count, const Component& asker);
void DockBuses(const std::vector<Ref<GameObject>>& buses, const Transform& stop);
void FreeBuses(const std::vector<Ref<GameObject>>& buses);

}  // namespace busline
