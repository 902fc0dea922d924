/*
 * Simulates an ad network as a queue of callbacks, each due at a frame. An ad object records its
 * load through BeginLoad and posts the answer for the frame it gets back, while tap events go
 * through PostNow; Deliver then fires what is due. Banners and the showing interstitial are kept
 * here as weak handles, so these lists don't keep an ad alive.
 */
#include "platform/ads_sdk/AdNetwork.h"

#include <algorithm>

#include "platform/ads_sdk/AdEvents_internal.h"
#include "platform/ads_sdk/AdNetworkSystem.h"
#include "platform/ads_sdk/BannerView.h"
#include "platform/ads_sdk/FullScreenOverlay.h"
#include "platform/ads_sdk/InterstitialAd.h"
#include "platform/core/Engine.h"

namespace busline {

namespace ads_internal {
int64_t CurrentFrame() {
  Engine* engine = Engine::TryGet();
  return engine ? engine->time().frameCount : 0;
}

void ReportNoNetwork(std::string_view operation, const std::string& adUnitId) {
  Log::Write("AdNetwork: no ad network runs; " + std::string(operation) + " of " + adUnitId +
             " is ignored");
}
}  // namespace ads_internal

namespace {
size_t LogLineCount() {
  Engine* engine = Engine::TryGet();
  return engine ? engine->log().lines().size() : 0;
}
}  // namespace

AdNetwork::AdNetwork(FullScreenOverlay& overlay) : overlay_(overlay) {}

AdNetwork::~AdNetwork() = default;

AdNetwork* AdNetwork::Current() {
  AdNetworkSystem* system = AdNetworkSystem::Current();
  return system ? &system->primary() : nullptr;
}

void AdNetwork::SetFillMode(FillMode mode, std::string message) {
  fill_ = {mode, std::move(message)};
}

std::string AdNetwork::failureMessage() const {
  return fill_.FailureText(kNoFillMessage, kFailMessage);
}

void AdNetwork::SetLoadFrames(int frames) {
  loadFrames_ = std::max(frames, 1);
}

void AdNetwork::Initialize(std::string appId) {
  appId_ = std::move(appId);
  initialized_ = true;
}

bool AdNetwork::TapBanner(const BannerView& banner) {
  if (!banner.visible()) return false;
  std::weak_ptr<const BannerView> weak = banner.weak_from_this();
  using Event = std::function<void()> BannerView::*;
  // Each event is an entry of its own, so an onAdOpening handler that destroys the banner silences
  // the two that follow. The member pointer is read at delivery, so the handler set by then is the
  // one called.
  for (Event event :
       {&BannerView::onAdOpening, &BannerView::onAdLeavingApplication, &BannerView::onAdClosed}) {
    PostNow([weak, event] {
      auto self = weak.lock();
      if (self && !self->destroyed()) ads_internal::Raise((*self).*event);
    });
  }
  return true;
}

bool AdNetwork::TapFullScreenAd() {
  std::shared_ptr<InterstitialAd> ad = interstitial_.lock();
  // The overlay is shared with the secondary network, so the owner's number must also match this
  // ad.
  if (!ad || !ad->showing() || overlay_.owner() != ad->number()) return false;
  PostNow([weak = std::weak_ptr<InterstitialAd>(ad)] {
    auto self = weak.lock();
    if (self && !self->destroyed()) ads_internal::Raise(self->onAdLeavingApplication);
  });
  return true;
}

size_t AdNetwork::CountLoads(AdKind kind) const {
  return static_cast<size_t>(std::count_if(loads_.begin(), loads_.end(),
                                           [&](const LoadRecord& r) { return r.kind == kind; }));
}

std::vector<BannerOnScreen> AdNetwork::bannersOnScreen() const {
  std::vector<BannerOnScreen> out;
  for (const auto& weak : banners_) {
    auto banner = weak.lock();
    if (banner && banner->visible()) {
      out.push_back({banner->adUnitId(), banner->size(), banner->position()});
    }
  }
  return out;
}

// Entries due after `frame` stay queued and the rest fire by due frame, then in the order they
// were posted. With `frame` 40, entries due at 38 and 40 fire in that order and one due at 41
// waits.
void AdNetwork::Deliver(int64_t frame) {
  // Set before the handlers run, so that PostNow called inside one of them picks the next frame.
  lastDelivered_ = frame;
  auto firstDue = std::stable_partition(pending_.begin(), pending_.end(),
                                        [&](const Pending& p) { return p.due > frame; });
  // The due entries leave pending_ before the first one fires, because a handler may post and so
  // grow that vector during the loop.
  std::vector<Pending> due(std::make_move_iterator(firstDue),
                           std::make_move_iterator(pending_.end()));
  pending_.erase(firstDue, pending_.end());
  std::sort(due.begin(), due.end(), [](const Pending& a, const Pending& b) {
    return a.due != b.due ? a.due < b.due : a.sequence < b.sequence;
  });
  for (Pending& p : due)
    p.fire();
}

int64_t AdNetwork::BeginLoad(AdKind kind, const std::string& adUnitId, const AdRequest& request,
                             std::string& failure) {
  // Fixes the outcome now: a later SetFillMode does not change the answer of a load already asked.
  // A load at frame 100 with the default 30 frames is due at 130.
  failure = failureMessage();
  const int64_t now = ads_internal::CurrentFrame();
  LoadRecord record;
  record.kind = kind;
  record.adUnitId = adUnitId;
  record.testDevices = request.testDevices();
  record.frame = now;
  record.dueFrame = now + loadFrames_;
  record.logLine = LogLineCount();
  record.mode = fill_.mode;
  loads_.push_back(std::move(record));
  // Each load also drops the handles of freed banners, which keeps dead entries from piling up in
  // the list.
  std::erase_if(banners_, [](const auto& weak) { return weak.expired(); });
  return now + loadFrames_;
}

void AdNetwork::Post(int64_t due, std::function<void()> fire) {
  pending_.push_back({due, nextSequence_++, std::move(fire)});
}

// If frame 50 was already delivered, an event posted during it is due at 51; posted before that
// delivery, it is due at 50. lastDelivered_ starts at the lowest value, so before the first
// delivery the current frame is used.
void AdNetwork::PostNow(std::function<void()> fire) {
  const int64_t now = ads_internal::CurrentFrame();
  Post(lastDelivered_ >= now ? now + 1 : now, std::move(fire));
}

void AdNetwork::Track(const std::shared_ptr<BannerView>& banner) {
  banners_.push_back(banner);
}

uint64_t AdNetwork::NextAdNumber() {
  // Numbers are unique in the process, so an ad of an earlier run never matches a later one.
  static uint64_t last = 0;
  return ++last;
}

}  // namespace busline
