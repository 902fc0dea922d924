#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/ads_sdk/AdTypes.h"
#include "platform/ads_sdk/SecondaryAdEvent.h"
#include "platform/ads_sdk/SecondaryAdQuestion.h"
#include "platform/ads_sdk/SecondaryAdTypes.h"

namespace busline {

class FullScreenOverlay;

// The simulated secondary ad network: interstitials and rewarded videos, each cached and shown
// at a named location, reported through the events below. No real network is ever contacted.
// Its rules:
// - It starts itself kStartFrames frames after the first delivery of its AdNetworkSystem (frame
//   10 of a run whose system delivers from frame 0), so a request made while the first scene
//   starts finds it not started. Starting raises onStarted(true) and, with automatic caching
//   on, caches an interstitial at kDefaultLocation; with the default load time that ad is cached
//   loadFrames() (30) frames after the start.
// - Every event arrives in a delivery of a later frame than the call that caused it, never in
//   that call's frame; a cache's answer exactly loadFrames() frames after it was asked.
//   Deliveries run on the main thread, in AdNetworkSystem::ProcessInput, after the primary
//   network's. Frames are counted, never time or threads, so a run gives the same events every
//   time.
// - A cache's answer (the ad, or the error named by the fill mode) is decided when it is asked.
//   A cache at a place (type and location) whose load is under way is answered by that load;
//   one at a place that holds an ad is answered "cached" again without a load. Before the start
//   every cache fails with kNotStartedError.
// - A show, at its delivery: before the start it fails with kNotStartedError (no question);
//   otherwise the may-display question is asked first, and a "no" ends it (a cached ad stays).
//   Then with nothing cached at the place it fails with kNothingCachedError, and while another
//   full-screen ad shows with kBusyError. Otherwise (a rewarded video first raises
//   onVideoWillDisplay) the ad goes on the shared FullScreenOverlay as kind "secondary", is
//   spent, and its displayed event follows. Failures of a show are reported as failed loads,
//   the only failure event of each type.
// - The player ends the ad with the overlay's Close or Watch. At the next delivery: a rewarded
//   video that was watched reports onRewardedVideoCompleted with rewardAmount(); then closed,
//   then dismissed; then, with automatic caching on, the network caches again at that place
//   unless the game already did.
// - Automatic caching caches by itself only at those moments (the start, switching it on after
//   the start, after an ad at a place was closed) and only where nothing is cached or loading;
//   it never retries a failed load.
// The network belongs to the running AdNetworkSystem; the game reaches it through Current().
class SecondaryAdNetwork {
 public:
  static constexpr int kStartFrames = 10;
  static constexpr int kDefaultLoadFrames = 30;
  static constexpr int kDefaultRewardAmount = 10;
  static constexpr std::string_view kDefaultLocation = "Default";
  // The network's names for its errors.
  static constexpr std::string_view kNoFillError = "NoAdAvailable";
  static constexpr std::string_view kFailError = "NetworkFailure";
  static constexpr std::string_view kNotStartedError = "NotStarted";
  static constexpr std::string_view kNothingCachedError = "NoAdCached";
  static constexpr std::string_view kBusyError = "AnotherAdShowing";

  explicit SecondaryAdNetwork(FullScreenOverlay& overlay);
  SecondaryAdNetwork(const SecondaryAdNetwork&) = delete;
  SecondaryAdNetwork& operator=(const SecondaryAdNetwork&) = delete;

  // The network of the running AdNetworkSystem, or null.
  static SecondaryAdNetwork* Current();

  // ---- the simulation's settings (command line, scripts, tests) ----
  // For the caches asked from now on. `error` replaces the error name of NoFill (kNoFillError)
  // or Fail (kFailError) when not empty; Fill ignores it. Under Fail, recording a click fails
  // with the same error.
  void SetFillMode(FillMode mode, std::string error = {});
  FillMode fillMode() const { return fill_.mode; }
  // The error a cache asked now fails with; empty under Fill.
  std::string failureError() const;
  void SetLoadFrames(int frames);  // clamped to at least 1
  int loadFrames() const { return loadFrames_; }
  void SetRewardAmount(int amount) { rewardAmount_ = amount; }  // of a watched rewarded video
  int rewardAmount() const { return rewardAmount_; }
  // When set, a click on the ad only raises onClickPausedForConfirmation: the click waits for a
  // confirmation that this simulation never gives, and nothing is recorded.
  void SetClicksNeedConfirmation(bool need) { clicksNeedConfirmation_ = need; }

  // ---- the SDK's operations ----
  bool isStarted() const { return started_; }
  // From the start on (or at once, when switched on after it) the network may cache by itself.
  void SetAutoCacheAds(bool on);
  bool autoCacheAds() const { return autoCache_; }
  // Applied to every later request (kept in its record).
  void SetDataUseConsent(DataUseConsent consent) { consent_ = consent; }
  DataUseConsent dataUseConsent() const { return consent_; }
  // Loads in the background; ends with the cached or the failed-to-load event of the type.
  void CacheInterstitial(const std::string& location);
  void CacheRewardedVideo(const std::string& location);
  // Shows the ad cached at the location, after asking the may-display question (see above).
  void ShowInterstitial(const std::string& location);
  void ShowRewardedVideo(const std::string& location);
  bool HasInterstitial(const std::string& location) const;
  bool HasRewardedVideo(const std::string& location) const;

