#pragma once

#include <array>

#include "platform/core/Engine.h"
#include "platform/core/TypeInfo.h"

namespace busline {

class AudioSource;
class Rigidbody;

// Leaving the bus and the level's dance ending. Leaving puts the driver on foot beside the chosen
// bus ("SelectedBus", 1..6), freezes every bus and hands the camera to the walking figure;
// boarding (PlayerSitInCar) releases the buses through CarKinematicFalse. The ending offers a
// dance and then shows the level's complete screen: 18 s after yes (the dance starts 1 s after
// it), 2 s after no.
class ExitCarScript : public Behaviour {
 public:
  Ref<Transform> playerPos1;  // where the driver stands on leaving bus 1 ... 6
  Ref<Transform> playerPos2;
  Ref<Transform> playerPos3;
  Ref<Transform> playerPos4;
  Ref<Transform> playerPos5;
  Ref<Transform> playerPos6;
  Ref<GameObject> player;  // the figure that walks after leaving
  Ref<GameObject> joystick;
  Ref<Rigidbody> carKinematic1;  // the bodies of buses 1 ... 6
  Ref<Rigidbody> carKinematic2;
  Ref<Rigidbody> carKinematic3;
  Ref<Rigidbody> carKinematic4;
  Ref<Rigidbody> carKinematic5;
  Ref<Rigidbody> carKinematic6;
  Ref<GameObject> playerCom;  // the walking figure's pivot that the camera follows on foot
  Ref<GameObject> exitCarButton;
  Ref<GameObject> PlayerAnimator;  // the driver's model in the ending; has the child "Harry"
  Ref<GameObject> FakePoliceMan;   // the dancer that takes the driver's place
  Ref<GameObject> MyJoystick;      // the virtual joystick, for the fine's handler
  Ref<AudioSource> GPsound;        // the level's music
  Ref<AudioSource> Dancesound;     // the dance music, disabled until the dance
  Ref<GameObject> DanceDialog;     // yes / no
  Ref<GameObject> speedmeter;      // shown only while driving

  void ExitCarClicked();
  void CarKinematicFalse();  // every bus drivable again
  void ShowDancingDialog();
  void DanceDialogYesButtonClicked();
  void DanceDialogNoButtonClicked();
  void InvokeGameCompleteAfterDance();    // Gamecomplete in 18 s
  void InvokeGameCompleteWithoutDance();  // Gamecomplete in 2 s
  void StartDance();
  void Gamecomplete();

  static void Describe(TypeInfo<ExitCarScript>& t);

 private:
  std::array<Rigidbody*, 6> Bodies() const;
};

}  // namespace busline
