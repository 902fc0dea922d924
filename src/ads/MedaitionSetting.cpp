#include "ads/MedaitionSetting.h"

#include "platform/core/TypeInfo.h"

namespace busline {

void MedaitionSetting::Describe(TypeInfo<MedaitionSetting>& t) {
  t.staticField("heronApId", &MedaitionSetting::heronApId, "application identifier")
      .staticField("heronBannerAdId", &MedaitionSetting::heronBannerAdId, "banner and rectangle")
      .staticField("heronIntertetitalAdId", &MedaitionSetting::heronIntertetitalAdId,
                   "interstitial")
      .staticField("heronRewardedAdId", &MedaitionSetting::heronRewardedAdId, "rewarded ad")
      .staticField("heronNativeAdId", &MedaitionSetting::heronNativeAdId, "native ad")
      .staticField("testAdDeviceId", &MedaitionSetting::testAdDeviceId, "test device");
}

}  // namespace busline
