#include "level/VehicleRoster.h"

#include <algorithm>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/FindRequired.h"
#include "platform/core/TypeInfo.h"
#include "platform/store/Prefs.h"
#include "platform/vehicles/VehicleController.h"
#include "state/PrefKeys.h"

namespace busline {

namespace {

// The bus number the garage stored, as an index into `count` buses: out-of-range values are
// clamped, since the stored value may come from a garage that offers more buses than the level.
int ChosenIndex(int count, const std::string& where) {
  const int bus = Prefs::GetInt(prefkeys::kSelectedBus, prefkeys::kSelectedBusDefault);
  const int index = std::clamp(bus - 1, 0, std::max(count - 1, 0));
  if (index != bus - 1) {
    Log::Write(where + ": VehicleRoster: SelectedBus " + std::to_string(bus) +
               " is not a bus of this level (1.." + std::to_string(count) + "); driving bus " +
               std::to_string(index + 1));
  }
  return index;
}

}  // namespace

void VehicleRoster::SetupVehicles() {
  GameObject* cars = FindRequiredWithTag("Cars", *this);
  if (!cars) return;
  const size_t count = cars->childCount();
  if (vehicles.size() < count) vehicles.resize(count);
  for (size_t i = 0; i < count; ++i)
    vehicles[i].Set(cars->child(i)->GetComponent<VehicleController>());

  defaultVehicle = ChosenIndex(static_cast<int>(count), gameObject().path());
  for (const Ref<VehicleController>& v : vehicles) {
    if (VehicleController* c = v.Peek()) DisableVehicle(*c);
  }
  VehicleController* chosen =
      count > 0 ? vehicles[static_cast<size_t>(defaultVehicle)].Peek() : nullptr;
  if (chosen) chosen->gameObject().SetActive(true);
  SelectVehicle(defaultVehicle);
}

void VehicleRoster::Describe(TypeInfo<VehicleRoster>& t) {
  t.base<VehicleManager>();
}

}  // namespace busline
