#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace busline {

// Which full-screen ad is on screen. Secondary belongs to the secondary network.
enum class FullScreenKind { None, Interstitial, Rewarded, Secondary };
inline constexpr std::array<std::string_view, 4> kFullScreenKindNames{"", "interstitial",
                                                                      "rewarded", "secondary"};
static_assert(kFullScreenKindNames.size() == static_cast<size_t>(FullScreenKind::Secondary) + 1);

// The one full-screen ad on screen, whichever network shows it. While it shows it takes every
// touch (pointer routing asks fullScreenShowing()) until the player closes it; the script
// commands `ads close` and `ads watch` are the player's Close and Watch.
class FullScreenOverlay {
 public:
  // Tells the showing network that the player ended its ad; `watched` after Watch.
  using Finish = std::function<void(bool watched)>;

  bool fullScreenShowing() const { return kind_ != FullScreenKind::None; }
  FullScreenKind kind() const { return kind_; }
  // "interstitial", "rewarded", "secondary", or "" when none shows.
  std::string showingKind() const;

  // The player closes the ad before its end: no reward. False when none shows.
  bool Close();
  // The player watches the ad to its end, then closes it. False when none shows.
  bool Watch();

  // For the networks: puts their ad `owner` (the network's number for it) on screen. False, and
  // nothing changes, when another ad shows.
  bool Open(FullScreenKind kind, uint64_t owner, Finish finish);
  // For the networks: their ad went away while on screen; the overlay ends without Finish.
  void Abandon(uint64_t owner);
  uint64_t owner() const { return owner_; }

 private:
  bool End(bool watched);

  FullScreenKind kind_ = FullScreenKind::None;  // what shows
  uint64_t owner_ = 0;                          // the showing ad's number, 0 for none
  Finish finish_;                               // the showing network's end report
};

}  // namespace busline
