/*
 * Puts the two ad classes into the type registry, each under a string equal to its class name.
 */
#include "ads/AdsTypes.h"

#include "ads/AdsPluginScript.h"
#include "ads/MedaitionSetting.h"
#include "platform/core/TypeInfo.h"

namespace busline {

void RegisterAdsTypes(TypeRegistry& registry) {
  registry.Register<MedaitionSetting>("MedaitionSetting");
  registry.Register<AdsPluginScript>("AdsPluginScript");
}

}  // namespace busline
