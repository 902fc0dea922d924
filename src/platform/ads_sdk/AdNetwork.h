#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ads_sdk/AdTypes.h"

namespace busline {

class BannerView;
class FullScreenOverlay;
class InterstitialAd;
class RewardedAd;

// One load asked of the network, kept for checks.
struct LoadRecord {
  AdKind kind = AdKind::Banner;
  std::string adUnitId;
  std::vector<std::string> testDevices;  // of the request
  int64_t frame = 0;                     // frame of the request (-1 before the first frame)
  int64_t dueFrame = 0;                  // the frame whose delivery brings the answer
  size_t logLine = 0;                    // log line count at the request: it came before that line
  FillMode mode = FillMode::Fill;        // how it is answered
};

// A banner view on screen, for drawing and checks.
struct BannerOnScreen {
  std::string adUnitId;
  AdSize size = AdSize::Banner;
  AdPosition position = AdPosition::Top;
};

// The simulated primary ad network. No real network is ever contacted. Its rules:
// - A load's answer is decided when the load is asked (by the fill mode then set) and arrives as
//   an event exactly loadFrames() frames later (30 by default, at least 1), in that frame's
//   delivery; never in the frame of the request. Frames are counted, never time or threads, so
//   a run gives the same events every time.
// - Events of showing and closing (opening, failed to show, earned reward, closed, leaving the
//   application) arrive at the next delivery.
// - Deliveries run on the main thread, in AdNetworkSystem::ProcessInput (before Update); events
//   that a handler causes wait for a later delivery.
// - A destroyed banner view or interstitial raises nothing more. A rewarded ad has no destroy:
//   once its last handle is dropped, a load under way still reports, and a showing ad stays on
//   screen until closed, paying when watched.
// The network belongs to the running AdNetworkSystem; ad objects reach it through Current().
class AdNetwork {
 public:
  static constexpr int kDefaultLoadFrames = 30;
  static constexpr std::string_view kNoFillMessage = "No fill: no ad is available right now";
  static constexpr std::string_view kFailMessage =
      "Network error: the ad request could not be completed";
  static constexpr std::string_view kNotReadyMessage = "The ad is not loaded or was already shown";
  static constexpr std::string_view kBusyMessage = "Another full-screen ad is showing";

  explicit AdNetwork(FullScreenOverlay& overlay);
  ~AdNetwork();
  AdNetwork(const AdNetwork&) = delete;
  AdNetwork& operator=(const AdNetwork&) = delete;

  // The network of the running AdNetworkSystem, or null.
  static AdNetwork* Current();

  // ---- the simulation's settings (command line, scripts, tests) ----
  // For the loads asked from now on. `message` replaces the default message of NoFill
  // (kNoFillMessage) or Fail (kFailMessage) when not empty; Fill ignores it.
  void SetFillMode(FillMode mode, std::string message = {});
  FillMode fillMode() const { return fill_.mode; }
  // The message a load asked now fails with; empty under Fill.
  std::string failureMessage() const;
  void SetLoadFrames(int frames);  // clamped to at least 1
  int loadFrames() const { return loadFrames_; }
  // What a watched rewarded ad pays; {"credits", 10} until the app sets its own.
  void SetReward(Reward reward) { reward_ = std::move(reward); }
  const Reward& reward() const { return reward_; }

  // ---- SDK-wide operations ----
  // An option for builds on devices that pause the game in the background; kept, no effect here.
  void SetPauseAppOnBackground(bool pause) { pauseOnBackground_ = pause; }
  bool pausesAppOnBackground() const { return pauseOnBackground_; }
  // Readies the SDK for the application; loads work before it too. No result is reported.
  void Initialize(std::string appId);
  bool initialized() const { return initialized_; }
  const std::string& appId() const { return appId_; }

  // ---- what the player does ----
  // A tap on a banner on screen: opening, leaving the application, then closed (the player
  // comes back). False when the banner is not on screen.
  bool TapBanner(const BannerView& banner);
  // A tap on the interstitial on screen: leaving the application; the ad stays on screen until
  // closed. False unless this network's interstitial shows.
  bool TapFullScreenAd();

  // ---- inspection ----
  const std::vector<LoadRecord>& loads() const { return loads_; }
  size_t CountLoads(AdKind kind) const;
  std::vector<BannerOnScreen> bannersOnScreen() const;
  FullScreenOverlay& overlay() { return overlay_; }
  size_t pendingEvents() const { return pending_.size(); }

  // Delivers the events due by `frame`, in the order they became due. AdNetworkSystem calls it
  // once a frame.
  void Deliver(int64_t frame);

 private:
  friend class BannerView;
  friend class InterstitialAd;
  friend class RewardedAd;
  struct Pending {
    int64_t due;
    uint64_t sequence;
    std::function<void()> fire;
  };
  // Records a load; returns its due frame and sets `failure` to the answer's message (empty for
  // an ad).
  int64_t BeginLoad(AdKind kind, const std::string& adUnitId, const AdRequest& request,
                    std::string& failure);
  void Post(int64_t due, std::function<void()> fire);
  void PostNow(std::function<void()> fire);  // at the next delivery
  void Track(const std::shared_ptr<BannerView>& banner);
  void ShowingInterstitial(std::weak_ptr<InterstitialAd> ad) { interstitial_ = std::move(ad); }
  static uint64_t NextAdNumber();

  FullScreenOverlay& overlay_;
  FillSetting fill_;  // how loads are answered from now on
  int loadFrames_ = kDefaultLoadFrames;
  Reward reward_{"credits", 10};
  bool pauseOnBackground_ = false;
  bool initialized_ = false;
  std::string appId_;
  std::vector<LoadRecord> loads_;                   // every load asked, in order
  std::vector<Pending> pending_;                    // events not yet delivered
  std::vector<std::weak_ptr<BannerView>> banners_;  // every banner view made, for the screen
  std::weak_ptr<InterstitialAd> interstitial_;      // the last interstitial put on screen
  uint64_t nextSequence_ = 1;
  int64_t lastDelivered_ = std::numeric_limits<int64_t>::min();
};

namespace ads_internal {
int64_t CurrentFrame();  // the running engine's frame, 0 without one
// Logs that an ad was asked for with no AdNetworkSystem running ("the load", "the show"); every
// time, so that a run's log does not depend on what ran before it in the process.
void ReportNoNetwork(std::string_view operation, const std::string& adUnitId);
}  // namespace ads_internal

}  // namespace busline
