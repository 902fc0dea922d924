#pragma once

#include "platform/core/Engine.h"
#include "platform/core/TypeInfo.h"

namespace busline {

// Boarding: the enter button shows while the driver is at a bus's boarding volume ("sitcar");
// pressing it hands the camera and the controls to the chosen bus ("SelectedBus", 1..6) and
// releases the buses.
class PlayerSitInCar : public Behaviour {
 public:
  Ref<GameObject> carCom1;  // the camera pivot of bus 1 ... 6
  Ref<GameObject> carCom2;
  Ref<GameObject> carCom3;
  Ref<GameObject> carCom4;
  Ref<GameObject> carCom5;
  Ref<GameObject> carCom6;
  Ref<GameObject> player;  // the walking driver
  Ref<GameObject> enterCarButton;
  Ref<GameObject> joystick;  // the virtual joystick's UI object
  Ref<GameObject> exitButton;

  void OnTriggerEnter(Collider& other) override;
  void OnTriggerStay(Collider& other) override;
  void OnTriggerExit(Collider& other) override;
  void EnterButtonClicked();

  static void Describe(TypeInfo<PlayerSitInCar>& t);
};

}  // namespace busline
