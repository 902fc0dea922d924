// The window's view of a full-screen ad: shown while one is up, a rewarded video counted down and
// watched to its end, the close control ending an ad unwatched.
#include <gtest/gtest.h>

#include <optional>

#include "app/AdOverlayView.h"
#include "app/App.h"
#include "platform/ads_sdk/AdNetworkSystem.h"
#include "platform/ads_sdk/BannerView.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/runtime/PlatformSystems.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"

namespace busline::test {
namespace {

class OverlayWorld {
 public:
  OverlayWorld() {
    engine_.log().SetEcho(false);
    RegisterAllTypes(engine_.registry());
    systems_.AddTo(engine_, &view_);
    attached_ = view_.Attach(engine_);
  }
  OverlayWorld(const OverlayWorld&) = delete;
  OverlayWorld& operator=(const OverlayWorld&) = delete;

  void Frames(int n) {
    for (int i = 0; i < n; ++i)
      engine_.RunFrame(1.0 / 60.0);
  }
  // Opens an ad of `kind` as a network would; `result` becomes whether it was watched.
  void Show(FullScreenKind kind) {
    ASSERT_TRUE(ads_.overlay().Open(kind, 7, [this](bool watched) { result = watched; }));
  }
  GameObject* Find(const char* path) { return FindObject("AdOverlay")->FindChild(path); }
  void TapClose() {
    const Rect r = *ui_.ScreenRectOf(*Find("Panel/Close"));
    engine_.input().SetPointer({0, {r.x + r.width / 2, r.y + r.height / 2}, true, true, false});
    Frames(1);
    engine_.input().ReleasePointer(0);
    Frames(1);
  }
  bool attached() const { return attached_; }
  bool showing() { return ads_.overlay().fullScreenShowing(); }

  std::optional<bool> result;

 private:
  // Declared before the engine, so that they outlive it.
  PlatformSystems systems_;
  UISystem& ui_ = systems_.ui();
  AdNetworkSystem& ads_ = systems_.ads();
  AdOverlayView view_{ui_, ads_};
  Engine engine_{BUSLINE_ASSETS_DIR};
  bool attached_ = false;
};

TEST(AdOverlayViewTest, ARewardedVideoCountsDownOnScreenAndIsWatchedToItsEnd) {
  OverlayWorld w;
  ASSERT_TRUE(w.attached());
  w.Frames(1);
  EXPECT_FALSE(w.Find("Panel")->activeInHierarchy());
  w.Show(FullScreenKind::Rewarded);
  w.Frames(60);
  EXPECT_TRUE(w.Find("Panel")->activeInHierarchy());
  EXPECT_EQ(w.Find("Panel/Title")->GetComponent<Text>()->text, "Rewarded video");
  EXPECT_EQ(w.Find("Panel/Countdown")->GetComponent<Text>()->text.rfind("Your reward in 4 s", 0),
            0u);
  w.Frames(4 * 60 - 2);
  EXPECT_TRUE(w.showing()) << "still under five seconds";
  w.Frames(3);
  EXPECT_FALSE(w.showing());
  EXPECT_EQ(w.result, std::optional<bool>(true));
  w.Frames(1);
  EXPECT_FALSE(w.Find("Panel")->activeInHierarchy());
}

TEST(AdOverlayViewTest, CloseEndsAnAdUnwatched) {
  for (FullScreenKind kind : {FullScreenKind::Interstitial, FullScreenKind::Rewarded}) {
    SCOPED_TRACE(static_cast<int>(kind));
    OverlayWorld w;
    ASSERT_TRUE(w.attached());
    w.Show(kind);
    w.Frames(2);
    EXPECT_EQ(w.Find("Panel/Title")->GetComponent<Text>()->text,
              kind == FullScreenKind::Rewarded ? "Rewarded video" : "Advertisement");
    w.TapClose();
    EXPECT_FALSE(w.showing());
    EXPECT_EQ(w.result, std::optional<bool>(false));
  }
}

// A banner the network has on screen shows at its position and size; hidden, it goes.
TEST(AdOverlayViewTest, ABannerOnScreenIsShownAtItsPosition) {
  OverlayWorld w;
  ASSERT_TRUE(w.attached());
  auto banner = BannerView::Create("unit", AdSize::Banner, AdPosition::BottomLeft);
  banner->LoadAd(AdRequest::Builder().Build());
  w.Frames(40);
  GameObject* shown = w.Find("Banner");
  ASSERT_TRUE(shown->activeInHierarchy());
  const RectTransform& rt = *shown->GetComponent<RectTransform>();
  EXPECT_EQ(rt.anchorMin, (Vector2{0, 0}));
  EXPECT_EQ(rt.sizeDelta, (Vector2{320, 50}));
  banner->Hide();
  w.Frames(1);
  EXPECT_FALSE(shown->activeInHierarchy());
}

}  // namespace
}  // namespace busline::test
