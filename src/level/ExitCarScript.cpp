/*
 * Switches play from driving to walking and later runs the dance ending. ExitCarClicked changes
 * the visible controls, hands the camera over, freezes the six bodies and only then moves the
 * player to the chosen bus's exit; CarKinematicFalse undoes just the freeze. The ending begins
 * with ShowDancingDialog, and either answer schedules Gamecomplete by name through Invoke, which
 * hands the win to GameplayScript. After a yes, StartDance swaps the driver's model for the dancer
 * while that timer is still running.
 */
#include "level/ExitCarScript.h"

#include "level/GameplayScript.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/FindRequired.h"
#include "platform/physics/Rigidbody.h"
#include "platform/store/Prefs.h"
#include "platform/vehicles/FollowCameraController.h"
#include "state/PrefKeys.h"

namespace busline {

// Gives the bodies in bus order, bus 1 first. A slot may be null, so callers test each entry
// before using it.
std::array<Rigidbody*, 6> ExitCarScript::Bodies() const {
  return {carKinematic1.Get(), carKinematic2.Get(), carKinematic3.Get(),
          carKinematic4.Get(), carKinematic5.Get(), carKinematic6.Get()};
}

void ExitCarScript::ExitCarClicked() {
  SetActive(speedmeter, false);
  Log::Write("Exit Car button Clicked");
  SetActive(player, true);
  SetActive(joystick, true);
  SetActive(exitCarButton, false);
  if (auto* camera = FindObjectOfType<FollowCameraController>()) {
    GameObject* pivot = playerCom.Get();
    camera->SetTarget(pivot ? &pivot->transform() : nullptr);
    camera->followVelocity = false;
  }
  GameplayScript::instance.With([](GameplayScript& g) { g.HideGameButtons(); });
  // Freezes all six rather than the chosen one, and does so before the bus number is checked, so
  // the early returns below still leave every bus frozen.
  for (Rigidbody* body : Bodies())
    if (body) body->SetKinematic(true);
  const std::array<const Ref<Transform>*, 6> exits{&playerPos1, &playerPos2, &playerPos3,
                                                   &playerPos4, &playerPos5, &playerPos6};
  const int bus = Prefs::GetInt(prefkeys::kSelectedBus, prefkeys::kSelectedBusDefault);
  // The stored number counts from 1 and the array from 0: bus 3 reads exits[2], which is
  // playerPos3. A stored 0 or 7 returns here, with the player already shown but not moved.
  if (bus < 1 || bus > 6) return;
  Transform* exit = exits[bus - 1]->Get();
  if (!exit) return;
  player.With([exit](GameObject& p) { p.transform().SetPosition(exit->position()); });
}

void ExitCarScript::CarKinematicFalse() {
  for (Rigidbody* body : Bodies())
    if (body) body->SetKinematic(false);
}

void ExitCarScript::ShowDancingDialog() {
  SetActive(DanceDialog, true);
}

// Sets two timers in one click: Gamecomplete at 18 s and StartDance at 1 s, which leaves the dance
// 17 s before the complete screen. Changing either delay changes the length of the dance.
void ExitCarScript::DanceDialogYesButtonClicked() {
  InvokeGameCompleteAfterDance();
  SetActive(DanceDialog, false);
  Invoke("StartDance", 1.0f);
}

void ExitCarScript::DanceDialogNoButtonClicked() {
  InvokeGameCompleteWithoutDance();
  SetActive(DanceDialog, false);
}

void ExitCarScript::InvokeGameCompleteAfterDance() {
  Invoke("Gamecomplete", 18.0f);
}

void ExitCarScript::InvokeGameCompleteWithoutDance() {
  Invoke("Gamecomplete", 2.0f);
}

// The music starts before the model is checked, so without a model the sound is still enabled but
// nobody is swapped.
void ExitCarScript::StartDance() {
  Dancesound.With([](AudioSource& s) { s.SetEnabled(true); });
  GameObject* model = PlayerAnimator.Get();
  if (!model) return;
  // Kept in the scene where it stands once its parent is hidden.
  if (GameObject* harry = FindRequiredChild(*model, "Harry", *this))
    harry->SetParent(nullptr, true);
  // The dancer takes its place from the model's transform, and "Harry" has to be detached before
  // the model goes inactive, so hiding the model comes last.
  FakePoliceMan.With([model](GameObject& dancer) {
    dancer.SetActive(true);
    dancer.transform().SetPosition(model->transform().position());
  });
  model->SetActive(false);
}

void ExitCarScript::Gamecomplete() {
  GameplayScript::instance.With([](GameplayScript& g) { g.ShowGameComplete(); });
}

// "StartDance" and "Gamecomplete" are also the strings passed to Invoke above; a renamed method
// needs the same spelling in both places.
void ExitCarScript::Describe(TypeInfo<ExitCarScript>& t) {
  t.field("playerPos1", &ExitCarScript::playerPos1)
      .field("playerPos2", &ExitCarScript::playerPos2)
      .field("playerPos3", &ExitCarScript::playerPos3)
      .field("playerPos4", &ExitCarScript::playerPos4)
      .field("playerPos5", &ExitCarScript::playerPos5)
      .field("playerPos6", &ExitCarScript::playerPos6)
      .field("player", &ExitCarScript::player)
      .field("joystick", &ExitCarScript::joystick)
      .field("carKinematic1", &ExitCarScript::carKinematic1)
      .field("carKinematic2", &ExitCarScript::carKinematic2)
      .field("carKinematic3", &ExitCarScript::carKinematic3)
      .field("carKinematic4", &ExitCarScript::carKinematic4)
      .field("carKinematic5", &ExitCarScript::carKinematic5)
      .field("carKinematic6", &ExitCarScript::carKinematic6)
      .field("playerCom", &ExitCarScript::playerCom)
      .field("exitCarButton", &ExitCarScript::exitCarButton)
      .field("PlayerAnimator", &ExitCarScript::PlayerAnimator)
      .field("FakePoliceMan", &ExitCarScript::FakePoliceMan)
      .field("MyJoystick", &ExitCarScript::MyJoystick)
      .field("GPsound", &ExitCarScript::GPsound)
      .field("Dancesound", &ExitCarScript::Dancesound)
      .field("DanceDialog", &ExitCarScript::DanceDialog)
      .field("speedmeter", &ExitCarScript::speedmeter)
      .method("ExitCarClicked", &ExitCarScript::ExitCarClicked)
      .method("CarKinematicFalse", &ExitCarScript::CarKinematicFalse)
      .method("ShowDancingDialog", &ExitCarScript::ShowDancingDialog)
      .method("DanceDialogYesButtonClicked", &ExitCarScript::DanceDialogYesButtonClicked)
      .method("DanceDialogNoButtonClicked", &ExitCarScript::DanceDialogNoButtonClicked)
      .method("InvokeGameCompleteAfterDance", &ExitCarScript::InvokeGameCompleteAfterDance)
      .method("InvokeGameCompleteWithoutDance", &ExitCarScript::InvokeGameCompleteWithoutDance)
      .method("StartDance", &ExitCarScript::StartDance)
      .method("Gamecomplete", &ExitCarScript::Gamecomplete);
}

}  // namespace busline
