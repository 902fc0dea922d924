#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/ads_sdk/AdTypes.h"

namespace busline {

class AdNetwork;

// One full-screen ad of the primary network: load, show once, then it is spent. Made with
// Create; the network keeps only weak handles. Events come on the main thread (see AdNetwork);
// a destroyed ad raises none, and destroying it while on screen takes it off the screen.
class InterstitialAd : public std::enable_shared_from_this<InterstitialAd> {
 public:
  static std::shared_ptr<InterstitialAd> Create(std::string adUnitId);
  ~InterstitialAd();  // as Destroy
  InterstitialAd(const InterstitialAd&) = delete;
  InterstitialAd& operator=(const InterstitialAd&) = delete;

  std::function<void()> onAdLoaded;                                  // ready to show
  std::function<void(const std::string& message)> onAdFailedToLoad;  // no ad, with the reason
  std::function<void()> onAdOpening;                                 // on screen
  std::function<void()> onAdClosed;                                  // the player closed it
  std::function<void()> onAdLeavingApplication;                      // a tap on it leaves the game

  // Asks for an ad; the answer comes AdNetwork::loadFrames() frames later. Ignored while a load
  // is under way, while on screen and after Destroy.
  void LoadAd(const AdRequest& request);
  bool isLoaded() const { return state_ == State::Loaded; }
  // Puts the loaded ad on screen (onAdOpening follows) until the player closes it (onAdClosed).
  // Nothing happens when it is not loaded or another full-screen ad shows.
  void Show();
  // Gone for good: no later load, show or event.
  void Destroy();

  bool showing() const { return state_ == State::Showing; }
  bool destroyed() const { return state_ == State::Destroyed; }
  const std::string& adUnitId() const { return adUnitId_; }
  uint64_t number() const { return number_; }

 private:
  enum class State { Idle, Loading, Loaded, Showing, Destroyed };
  explicit InterstitialAd(std::string adUnitId);
  // Posts one of the ad's events for the next delivery; a destroyed ad raises nothing.
  static void PostEvent(AdNetwork& network, std::weak_ptr<InterstitialAd> weak,
                        std::function<void()> InterstitialAd::*event);

  std::string adUnitId_;
  uint64_t number_;
  State state_ = State::Idle;  // Idle also after a failed load or a close
};

}  // namespace busline
