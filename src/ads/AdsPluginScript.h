#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ads_sdk/AdTypes.h"
#include "platform/ads_sdk/BannerView.h"
#include "platform/ads_sdk/InterstitialAd.h"
#include "platform/ads_sdk/RewardedAd.h"
#include "platform/ads_sdk/SecondaryAdTypes.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace busline {

template <class T>
class TypeInfo;

// The game's one ad manager: lives for the whole run on its own scene object, and every screen
// asks it for ads through Instance() at the moment it needs one. It drives the primary network
// (banners, medium rectangles, interstitials, rewarded ads) and the secondary network (an
// interstitial at the location "Default"), logs every event the networks report, loads the next
// full-screen ad when one closes, and raises onRewardedAdComplete when the player has earned a
// primary rewarded ad's reward (a secondary rewarded video pays nothing). It owns every ad object
// it makes; a new request of a kind replaces the object of that kind.
//
// Lifecycle:
// - Awake: the first manager becomes Instance() and its object survives every scene load; a
//   later one (Instance() already set) removes its own object and does nothing more, now or in
//   any later hook.
// - Start (once, before its first frame): InitializeMobileAds.
// - OnEnable / OnDisable: SetupDelegates / DeactivateDelegates, the secondary network's handlers
//   (un)subscribed; a manager that is not Instance() never subscribes.
// - OnDestroy: Instance() is cleared when it was this manager.
// Events of both networks arrive in AdNetworkSystem::ProcessInput, on the main thread.
class AdsPluginScript : public Behaviour {
 private:
  static inline AdsPluginScript* instance = nullptr;  // the one manager, or null; see Instance()

 public:
  Event onRewardedAdComplete;              // raised, without arguments, when a reward is earned
  std::shared_ptr<BannerView> bannerView;  // the current banner view, or null
  std::shared_ptr<InterstitialAd> interstitial;       // the current interstitial, or null
  std::shared_ptr<RewardedAd> rewardedAd;             // the current rewarded ad, or null
  std::shared_ptr<BannerView> rectangleAdBannerView;  // the current medium rectangle, or null
  bool showInterstitial = true;   // the secondary network's may-display answer; never changed
  bool showRewardedVideo = true;  // the same for its rewarded videos; never changed

  static AdsPluginScript* Instance() { return instance; }
  static void SetInstance(AdsPluginScript* manager) { instance = manager; }

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Switches the network's pause-on-background option on, initialises it with
  // MedaitionSetting::heronApId, then CreateAndLoadRewardedAd.
  void InitializeMobileAds();
  // Destroys the banner view, makes a standard banner at `position`, logs
  // "**************Baner Loaded*************" and loads it. It shows itself once loaded.
  void RequestBanner(AdPosition position);
  void ShowBanner();  // the current banner view on screen again (nothing without one)
  void HideBanner();  // off screen, kept for ShowBanner
  // As RequestBanner for the medium rectangle, with its own handlers and no log line.
  void RequestRectangle(AdPosition position);
  void ShowRectangleAd();  // the current medium rectangle on screen (nothing without one)
  void HideRectangleAd();  // destroys it: nothing shows until the next RequestRectangle
  // Destroys the interstitial, makes a new one and loads it.
  void RequestInterstitial();
  // Shows the interstitial when it has loaded; otherwise logs "Interstitial is not ready yet"
  // and does nothing else (no new request).
  void ShowInterstitial();
  bool isinterstitailaAvailable();  // the current interstitial has loaded
  void DestroyInterstitial();       // none to show until the next RequestInterstitial
  // Makes a new rewarded ad (the previous one is dropped, not destroyed) and loads it.
  void CreateAndLoadRewardedAd();
  // Shows the rewarded ad when it has loaded; otherwise shows the long toast "Sorry! no Video is
  // available Right Now Try again Later", CreateAndLoadRewardedAd, logs
  // "Rewarded ad is not ready yet".
  void ShowRewardedAd();
  // The secondary network's interstitial at "Default". Once the network has started: asks it to
  // cache one, nothing else. Before: switches its automatic caching on, sets its data-use
  // consent to behavioural use allowed and logs "Is Initialized: " + True/False (whether it has
  // started by then); nothing is cached on that path.
  void RequestKestrel();
  // Asks the network to show its interstitial at "Default", without asking first whether one is
  // cached.
  void ShowKestrel();

