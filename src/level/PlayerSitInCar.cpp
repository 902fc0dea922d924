/*
 * Turns trigger contacts into the visibility of the enter button, and turns a press of that button
 * into the switch from walking to driving. The press reads the stored bus number, aims the follow
 * camera at that bus's pivot and swaps the walking controls for the driving ones. Its last step
 * calls CarKinematicFalse on the ExitCarScript found at the start, if there was one.
 */
#include "level/PlayerSitInCar.h"

#include <array>

#include "level/ExitCarScript.h"
#include "level/GameplayScript.h"
#include "platform/physics/Collider.h"
#include "platform/store/Prefs.h"
#include "platform/vehicles/FollowCameraController.h"
#include "state/PrefKeys.h"

namespace busline {

void PlayerSitInCar::OnTriggerEnter(Collider& other) {
  const Collider* first = other.gameObject().GetComponentInChildren<Collider>(true);
  if (!first || !first->CompareTag("sitcar")) return;
  SetActive(enterCarButton, true);
  Log::Write("here");
}

void PlayerSitInCar::OnTriggerStay(Collider&) {
  SetActive(enterCarButton, true);
}

void PlayerSitInCar::OnTriggerExit(Collider&) {
  SetActive(enterCarButton, false);
}

void PlayerSitInCar::EnterButtonClicked() {
  ExitCarScript* exitCar = FindObjectOfType<ExitCarScript>(true);
  if (exitCar) SetActive(exitCar->speedmeter, true);
  // The order matters: slot n - 1 must hold the pivot of bus n, because the stored number is used
  // as the index.
  const std::array<const Ref<GameObject>*, 6> pivots{&carCom1, &carCom2, &carCom3,
                                                     &carCom4, &carCom5, &carCom6};
  const int bus = Prefs::GetInt(prefkeys::kSelectedBus, prefkeys::kSelectedBusDefault);
  // Stored numbers count from 1, so bus 3 takes pivots[2], which is carCom3. A number outside 1..6
  // would index past the array; it leaves the camera as it is while the rest of the boarding still
  // runs.
  if (bus >= 1 && bus <= 6) {
    GameObject* pivot = pivots[bus - 1]->Get();
    auto* camera = FindObjectOfType<FollowCameraController>();
    if (pivot && camera) {
      camera->SetTarget(&pivot->transform());
      camera->followVelocity = true;
    }
  }
  GameplayScript::instance.With([](GameplayScript& g) { g.ShowGameButtons(); });
  SetActive(joystick, false);
  SetActive(player, false);
  SetActive(enterCarButton, false);
  SetActive(exitButton, true);
  if (exitCar) exitCar->CarKinematicFalse();
}

void PlayerSitInCar::Describe(TypeInfo<PlayerSitInCar>& t) {
  t.field("carCom1", &PlayerSitInCar::carCom1)
      .field("carCom2", &PlayerSitInCar::carCom2)
      .field("carCom3", &PlayerSitInCar::carCom3)
      .field("carCom4", &PlayerSitInCar::carCom4)
      .field("carCom5", &PlayerSitInCar::carCom5)
      .field("carCom6", &PlayerSitInCar::carCom6)
      .field("player", &PlayerSitInCar::player)
      .field("enterCarButton", &PlayerSitInCar::enterCarButton)
      .field("joystick", &PlayerSitInCar::joystick)
      .field("exitButton", &PlayerSitInCar::exitButton)
      .method("EnterButtonClicked", &PlayerSitInCar::EnterButtonClicked);
}

}  // namespace busline
