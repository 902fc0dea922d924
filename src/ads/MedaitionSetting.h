#pragma once

#include <string>

namespace busline {

template <class T>
class TypeInfo;

// The ad identifiers of the game, all of one publisher account of the primary network. A class
// without instances; the values are set once, at start, and never changed. Registered as the
// type "MedaitionSetting" with one static field per value, so scripts can read them.
class MedaitionSetting {
 public:
  MedaitionSetting() = delete;

  // Application identifier handed to the primary network at start-up:
  // publisher prefix, 16-digit publisher number, "~", 10-digit application number.
  static inline std::string heronApId = "heron-pub-4812093365170248~5930271846";
  // Ad unit of the banner and of the medium rectangle: prefix, publisher number, "/", 10 digits.
  static inline std::string heronBannerAdId = "heron-pub-4812093365170248/1093847562";
  // Ad unit of the interstitial.
  static inline std::string heronIntertetitalAdId = "heron-pub-4812093365170248/2749106385";
  // Ad unit of the rewarded ad.
  static inline std::string heronRewardedAdId = "heron-pub-4812093365170248/3860217494";
  // Ad unit of the native ad.
  static inline std::string heronNativeAdId = "heron-pub-4812093365170248/4971328503";
  // Test device added to every ad request: 32 upper-case hexadecimal digits.
  static inline std::string testAdDeviceId = "7F3A9C2E51B84D06A1E7C3F95B2D8E40";

  static void Describe(TypeInfo<MedaitionSetting>& t);
};

}  // namespace busline
