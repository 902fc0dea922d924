/*
 * Describes the identifier holder to the type registry by pairing each static string's name with
 * its address. The class has no instances, so an identifier without an entry here cannot be found
 * by name.
 */
#include "ads/MedaitionSetting.h"

#include "platform/core/TypeInfo.h"

namespace busline {

void MedaitionSetting::Describe(TypeInfo<MedaitionSetting>& t) {
  t.staticField("heronApId", &MedaitionSetting::heronApId)
      .staticField("heronBannerAdId", &MedaitionSetting::heronBannerAdId)
      .staticField("heronIntertetitalAdId", &MedaitionSetting::heronIntertetitalAdId)
      .staticField("heronRewardedAdId", &MedaitionSetting::heronRewardedAdId)
      .staticField("heronNativeAdId", &MedaitionSetting::heronNativeAdId)
      .staticField("testAdDeviceId", &MedaitionSetting::testAdDeviceId);
}

}  // namespace busline
