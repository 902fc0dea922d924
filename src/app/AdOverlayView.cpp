/*
 * Mirrors the state of the simulated ad networks onto one prefab. ProcessInput polls the
 * full-screen overlay, switches the panel when that state changes, places the banner, and then
 * closes the ad, marks it watched or refreshes the countdown. The ad state itself stays with the
 * networks; the view keeps just the prefab root, the last seen flag and the time the ad has been
 * up.
 */
#include "app/AdOverlayView.h"

#include <cmath>
#include <string>
#include <vector>

#include "platform/ads_sdk/AdNetwork.h"
#include "platform/ads_sdk/AdNetworkSystem.h"
#include "platform/ads_sdk/AdTypes.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/core/Time.h"
#include "platform/core/TypeInfo.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"

namespace busline {

namespace {

constexpr const char* kPrefab = "prefabs/AdOverlay.json";

// Does nothing when the root, the child or its Text is missing, so callers need no checks of their
// own.
void SetLabel(GameObject* root, const char* path, const std::string& text) {
  GameObject* o = root ? root->FindChild(path) : nullptr;
  if (Text* t = o ? o->GetComponent<Text>() : nullptr) t->text = text;
}

// Where a banner position sits on the screen, as anchor and pivot fractions (y up).
Vector2 AnchorOf(AdPosition position) {
  switch (position) {
    case AdPosition::Top:
      return {0.5f, 1};
    case AdPosition::Bottom:
      return {0.5f, 0};
    case AdPosition::TopLeft:
      return {0, 1};
    case AdPosition::TopRight:
      return {1, 1};
    case AdPosition::BottomLeft:
      return {0, 0};
    case AdPosition::BottomRight:
      return {1, 0};
    case AdPosition::Center:
      return {0.5f, 0.5f};
  }
  // A value without a case of its own falls back to the centre.
  return {0.5f, 0.5f};
}

}  // namespace

bool AdOverlayView::Attach(Engine& engine) {
  root_ = engine.Instantiate(PrefabRef{kPrefab});
  if (!root_) return false;
  engine.DontDestroyOnLoad(root_);
  // The panel must start hidden because showing_ starts false and ProcessInput switches it on a
  // change alone; left active, it would stay up until the first ad had ended.
  if (GameObject* panel = root_->FindChild("Panel")) panel->SetActive(false);
  if (GameObject* banner = root_->FindChild("Banner")) banner->SetActive(false);
  return true;
}

void AdOverlayView::ProcessInput() {
  FullScreenOverlay& overlay = ads_.overlay();
  const bool showing = overlay.fullScreenShowing();
  GameObject* panel = root_ ? root_->FindChild("Panel") : nullptr;
  if (showing != showing_ && panel) panel->SetActive(showing);
  if (showing && !showing_) shownFor_ = 0;
  // Updated after both tests above, which need the flag of the previous call to see a change.
  showing_ = showing;
  // Comes before the early return, since a banner is also on screen while no full-screen ad is.
  ShowBanner();
  if (!showing) return;
  shownFor_ += Time::unscaledDeltaTime();
  // Tested before the time limit, so a tap in the very frame the countdown runs out still counts
  // as closing.
  if (CloseTapped()) {
    overlay.Close();
  } else if (overlay.kind() == FullScreenKind::Rewarded && shownFor_ >= kRewardSeconds) {
    overlay.Watch();
  } else {
    ShowCountdown();
  }
}

// The blocker keeps every touch from the UI while the ad shows, so the panel's own close control
// is hit-tested here, on the raw pointers.
bool AdOverlayView::CloseTapped() const {
  GameObject* close = root_ ? root_->FindChild("Panel/Close") : nullptr;
  const auto rect = close ? ui_.ScreenRectOf(*close) : std::nullopt;
  if (!rect) return false;
  for (const PointerState& p : Engine::Get().input().pointers()) {
    if (p.down && p.position.x >= rect->x && p.position.x <= rect->x + rect->width &&
        p.position.y >= rect->y && p.position.y <= rect->y + rect->height) {
      return true;
    }
  }
  return false;
}

// The first banner on screen, at its position and size (reference pixels); the networks place
// one at a time in this game.
void AdOverlayView::ShowBanner() {
  GameObject* banner = root_ ? root_->FindChild("Banner") : nullptr;
  RectTransform* rt = banner ? banner->GetComponent<RectTransform>() : nullptr;
  if (!rt) return;
  const std::vector<BannerOnScreen> banners = ads_.primary().bannersOnScreen();
  banner->SetActive(!banners.empty());
  if (banners.empty()) return;
  const Vector2 at = AnchorOf(banners.front().position);
  // Sharing one fraction puts the banner's own corner or edge on the matching one of its parent:
  // TopRight gives {1, 1}, so the two top right corners meet.
  rt->anchorMin = rt->anchorMax = rt->pivot = at;
  const AdPixels px = PixelsOf(banners.front().size);
  rt->sizeDelta = {static_cast<float>(px.width), static_cast<float>(px.height)};
}

void AdOverlayView::ShowCountdown() {
  const FullScreenKind kind = ads_.overlay().kind();
  SetLabel(root_, "Panel/Title",
           kind == FullScreenKind::Rewarded ? "Rewarded video" : "Advertisement");
  std::string line;
  if (kind == FullScreenKind::Rewarded) {
    // Rounding up keeps the count from showing 0: at 4.2 seconds the 0.8 left reads as 1, and at 5
    // ProcessInput takes the Watch branch instead of coming here.
    const int left = static_cast<int>(std::ceil(kRewardSeconds - shownFor_));
    line = "Your reward in " + std::to_string(left) + " s  (closing now gives none)";
  }
  // For other kinds the line is empty, which clears a countdown left by an earlier rewarded ad.
  SetLabel(root_, "Panel/Countdown", line);
}

}  // namespace busline
