#include "app/AdOverlayView.h"

#include <cmath>
#include <string>

#include "platform/ads_sdk/AdNetworkSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/core/Time.h"
#include "platform/core/TypeInfo.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"

namespace busline {

namespace {

constexpr const char* kPrefab = "prefabs/AdOverlay.json";

void SetLabel(GameObject* root, const char* path, const std::string& text) {
  GameObject* o = root ? root->FindChild(path) : nullptr;
  if (Text* t = o ? o->GetComponent<Text>() : nullptr) t->text = text;
}

}  // namespace

bool AdOverlayView::Attach(Engine& engine) {
  root_ = engine.Instantiate(PrefabRef{kPrefab});
  if (!root_) return false;
  engine.DontDestroyOnLoad(root_);
  if (GameObject* panel = root_->FindChild("Panel")) panel->SetActive(false);
  return true;
}

void AdOverlayView::ProcessInput() {
  FullScreenOverlay& overlay = ads_.overlay();
  const bool showing = overlay.fullScreenShowing();
  GameObject* panel = root_ ? root_->FindChild("Panel") : nullptr;
  if (showing != showing_ && panel) panel->SetActive(showing);
  if (showing && !showing_) shownFor_ = 0;
  showing_ = showing;
  if (!showing) return;
  shownFor_ += Time::unscaledDeltaTime();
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

void AdOverlayView::ShowCountdown() {
  const FullScreenKind kind = ads_.overlay().kind();
  SetLabel(root_, "Panel/Title",
           kind == FullScreenKind::Rewarded ? "Rewarded video" : "Advertisement");
  std::string line;
  if (kind == FullScreenKind::Rewarded) {
    const int left = static_cast<int>(std::ceil(kRewardSeconds - shownFor_));
    line = "Your reward in " + std::to_string(left) + " s  (closing now gives none)";
  }
  SetLabel(root_, "Panel/Countdown", line);
}

}  // namespace busline
