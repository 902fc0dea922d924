#pragma once

#include "ads/AdsTypes.h"
#include "level/LevelTypes.h"
#include "objectives/ObjectiveTypes.h"
#include "platform/audio/AudioTypes.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/render/RenderTypes.h"
#include "platform/ui/UiTypes.h"
#include "platform/vehicles/VehicleTypes.h"
#include "state/StateTypes.h"
#include "vehicle/VehicleFeatureTypes.h"

namespace busline::test {

// The types a level scene with buses needs, in the order app/ registers them (the pack before
// the game's extensions of it).
inline void RegisterDriveTypes(TypeRegistry& r) {
  RegisterUiTypes(r);
  RegisterAudioTypes(r);
  RegisterRenderTypes(r);
  RegisterPhysicsTypes(r);
  RegisterVehicleTypes(r);
  RegisterStateTypes(r);
  RegisterAdsTypes(r);
  RegisterLevelTypes(r);
  RegisterObjectiveTypes(r);
  RegisterVehicleFeatureTypes(r);
}

}  // namespace busline::test