  // ---- the nineteen events, in the order of their subscription by the game ----
  using LocationEvent = SecondaryAdEvent<const std::string&>;
  using ErrorEvent =
      SecondaryAdEvent<const std::string& /*location*/, const std::string& /*error*/>;
  SecondaryAdEvent<bool> onStarted;  // with the status: true
  ErrorEvent onInterstitialFailedToLoad;
  LocationEvent onInterstitialDismissed;  // off the screen, after closed
  LocationEvent onInterstitialClosed;     // the player closed it
  LocationEvent onInterstitialClicked;
  LocationEvent onInterstitialCached;
  SecondaryAdQuestion mayDisplayInterstitial;
  LocationEvent onInterstitialDisplayed;
  ErrorEvent onClickRecordFailed;
  ErrorEvent onRewardedVideoFailedToLoad;
  LocationEvent onRewardedVideoDismissed;
  LocationEvent onRewardedVideoClosed;
  LocationEvent onRewardedVideoClicked;
  LocationEvent onRewardedVideoCached;
  SecondaryAdQuestion mayDisplayRewardedVideo;
  SecondaryAdEvent<const std::string& /*location*/, int /*reward*/> onRewardedVideoCompleted;
  LocationEvent onRewardedVideoDisplayed;
  SecondaryAdEvent<> onClickPausedForConfirmation;
  LocationEvent onVideoWillDisplay;  // a rewarded video is about to go on screen
  // Removes the handler from whichever event holds it; false when none does.
  bool Unsubscribe(SubscriptionHandle handle);
  // Handlers subscribed over all nineteen events.
  size_t subscriberCount() const;

  // ---- what the player does ----
  // A click on this network's ad on screen: clicked (then, under Fail, click record failed) at
  // the next delivery; the ad stays until closed. False unless this network's ad shows.
  bool ClickFullScreenAd();

  // ---- inspection ----
  const std::vector<SecondaryRequestRecord>& requests() const { return requests_; }
  // The frame it starts (or started); nothing before its first delivery.
  std::optional<int64_t> startFrame() const;
  size_t pendingEvents() const { return pending_.size(); }

  // Delivers the events due by `frame`, in the order they became due, then starts the network
  // when its frame has come. AdNetworkSystem calls it once a frame.
  void Deliver(int64_t frame);

 private:
  enum class SlotState { Empty, Loading, Cached };
  struct Slot {
    SlotState state = SlotState::Empty;
    int64_t due = 0;    // of the load under way
    std::string error;  // its answer
  };
  using Place = std::pair<SecondaryAdType, std::string>;
  struct Showing {
    SecondaryAdType type;
    std::string location;
    uint64_t number;  // the overlay's owner number
  };
  struct Pending {
    int64_t due;
    uint64_t sequence;
    std::function<void()> fire;
  };
  // The events of one ad type.
  struct TypeEvents {
    ErrorEvent& failedToLoad;
    LocationEvent& dismissed;
    LocationEvent& closed;
    LocationEvent& clicked;
    LocationEvent& cached;
    SecondaryAdQuestion& mayDisplay;
    LocationEvent& displayed;
  };

  TypeEvents EventsOf(SecondaryAdType type);
  SecondaryRequestRecord& Record(SecondaryRequestRecord::Action action, SecondaryAdType type,
                                 const std::string& location, bool automatic);
  void Cache(SecondaryAdType type, const std::string& location, bool automatic);
  void AutoCache(SecondaryAdType type, const std::string& location);
  void Show(SecondaryAdType type, const std::string& location);
  void Display(SecondaryAdType type, const std::string& location);
  void Finished(bool watched);  // the overlay's report that the player ended the ad
  void PostNextFrame(std::function<void()> fire);
  void Post(int64_t due, std::function<void()> fire);
  bool Holds(SecondaryAdType type, const std::string& location) const;

  FullScreenOverlay& overlay_;
  FillSetting fill_;  // how loads are answered from now on
  int loadFrames_ = kDefaultLoadFrames;
  int rewardAmount_ = kDefaultRewardAmount;
  bool clicksNeedConfirmation_ = false;
  bool autoCache_ = false;
  DataUseConsent consent_ = DataUseConsent::Undecided;
  bool started_ = false;
  std::optional<int64_t> firstDelivery_;
  std::map<Place, Slot> slots_;
  std::optional<Showing> showing_;
  std::vector<SecondaryRequestRecord> requests_;  // every cache and show asked, in order
  std::vector<Pending> pending_;                  // events not yet delivered
  uint64_t nextSequence_ = 1;
  uint64_t nextNumber_ = 1;
};

}  // namespace busline
