#pragma once

namespace busline {

class TypeRegistry;

// Registers the ad manager AdsPluginScript and the identifier holder MedaitionSetting.
void RegisterAdsTypes(TypeRegistry& registry);

}  // namespace busline
