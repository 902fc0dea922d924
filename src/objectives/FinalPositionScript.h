#pragma once

#include <vector>

#include "objectives/StopHold.h"
#include "platform/core/Engine.h"
#include "platform/core/TypeInfo.h"

namespace busline {

class Image;

// The final stop: the same one-second hold docks the bus; 1.5 s of game time later the passenger
// group is shown and its first passenger walks off to a final end trigger; its arrival wins the
// level. The buses stay frozen and the stop's camera stays on.
class FinalPositionScript : public Behaviour {
 public:
  bool isInParkingPosition = false;    // a "Player" body is inside the volume
  bool isReadyTostartParking = false;  // docked; set once, never cleared
  Ref<Image> parkingImage;             // the hold indicator, filled 0..1 over the hold
  Ref<GameObject> MainCamera;          // the driving camera
  Ref<GameObject> ParkingCamera;       // the stop's own camera
  // The level's buses: filled at Start from the children of "Cars". Six, one per garage bus.
  std::vector<Ref<GameObject>> Buses = std::vector<Ref<GameObject>>(6);
  // Passengers arrived at a final end trigger since the final stop started; not the pick-up
  // stops' count.
  static inline int PassengerCount = 0;
  bool isPassengerIsInTheBus = false;  // the passenger arrived and the level was completed
  Ref<GameObject> Characters;          // the passenger group, shown when the doors open

  void Start() override;
  void Update() override;  // the hold, then the level's end once one passenger has arrived
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

  void ActivateParking();
  void DoorOpenButtonClicked();  // scheduled by name 1.5 s after docking
  void DriveBusAgain();

  static void Describe(TypeInfo<FinalPositionScript>& t);

 private:
  StopHold hold();  // over this stop's own fields
};

}  // namespace busline
