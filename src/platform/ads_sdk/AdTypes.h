#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace busline {

// How the simulated network answers the loads asked from now on.
enum class FillMode {
  Fill,    // every load succeeds
  NoFill,  // every load fails with the no-fill message
  Fail,    // every load fails with an error message
};
inline constexpr std::array<std::string_view, 3> kFillModeNames{"fill", "nofill", "fail"};
// "fill", "nofill" or "fail"; nothing for any other text.
std::optional<FillMode> ParseFillMode(std::string_view text);
std::string_view FillModeName(FillMode mode);

// How a simulated network answers the loads asked from now on, and the text its failures carry.
struct FillSetting {
  FillMode mode = FillMode::Fill;
  std::string text;  // replaces the network's own failure text when not empty
  // Empty for Fill; otherwise `text`, or the network's default for the mode.
  std::string FailureText(std::string_view noFillDefault, std::string_view failDefault) const;
};

// Banner view sizes: the standard banner (320x50 reference pixels) and the medium rectangle
// (300x250).
enum class AdSize { Banner, MediumRectangle };
struct AdPixels {
  int width;
  int height;
};
AdPixels PixelsOf(AdSize size);

// The network's fixed screen positions of a banner view.
enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };
inline constexpr std::array<std::string_view, 7> kAdPositionNames{
    "Top", "Bottom", "TopLeft", "TopRight", "BottomLeft", "BottomRight", "Center"};
static_assert(kAdPositionNames.size() == static_cast<size_t>(AdPosition::Center) + 1);
// One of kAdPositionNames, exactly; nothing for any other text.
std::optional<AdPosition> ParseAdPosition(std::string_view text);
std::string_view AdPositionName(AdPosition position);

// The kinds of ad a load asks for.
enum class AdKind { Banner, MediumRectangle, Interstitial, Rewarded };
std::string_view AdKindName(AdKind kind);  // "banner", "rectangle", "interstitial", "rewarded"

// What a watched rewarded ad pays: a type text and an amount.
struct Reward {
  std::string type;   // "credits"
  double amount = 0;  // the network's amount, not necessarily whole
};

// One load's request: built fresh for every load.
class AdRequest {
 public:
  class Builder {
   public:
    // Marks the request as coming from a test device (its 32-hex-digit identifier).
    Builder& AddTestDevice(std::string deviceId);
    AdRequest Build() const;

   private:
    std::vector<std::string> testDevices_;
  };

  const std::vector<std::string>& testDevices() const { return testDevices_; }

 private:
  std::vector<std::string> testDevices_;  // in the order added
};

}  // namespace busline
