/*
 * Puts the level into its on-foot state once, working on the objects of an ExitCarScript instead
 * of holding its own references. Start switches the controls, lets PlaceDriver stand the driver
 * near the chosen bus, then hands over the camera and freezes the buses. A null from ExitPoint
 * skips only the placing; the other steps still run.
 */
#include "level/OnFootStart.h"

#include <array>

#include "level/ExitCarScript.h"
#include "level/GameplayScript.h"
#include "platform/physics/Rigidbody.h"
#include "platform/store/Prefs.h"
#include "platform/vehicles/FollowCameraController.h"
#include "state/PrefKeys.h"

namespace busline {

namespace {

// The chosen bus's exit point, or null.
Transform* ExitPoint(const ExitCarScript& exit) {
  const std::array<const Ref<Transform>*, 6> exits{&exit.playerPos1, &exit.playerPos2,
                                                   &exit.playerPos3, &exit.playerPos4,
                                                   &exit.playerPos5, &exit.playerPos6};
  const int bus = Prefs::GetInt(prefkeys::kSelectedBus, prefkeys::kSelectedBusDefault);
  // Bus 1 reads index 0 and bus 6 index 5. The range is tested before the cast, since 0 - 1 as a
  // size_t would be a huge index.
  return bus >= 1 && bus <= 6 ? exits[static_cast<size_t>(bus - 1)]->Get() : nullptr;
}

}  // namespace

void OnFootStart::Start() {
  ExitCarScript* exit = exitCar.Get();
  if (!exit) return;
  SetActive(exit->speedmeter, false);
  SetActive(exit->exitCarButton, false);
  SetActive(exit->player, true);
  SetActive(exit->joystick, true);
  PlaceDriver(*exit);
  if (auto* camera = FindObjectOfType<FollowCameraController>()) {
    GameObject* pivot = exit->playerCom.Get();
    camera->SetTarget(pivot ? &pivot->transform() : nullptr);
    camera->followVelocity = false;
  }
  GameplayScript::instance.With([](GameplayScript& g) { g.HideGameButtons(); });
  for (const Ref<Rigidbody>* body :
       {&exit->carKinematic1, &exit->carKinematic2, &exit->carKinematic3, &exit->carKinematic4,
        &exit->carKinematic5, &exit->carKinematic6}) {
    body->With([](Rigidbody& b) { b.SetKinematic(true); });
  }
}

void OnFootStart::PlaceDriver(ExitCarScript& exit) {
  Transform* point = ExitPoint(exit);
  GameObject* driver = exit.player.Get();
  if (!point || !driver) return;
  // The offset turns with the exit point: (3, 0, 0) at a point turned 180 degrees about y lands 3
  // m away along world -x.
  const Vector3 at = point->position() + point->rotation() * standOff;
  Vector3 toDoor = point->position() - at;
  // Dropping the height keeps the driver from tilting. An offset such as (0, 2, 0) then leaves no
  // direction to face, and the length test below keeps the old rotation.
  toDoor.y = 0;
  driver->transform().SetPosition(at);
  if (toDoor.magnitude() > 1e-3f) driver->transform().SetRotation(Quaternion::LookRotation(toDoor));
}

void OnFootStart::Describe(TypeInfo<OnFootStart>& t) {
  t.field("exitCar", &OnFootStart::exitCar).field("standOff", &OnFootStart::standOff);
}

}  // namespace busline