  // RequestBanner / RequestRectangle by position name (kAdPositionNames: "TopRight"), for scene
  // bindings and scripts; an unknown name is logged and requests nothing.
  void RequestBannerNamed(const std::string& position);
  void RequestRectangleNamed(const std::string& position);

  // The primary network's events: each writes one log line (see the .cpp for the texts).
  void HandleAdLoaded();
  void HandleAdFailedToLoad(const std::string& message);
  void HandleAdOpened();
  void HandleAdClosed();
  void HandleAdLeftApplication();
  void HandleInterstitialLoaded();
  void HandleInterstitialFailedToLoad(const std::string& message);
  void HandleInterstitialOpened();
  void HandleInterstitialClosed();  // RequestInterstitial first, then the log line
  void HandleInterstitialLeftApplication();
  void HandleRewardedAdLoaded();
  void HandleRewardedAdFailedToLoad(const std::string& message);
  void HandleRewardedAdOpening();
  void HandleRewardedAdFailedToShow(const std::string& message);  // reloads, then logs
  void HandleRewardedAdClosed();                                  // reloads, then logs
  // Logs "HandleRewardedAdRewarded event received for <amount> <type>" (the amount in plain
  // decimal: 10, 2.5), then raises onRewardedAdComplete.
  void HandleUserEarnedReward(const Reward& reward);
  void HandleRectangleAdLoaded();
  void HandleRectangleAdFailedToLoad(const std::string& message);
  void HandleRectangleAdOpened();
  void HandleRectangleAdClosed();
  void HandleRectangleAdLeftApplication();

  // The secondary network's events, in the order they are subscribed. Each logs one line (see
  // the .cpp; a location by its name, a bool as True/False), except didPauseClickForConfirmation,
  // which does nothing. didFailToLoadInterstitial and didCloseInterstitial call RequestKestrel
  // before their line; the two questions answer showInterstitial / showRewardedVideo.
  void didInitialize(bool status);
  void didFailToLoadInterstitial(const std::string& location, const std::string& error);
  void didDismissInterstitial(const std::string& location);
  void didCloseInterstitial(const std::string& location);
  void didClickInterstitial(const std::string& location);
  void didCacheInterstitial(const std::string& location);
  bool shouldDisplayInterstitial(const std::string& location);
  void didDisplayInterstitial(const std::string& location);
  void didFailToRecordClick(const std::string& location, const std::string& error);
  void didFailToLoadRewardedVideo(const std::string& location, const std::string& error);
  void didDismissRewardedVideo(const std::string& location);
  void didCloseRewardedVideo(const std::string& location);
  void didClickRewardedVideo(const std::string& location);
  void didCacheRewardedVideo(const std::string& location);
  bool shouldDisplayRewardedVideo(const std::string& location);
  void didCompleteRewardedVideo(const std::string& location, int reward);  // pays nothing
  void didDisplayRewardedVideo(const std::string& location);
  void didPauseClickForConfirmation();
  void willDisplayVideo(const std::string& location);

  static void Describe(TypeInfo<AdsPluginScript>& t);

 private:
  AdRequest CreateAdRequest() const;  // a fresh request with the test device
  // Subscribes one handler to each of the secondary network's nineteen events, in the order of
  // the handlers above; DeactivateDelegates unsubscribes them in the same order.
  void SetupDelegates();
  void DeactivateDelegates();
  static void AddLog(const std::string& text);  // to the engine's log, nothing else
  // A network handler that calls `handler` while this manager lives (answering R() after).
  template <class R, class... A>
  std::function<R(A...)> Bind(R (AdsPluginScript::*handler)(A...));

  std::vector<SubscriptionHandle> kestrelSubscriptions;  // in the order subscribed
};

}  // namespace busline
