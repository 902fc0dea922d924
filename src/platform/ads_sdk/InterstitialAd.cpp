/*
 * Takes an interstitial through load, show and close, with state_ deciding which calls are
 * accepted. Its events are raised from callbacks queued on the network, which hold weak handles,
 * so an ad dropped or destroyed in the meantime stays silent. The overlay arbitrates between ads:
 * the state becomes Showing only after it accepts this one.
 */
#include "platform/ads_sdk/InterstitialAd.h"

#include "platform/ads_sdk/AdEvents_internal.h"
#include "platform/ads_sdk/AdNetwork.h"
#include "platform/ads_sdk/FullScreenOverlay.h"

namespace busline {

std::shared_ptr<InterstitialAd> InterstitialAd::Create(std::string adUnitId) {
  // The private constructor rules out make_shared. The shared_ptr has to exist before LoadAd or
  // Show, which rely on weak_from_this.
  return std::shared_ptr<InterstitialAd>(new InterstitialAd(std::move(adUnitId)));
}

InterstitialAd::InterstitialAd(std::string adUnitId)
    : adUnitId_(std::move(adUnitId)), number_(AdNetwork::NextAdNumber()) {}

InterstitialAd::~InterstitialAd() {
  Destroy();
}

void InterstitialAd::LoadAd(const AdRequest& request) {
  // Loaded passes: a new load takes the place of the ad in hand, which cannot be shown until the
  // answer arrives.
  if (state_ == State::Loading || state_ == State::Showing || state_ == State::Destroyed) return;
  AdNetwork* network = AdNetwork::Current();
  if (!network) {
    ads_internal::ReportNoNetwork("the load", adUnitId_);
    return;
  }
  std::string failure;
  const int64_t due = network->BeginLoad(AdKind::Interstitial, adUnitId_, request, failure);
  state_ = State::Loading;
  network->Post(due, [weak = weak_from_this(), failure] {
    auto self = weak.lock();
    if (!self || self->state_ != State::Loading) return;
    if (failure.empty()) {
      self->state_ = State::Loaded;
      ads_internal::Raise(self->onAdLoaded);
    } else {
      self->state_ = State::Idle;
      ads_internal::Raise(self->onAdFailedToLoad, failure);
    }
  });
}

void InterstitialAd::Show() {
  AdNetwork* network = AdNetwork::Current();
  if (state_ != State::Loaded || !network) return;
  std::weak_ptr<InterstitialAd> weak = weak_from_this();
  const bool opened =
      network->overlay().Open(FullScreenKind::Interstitial, number_, [weak](bool /*watched*/) {
        auto self = weak.lock();
        AdNetwork* net = AdNetwork::Current();
        if (!self || self->state_ != State::Showing || !net) return;
        // Idle at once, so LoadAd is accepted even before onAdClosed is delivered.
        self->state_ = State::Idle;
        PostEvent(*net, weak, &InterstitialAd::onAdClosed);
      });
  if (!opened) return;
  state_ = State::Showing;
  network->ShowingInterstitial(weak);
  PostEvent(*network, weak, &InterstitialAd::onAdOpening);
}

void InterstitialAd::PostEvent(AdNetwork& network, std::weak_ptr<InterstitialAd> weak,
                               std::function<void()> InterstitialAd::*event) {
  network.PostNow([weak = std::move(weak), event] {
    auto self = weak.lock();
    if (self && !self->destroyed()) ads_internal::Raise((*self).*event);
  });
}

void InterstitialAd::Destroy() {
  if (state_ == State::Showing) {
    // Abandon drops the overlay's callback, so no onAdClosed follows. It needs just number_, so
    // this also works from the destructor, where the weak handles have expired.
    if (AdNetwork* network = AdNetwork::Current()) network->overlay().Abandon(number_);
  }
  state_ = State::Destroyed;
}

}  // namespace busline
