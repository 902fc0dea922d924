#pragma once

#include "platform/ads_sdk/AdNetwork.h"
#include "platform/ads_sdk/FullScreenOverlay.h"
#include "platform/ads_sdk/SecondaryAdNetwork.h"
#include "platform/core/EngineSystem.h"

namespace busline {

// The ad platform of a run: the full-screen overlay and the simulated primary and secondary
// networks. It delivers the networks' events once a frame in ProcessInput, after the fixed steps
// and before Update, on the main thread: the primary's first, then the secondary's. One runs at
// a time: it is the current one from its Engine::AddSystem to its RemoveSystem (PlatformSystems
// adds it). The fill settings of each network are its own: primary().SetFillMode and
// secondary().SetFillMode.
class AdNetworkSystem : public EngineSystem {
 public:
  AdNetworkSystem() = default;
  // Aborts while it is still the current one: ads freed with its members must not find it.
  ~AdNetworkSystem() override;
  AdNetworkSystem(const AdNetworkSystem&) = delete;
  AdNetworkSystem& operator=(const AdNetworkSystem&) = delete;

  // The running one, or null.
  static AdNetworkSystem* Current();

  FullScreenOverlay& overlay() { return overlay_; }
  AdNetwork& primary() { return primary_; }
  SecondaryAdNetwork& secondary() { return secondary_; }

  // Becomes the current one and forgets earlier toasts and dialogs (a new run); aborts when
  // another one is current.
  void OnAdded() override;
  void OnRemoved() override;
  void ProcessInput() override;

 private:
  FullScreenOverlay overlay_;  // shared by the networks
  AdNetwork primary_{overlay_};
  SecondaryAdNetwork secondary_{overlay_};
};

}  // namespace busline
