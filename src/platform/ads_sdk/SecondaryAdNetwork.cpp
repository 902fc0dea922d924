/*
 * Simulates an ad network with a queue of callbacks, each tagged with the frame it is due. A
 * place, meaning an ad type plus a location, has a slot that goes from empty through loading to
 * cached. Cache fills slots, Display moves a cached ad onto the shared overlay and empties its
 * slot, and Finished queues the closing events when the overlay reports the end. Deliver drives it
 * all: it fires what is due, then starts the network when its frame has come.
 */
#include "platform/ads_sdk/SecondaryAdNetwork.h"

#include <algorithm>

#include "platform/ads_sdk/AdNetwork.h"
#include "platform/ads_sdk/AdNetworkSystem.h"
#include "platform/ads_sdk/FullScreenOverlay.h"
#include "platform/core/Engine.h"

namespace busline {

namespace {
using Action = SecondaryRequestRecord::Action;

size_t LogLineCount() {
  Engine* engine = Engine::TryGet();
  return engine ? engine->log().lines().size() : 0;
}

// The primary network numbers its ads from 1 up; the top bit keeps ours apart on the overlay.
constexpr uint64_t kOwnerBit = uint64_t{1} << 63;
}  // namespace

SecondaryAdNetwork::SecondaryAdNetwork(FullScreenOverlay& overlay) : overlay_(overlay) {}

SecondaryAdNetwork* SecondaryAdNetwork::Current() {
  AdNetworkSystem* system = AdNetworkSystem::Current();
  return system ? &system->secondary() : nullptr;
}

void SecondaryAdNetwork::SetFillMode(FillMode mode, std::string error) {
  fill_ = {mode, std::move(error)};
}

std::string SecondaryAdNetwork::failureError() const {
  return fill_.FailureText(kNoFillError, kFailError);
}

void SecondaryAdNetwork::SetLoadFrames(int frames) {
  // With 0 an answer would be due in the very frame that asked for it, breaking the rule that
  // events come in a later frame.
  loadFrames_ = std::max(frames, 1);
}

void SecondaryAdNetwork::SetAutoCacheAds(bool on) {
  autoCache_ = on;
  // Harmless when switched off or not yet started, as AutoCache checks both itself.
  AutoCache(SecondaryAdType::Interstitial, std::string(kDefaultLocation));
}

void SecondaryAdNetwork::CacheInterstitial(const std::string& location) {
  Cache(SecondaryAdType::Interstitial, location, false);
}

void SecondaryAdNetwork::CacheRewardedVideo(const std::string& location) {
  Cache(SecondaryAdType::RewardedVideo, location, false);
}

void SecondaryAdNetwork::ShowInterstitial(const std::string& location) {
  Show(SecondaryAdType::Interstitial, location);
}

void SecondaryAdNetwork::ShowRewardedVideo(const std::string& location) {
  Show(SecondaryAdType::RewardedVideo, location);
}

bool SecondaryAdNetwork::HasInterstitial(const std::string& location) const {
  return Holds(SecondaryAdType::Interstitial, location);
}

bool SecondaryAdNetwork::HasRewardedVideo(const std::string& location) const {
  return Holds(SecondaryAdType::RewardedVideo, location);
}

bool SecondaryAdNetwork::Holds(SecondaryAdType type, const std::string& location) const {
  // Looked up with find, so asking about an unknown place does not create a slot. A place still
  // loading counts as not held.
  auto it = slots_.find({type, location});
  return it != slots_.end() && it->second.state == SlotState::Cached;
}

bool SecondaryAdNetwork::Unsubscribe(SubscriptionHandle handle) {
  // The chain stops at the first event that held the handle. An event added to the class must be
  // listed here and in subscriberCount.
  return onStarted.Remove(handle) || onInterstitialFailedToLoad.Remove(handle) ||
         onInterstitialDismissed.Remove(handle) || onInterstitialClosed.Remove(handle) ||
         onInterstitialClicked.Remove(handle) || onInterstitialCached.Remove(handle) ||
         mayDisplayInterstitial.Remove(handle) || onInterstitialDisplayed.Remove(handle) ||
         onClickRecordFailed.Remove(handle) || onRewardedVideoFailedToLoad.Remove(handle) ||
         onRewardedVideoDismissed.Remove(handle) || onRewardedVideoClosed.Remove(handle) ||
         onRewardedVideoClicked.Remove(handle) || onRewardedVideoCached.Remove(handle) ||
         mayDisplayRewardedVideo.Remove(handle) || onRewardedVideoCompleted.Remove(handle) ||
         onRewardedVideoDisplayed.Remove(handle) || onClickPausedForConfirmation.Remove(handle) ||
         onVideoWillDisplay.Remove(handle);
}

size_t SecondaryAdNetwork::subscriberCount() const {
  return onStarted.count() + onInterstitialFailedToLoad.count() + onInterstitialDismissed.count() +
         onInterstitialClosed.count() + onInterstitialClicked.count() +
         onInterstitialCached.count() + mayDisplayInterstitial.count() +
         onInterstitialDisplayed.count() + onClickRecordFailed.count() +
         onRewardedVideoFailedToLoad.count() + onRewardedVideoDismissed.count() +
         onRewardedVideoClosed.count() + onRewardedVideoClicked.count() +
         onRewardedVideoCached.count() + mayDisplayRewardedVideo.count() +
         onRewardedVideoCompleted.count() + onRewardedVideoDisplayed.count() +
         onClickPausedForConfirmation.count() + onVideoWillDisplay.count();
}

bool SecondaryAdNetwork::ClickFullScreenAd() {
  // Both must agree: showing_ says which ad is ours, the overlay's owner that it is the one on
  // screen.
  if (!showing_ || overlay_.owner() != showing_->number) return false;
  const std::string error = fill_.mode == FillMode::Fail ? failureError() : std::string();
  // The place, the confirmation setting and the error are captured at the click, so closing the ad
  // or changing settings before delivery does not alter the outcome.
  PostNextFrame([this, shown = *showing_, confirm = clicksNeedConfirmation_, error] {
    if (confirm) {
      onClickPausedForConfirmation.Raise();
      return;
    }
    EventsOf(shown.type).clicked.Raise(shown.location);
    if (!error.empty()) onClickRecordFailed.Raise(shown.location, error);
  });
  return true;
}

std::optional<int64_t> SecondaryAdNetwork::startFrame() const {
  if (!firstDelivery_) return std::nullopt;
  // If the first delivery is frame 5, the start falls at frame 15.
  return *firstDelivery_ + kStartFrames;
}

void SecondaryAdNetwork::Deliver(int64_t frame) {
  if (!firstDelivery_) firstDelivery_ = frame;
  // Callbacks not yet due go to the front and stay; the rest are moved out and erased before any
  // is fired. A callback may post new ones, which would invalidate iterators into pending_; those
  // wait for the next Deliver call.
  auto firstDue = std::stable_partition(pending_.begin(), pending_.end(),
                                        [&](const Pending& p) { return p.due > frame; });
  std::vector<Pending> due(std::make_move_iterator(firstDue),
                           std::make_move_iterator(pending_.end()));
  pending_.erase(firstDue, pending_.end());
  // Due frame first, then posting order. If a call covers frames 5 and 6 together, an event due at
  // 5 still fires before one due at 6 that was posted earlier.
  std::sort(due.begin(), due.end(), [](const Pending& a, const Pending& b) {
    return a.due != b.due ? a.due < b.due : a.sequence < b.sequence;
  });
  for (Pending& p : due)
    p.fire();
  // The start comes after the due callbacks, so a show delivered in this same frame still fails as
  // not started. The comparison is >= so that a skipped frame number cannot miss the start.
  if (!started_ && frame >= *startFrame()) {
    // Set before the event, so a handler can already cache. If it caches at the default location,
    // AutoCache finds the slot loading and adds nothing.
    started_ = true;
    onStarted.Raise(true);
    AutoCache(SecondaryAdType::Interstitial, std::string(kDefaultLocation));
  }
}

SecondaryAdNetwork::TypeEvents SecondaryAdNetwork::EventsOf(SecondaryAdType type) {
  if (type == SecondaryAdType::Interstitial) {
    // The order must match the fields of TypeEvents: several share one type, so swapping two would
    // still compile and raise the wrong event.
    return {onInterstitialFailedToLoad, onInterstitialDismissed, onInterstitialClosed,
            onInterstitialClicked,      onInterstitialCached,    mayDisplayInterstitial,
            onInterstitialDisplayed};
  }
  return {onRewardedVideoFailedToLoad, onRewardedVideoDismissed, onRewardedVideoClosed,
          onRewardedVideoClicked,      onRewardedVideoCached,    mayDisplayRewardedVideo,
          onRewardedVideoDisplayed};
}

SecondaryRequestRecord& SecondaryAdNetwork::Record(Action action, SecondaryAdType type,
                                                   const std::string& location, bool automatic) {
  SecondaryRequestRecord record;
  record.action = action;
  record.type = type;
  record.location = location;
  record.automatic = automatic;
  record.frame = ads_internal::CurrentFrame();
  // The next frame suits shows and immediate answers; Cache corrects it for a real load. The
  // returned reference is valid only until the next Record call, which may reallocate the list.
  record.dueFrame = record.frame + 1;
  record.logLine = LogLineCount();
  record.mode = fill_.mode;
  record.consent = consent_;
  requests_.push_back(std::move(record));
  return requests_.back();
}

void SecondaryAdNetwork::Cache(SecondaryAdType type, const std::string& location, bool automatic) {
  SecondaryRequestRecord& record = Record(Action::Cache, type, location, automatic);
  if (!started_) {
    record.error = kNotStartedError;
    PostNextFrame([this, type, location, error = record.error] {
      EventsOf(type).failedToLoad.Raise(location, error);
    });
    return;
  }
  Slot& slot = slots_[{type, location}];
  switch (slot.state) {
    // No callback is posted here: one event answers both requests, and the record takes over that
    // load's due frame and error, even if the fill mode has changed since.
    case SlotState::Loading:  // answered by the load under way
      record.dueFrame = slot.due;
      record.error = slot.error;
      return;
    case SlotState::Cached:
      PostNextFrame([this, type, location] { EventsOf(type).cached.Raise(location); });
      return;
    case SlotState::Empty:
      break;
  }
  record.error = failureError();
  // Asked at frame 40 with 30 load frames, the answer is due at frame 70.
  record.dueFrame = record.frame + loadFrames_;
  slot = {SlotState::Loading, record.dueFrame, record.error};
  Post(record.dueFrame, [this, type, location] {
    Slot& s = slots_[{type, location}];
    if (s.state != SlotState::Loading) return;
    // Copied because the slot is reset before the event is raised, which lets a handler of the
    // failure ask for a new load at the same place.
    const std::string error = s.error;
    if (error.empty()) {
      s.state = SlotState::Cached;
      EventsOf(type).cached.Raise(location);
    } else {
      s = {};
      EventsOf(type).failedToLoad.Raise(location, error);
    }
  });
}

void SecondaryAdNetwork::AutoCache(SecondaryAdType type, const std::string& location) {
  if (!autoCache_ || !started_) return;
  auto it = slots_.find({type, location});
  // A missing slot and an Empty one, as left by a failed load or a show, both allow a cache.
  if (it != slots_.end() && it->second.state != SlotState::Empty) return;
  Cache(type, location, true);
}

void SecondaryAdNetwork::Show(SecondaryAdType type, const std::string& location) {
  Record(Action::Show, type, location, false);
  // All checks wait for delivery. A load due at frame 70 was queued before a show asked at frame
  // 69, so it fires first and the show finds its ad.
  PostNextFrame([this, type, location] { Display(type, location); });
}

void SecondaryAdNetwork::Display(SecondaryAdType type, const std::string& location) {
  TypeEvents events = EventsOf(type);
  if (!started_) {
    events.failedToLoad.Raise(location, std::string(kNotStartedError));
    return;
  }
  if (!events.mayDisplay.Ask(location)) return;
  if (!Holds(type, location)) {
    events.failedToLoad.Raise(location, std::string(kNothingCachedError));
    return;
  }
  if (overlay_.fullScreenShowing()) {
    events.failedToLoad.Raise(location, std::string(kBusyError));
    return;
  }
  if (type == SecondaryAdType::RewardedVideo) onVideoWillDisplay.Raise(location);
  // A refused Open still uses up a number, so no two attempts share one.
  const uint64_t number = kOwnerBit | nextNumber_++;
  // Checked again: a handler of the question or of onVideoWillDisplay may have shown an ad.
  if (!overlay_.Open(FullScreenKind::Secondary, number,
                     [this](bool watched) { Finished(watched); })) {
    events.failedToLoad.Raise(location, std::string(kBusyError));
    return;
  }
  // Emptied only after the overlay accepted the ad, so a show refused as busy keeps it cached for
  // another try.
  slots_[{type, location}] = {};
  showing_ = Showing{type, location, number};
  // Raised directly, since Display already runs in a delivery after the frame of the show call.
  events.displayed.Raise(location);
}

void SecondaryAdNetwork::Finished(bool watched) {
  if (!showing_) return;
  // This runs inside the player's Close or Watch, so the events are queued. The ad and the reward
  // are copied first because showing_ is cleared below, and another ad may take the overlay before
  // delivery.
  PostNextFrame([this, shown = *showing_, watched, reward = rewardAmount_] {
    TypeEvents events = EventsOf(shown.type);
    if (watched && shown.type == SecondaryAdType::RewardedVideo) {
      onRewardedVideoCompleted.Raise(shown.location, reward);
    }
    events.closed.Raise(shown.location);
    events.dismissed.Raise(shown.location);
    // Last, so that a cache asked by a closed or dismissed handler at this place comes first and
    // this one is skipped.
    AutoCache(shown.type, shown.location);
  });
  showing_.reset();
}

void SecondaryAdNetwork::PostNextFrame(std::function<void()> fire) {
  Post(ads_internal::CurrentFrame() + 1, std::move(fire));
}

void SecondaryAdNetwork::Post(int64_t due, std::function<void()> fire) {
  // The growing sequence number keeps events due in the same frame in the order they were posted.
  pending_.push_back({due, nextSequence_++, std::move(fire)});
}

}  // namespace busline
