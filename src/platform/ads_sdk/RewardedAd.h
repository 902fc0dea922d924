#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/ads_sdk/AdTypes.h"

namespace busline {

// One rewarded video of the primary network: load, show once, pays only when watched to the
// end. Made with Create. There is no destroy: when its owner drops the last handle, a load under
// way still reports and a showing ad stays on screen until closed (the network holds it until
// then). Events come on the main thread (see AdNetwork).
class RewardedAd : public std::enable_shared_from_this<RewardedAd> {
 public:
  static std::shared_ptr<RewardedAd> Create(std::string adUnitId);
  RewardedAd(const RewardedAd&) = delete;
  RewardedAd& operator=(const RewardedAd&) = delete;

  std::function<void()> onAdLoaded;                                  // ready to show
  std::function<void(const std::string& message)> onAdFailedToLoad;  // no ad, with the reason
  std::function<void()> onAdOpening;                                 // on screen
  std::function<void(const std::string& message)> onAdFailedToShow;  // Show could not show it
  std::function<void(const Reward& reward)> onUserEarnedReward;      // watched to the end
  std::function<void()> onAdClosed;                                  // off screen again

  // Asks for an ad; the answer comes AdNetwork::loadFrames() frames later. Ignored while a load
  // is under way or the ad is on screen.
  void LoadAd(const AdRequest& request);
  bool isLoaded() const { return state_ == State::Loaded; }
  // Puts the loaded ad on screen (onAdOpening follows). When the player watches it to the end,
  // onUserEarnedReward and then onAdClosed follow; when closed early, only onAdClosed. When it
  // is not loaded or another full-screen ad shows, onAdFailedToShow follows instead.
  void Show();

  bool showing() const { return state_ == State::Showing; }
  const std::string& adUnitId() const { return adUnitId_; }
  uint64_t number() const { return number_; }

 private:
  enum class State { Idle, Loading, Loaded, Showing };
  explicit RewardedAd(std::string adUnitId);

  std::string adUnitId_;
  uint64_t number_;
  State state_ = State::Idle;  // Idle also after a failed load or a close
};

}  // namespace busline
