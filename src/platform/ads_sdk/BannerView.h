#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/ads_sdk/AdTypes.h"

namespace busline {

// A banner view of the primary network (standard banner or medium rectangle) at one of the
// fixed screen positions. Made with Create; the network keeps only weak handles, so the view
// lives as long as its owner holds it. Events come on the main thread (see AdNetwork); a
// destroyed view raises none.
class BannerView : public std::enable_shared_from_this<BannerView> {
 public:
  // A view that is not yet loaded and not on screen.
  static std::shared_ptr<BannerView> Create(std::string adUnitId, AdSize size, AdPosition position);
  ~BannerView();  // as Destroy
  BannerView(const BannerView&) = delete;
  BannerView& operator=(const BannerView&) = delete;

  std::function<void()> onAdLoaded;                                  // the load brought an ad
  std::function<void(const std::string& message)> onAdFailedToLoad;  // no ad, with the reason
  std::function<void()> onAdOpening;                                 // a tap opened the ad's page
  std::function<void()> onAdClosed;                                  // the player came back from it
  std::function<void()> onAdLeavingApplication;                      // the tap leaves the game

  // Asks for an ad; the answer comes AdNetwork::loadFrames() frames later as onAdLoaded (the
  // view then shows itself at its position unless hidden) or onAdFailedToLoad. Ignored while a
  // load is under way and after Destroy.
  void LoadAd(const AdRequest& request);
  // On screen again once loaded (a view shows itself by default); Hide keeps it for a later Show.
  void Show();
  void Hide();
  // Off screen for good: no later load, show or event.
  void Destroy();

  bool isLoaded() const { return loaded_ && !destroyed_; }
  bool visible() const { return isLoaded() && !hidden_; }  // on screen
  bool destroyed() const { return destroyed_; }
  const std::string& adUnitId() const { return adUnitId_; }
  AdSize size() const { return size_; }
  AdPosition position() const { return position_; }
  uint64_t number() const { return number_; }  // the network's number for this view

 private:
  BannerView(std::string adUnitId, AdSize size, AdPosition position);
  void Answer(const std::string& failure);

  std::string adUnitId_;
  AdSize size_;
  AdPosition position_;
  uint64_t number_;
  bool loading_ = false;    // a load is under way
  bool loaded_ = false;     // an ad arrived
  bool hidden_ = false;     // Hide was called after the last Show
  bool destroyed_ = false;  // Destroy was called
};

}  // namespace busline
