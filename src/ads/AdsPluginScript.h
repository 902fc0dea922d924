#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/ads_sdk/AdTypes.h"
#include "platform/ads_sdk/BannerView.h"
#include "platform/ads_sdk/InterstitialAd.h"
#include "platform/ads_sdk/RewardedAd.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace busline {

template <class T>
class TypeInfo;

// The game's one ad manager: lives for the whole run on its own scene object, and every screen
// asks it for ads through Instance() at the moment it needs one. It drives the primary network
// (banners, medium rectangles, interstitials, rewarded ads), logs every event the network
// reports, loads the next full-screen ad when one closes, and raises onRewardedAdComplete when
// the player has earned a rewarded ad's reward. It owns every ad object it makes; a new request
// of a kind replaces the object of that kind.
//
// Lifecycle:
// - Awake: the first manager becomes Instance() and its object survives every scene load; a
//   later one (Instance() already set) removes its own object and does nothing more, now or in
//   any later hook.
// - Start (once, before its first frame): InitializeMobileAds.
// - OnEnable / OnDisable: where the secondary network's handlers will (un)subscribe; empty
//   until that network is built.
// - OnDestroy: Instance() is cleared when it was this manager.
// Events of the network arrive in AdNetworkSystem::ProcessInput, on the main thread.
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
  // The secondary network's interstitial: not built yet, they do nothing.
  void RequestKestrel();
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

  static void Describe(TypeInfo<AdsPluginScript>& t);

 private:
  AdRequest CreateAdRequest() const;  // a fresh request with the test device
  void SetupDelegates();              // the secondary network's handlers subscribe here
  void DeactivateDelegates();         // and unsubscribe here
  // A network handler that calls `handler` while this manager lives.
  template <class... A>
  std::function<void(A...)> Bind(void (AdsPluginScript::*handler)(A...));
};

}  // namespace busline
