#pragma once

#include "platform/core/EngineSystem.h"

namespace busline {

class AdNetworkSystem;
class Engine;
class GameObject;
class UISystem;

// What a player sees of the ads in the window: the banner on screen, and a full-screen ad: the
// simulated networks only keep its state, so this shows prefabs/AdOverlay.json's panel over
// everything while one is up. A tap on its "Close" ends the ad unwatched; a rewarded video counts
// down `kRewardSeconds` on screen and is then watched to its end (the reward). Headless runs and
// scripts use `ads close` / `ads watch` instead and never add this system, so their frames stay the
// same in both runners.
//
// Lifecycle: Attach after the engine has its systems and before the first frame; the panel lives
// in the run-wide scene for the whole run.
class AdOverlayView final : public EngineSystem {
 public:
  static constexpr double kRewardSeconds = 5;  // unscaled seconds a rewarded video plays

  AdOverlayView(UISystem& ui, AdNetworkSystem& ads) : ui_(ui), ads_(ads) {}

  // Places the panel (inactive) in the run-wide scene; false when the prefab does not load.
  bool Attach(Engine& engine);
  void ProcessInput() override;

 private:
  bool CloseTapped() const;
  void ShowBanner();
  void ShowCountdown();

  UISystem& ui_;
  AdNetworkSystem& ads_;
  GameObject* root_ = nullptr;  // the run-wide panel root; it lives as long as the run
  bool showing_ = false;
  double shownFor_ = 0;  // unscaled seconds the current ad has been up
};

}  // namespace busline
