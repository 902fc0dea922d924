/*
 * Takes a rewarded video through load, show and close, and pays the reward when the overlay
 * reports it watched. The callbacks given to the network and the overlay own the ad through
 * shared_from_this, so it lives until they have run or are discarded. Unlike a load asked at the
 * wrong moment, a show that cannot happen is answered with an event.
 */
#include "platform/ads_sdk/RewardedAd.h"

#include "platform/ads_sdk/AdEvents_internal.h"
#include "platform/ads_sdk/AdNetwork.h"
#include "platform/ads_sdk/FullScreenOverlay.h"

namespace busline {

std::shared_ptr<RewardedAd> RewardedAd::Create(std::string adUnitId) {
  return std::shared_ptr<RewardedAd>(new RewardedAd(std::move(adUnitId)));
}

RewardedAd::RewardedAd(std::string adUnitId)
    : adUnitId_(std::move(adUnitId)), number_(AdNetwork::NextAdNumber()) {}

// The pending events and the overlay hold strong handles: a dropped ad still answers.
void RewardedAd::LoadAd(const AdRequest& request) {
  if (state_ == State::Loading || state_ == State::Showing) return;
  AdNetwork* network = AdNetwork::Current();
  if (!network) {
    ads_internal::ReportNoNetwork("the load", adUnitId_);
    return;
  }
  std::string failure;
  const int64_t due = network->BeginLoad(AdKind::Rewarded, adUnitId_, request, failure);
  state_ = State::Loading;
  network->Post(due, [self = shared_from_this(), failure] {
    if (self->state_ != State::Loading) return;
    if (failure.empty()) {
      self->state_ = State::Loaded;
      ads_internal::Raise(self->onAdLoaded);
    } else {
      self->state_ = State::Idle;
      ads_internal::Raise(self->onAdFailedToLoad, failure);
    }
  });
}

void RewardedAd::Show() {
  AdNetwork* network = AdNetwork::Current();
  if (!network) {
    ads_internal::ReportNoNetwork("the show", adUnitId_);
    return;
  }
  auto self = shared_from_this();
  auto failToShow = [network, self](std::string_view message) {
    // The text is copied into a string because the callback runs after this call has returned.
    network->PostNow([self, message = std::string(message)] {
      ads_internal::Raise(self->onAdFailedToShow, message);
    });
  };
  if (state_ != State::Loaded) {
    failToShow(AdNetwork::kNotReadyMessage);
    return;
  }
  const bool opened =
      network->overlay().Open(FullScreenKind::Rewarded, number_, [self](bool watched) {
        AdNetwork* net = AdNetwork::Current();
        if (self->state_ != State::Showing || !net) return;
        // The state is freed before the events are queued, so the game can load again from
        // onAdClosed.
        self->state_ = State::Idle;
        if (watched) {
          // The reward is read when the ad ends, so changing the network's reward before delivery
          // does not alter it. Posting it before onAdClosed gives the order the game expects.
          net->PostNow([self, reward = net->reward()] {
            ads_internal::Raise(self->onUserEarnedReward, reward);
          });
        }
        net->PostNow([self] { ads_internal::Raise(self->onAdClosed); });
      });
  // The ad stays Loaded here, so a later Show can succeed once the overlay is free.
  if (!opened) {
    failToShow(AdNetwork::kBusyMessage);
    return;
  }
  state_ = State::Showing;
  network->PostNow([self] { ads_internal::Raise(self->onAdOpening); });
}

}  // namespace busline
