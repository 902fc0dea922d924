/*
 * Converts the ad enums to and from their texts and builds the small values that a load carries.
 * Names are found by using the enumerator's value as an index, so each table must list its names
 * in the enum's order.
 */
#include "platform/ads_sdk/AdTypes.h"

namespace busline {

namespace {
constexpr std::array<std::string_view, 4> kAdKindNames{"banner", "rectangle", "interstitial",
                                                       "rewarded"};
// A kind inserted before Rewarded without a name stops the build here; two names in swapped order
// do not.
static_assert(kAdKindNames.size() == static_cast<size_t>(AdKind::Rewarded) + 1);
static_assert(kFillModeNames.size() == static_cast<size_t>(FillMode::Fail) + 1);

// The match is exact, including case: "nofill" is found at index 1 and gives FillMode::NoFill,
// while "NoFill" gives nothing.
template <class E, size_t N>
std::optional<E> ParseName(const std::array<std::string_view, N>& names, std::string_view text) {
  for (size_t i = 0; i < N; ++i) {
    if (names[i] == text) return static_cast<E>(i);
  }
  return std::nullopt;
}
}  // namespace

std::optional<FillMode> ParseFillMode(std::string_view text) {
  return ParseName<FillMode>(kFillModeNames, text);
}

std::string_view FillModeName(FillMode mode) {
  return kFillModeNames[static_cast<size_t>(mode)];
}

AdPixels PixelsOf(AdSize size) {
  return size == AdSize::Banner ? AdPixels{320, 50} : AdPixels{300, 250};
}

std::optional<AdPosition> ParseAdPosition(std::string_view text) {
  return ParseName<AdPosition>(kAdPositionNames, text);
}

std::string_view AdPositionName(AdPosition position) {
  return kAdPositionNames[static_cast<size_t>(position)];
}

std::string_view AdKindName(AdKind kind) {
  return kAdKindNames[static_cast<size_t>(kind)];
}

AdRequest::Builder& AdRequest::Builder::AddTestDevice(std::string deviceId) {
  testDevices_.push_back(std::move(deviceId));
  return *this;
}

AdRequest AdRequest::Builder::Build() const {
  AdRequest request;
  // Copied, so the builder can be used again without changing requests already built.
  request.testDevices_ = testDevices_;
  return request;
}

std::string FillSetting::FailureText(std::string_view noFillDefault,
                                     std::string_view failDefault) const {
  // Checked before `text`, since BannerView takes an empty failure as success and a custom text
  // must not turn a filled load into a failed one.
  if (mode == FillMode::Fill) return {};
  if (!text.empty()) return text;
  return std::string(mode == FillMode::NoFill ? noFillDefault : failDefault);
}

}  // namespace busline
