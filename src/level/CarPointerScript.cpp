/*
 * Start picks one child of "Cars" from the stored bus number, and Update makes this object follow
 * it.
 */
#include "level/CarPointerScript.h"

#include <algorithm>

#include "platform/core/FindRequired.h"
#include "platform/store/Prefs.h"
#include "state/PrefKeys.h"

namespace busline {

void CarPointerScript::Start() {
  CarsParent.Set(FindRequired("Cars", *this));
  GameObject* cars = CarsParent.Get();
  // Without children, last would be -1 and the clamp's bounds would be reversed.
  if (!cars || cars->childCount() == 0) return;
  const int bus = Prefs::GetInt(prefkeys::kSelectedBus, prefkeys::kSelectedBusDefault);
  const int last = static_cast<int>(cars->childCount()) - 1;
  // Bus numbers start at 1: with 5 children, 3 picks child 2 and 9 picks child 4.
  SelectedCar.Set(cars->child(static_cast<size_t>(std::clamp(bus - 1, 0, last))));
}

void CarPointerScript::Update() {
  GameObject* car = SelectedCar.Peek();
  if (!car) return;
  Transform& own = transform();
  const Vector3 bus = car->transform().position();
  own.SetPosition({bus.x, own.position().y, bus.z});
  own.SetEulerAngles({own.eulerAngles().x, car->transform().eulerAngles().y, 90});
}

void CarPointerScript::Describe(TypeInfo<CarPointerScript>&) {}

}  // namespace busline
