/*
 * Runs the ad manager script inside a simulated world and checks what it leaves behind: log lines,
 * the network's load records, the overlay's state and toasts. Launch starts one manager, whose
 * first frame asks for a rewarded ad, and AwaitLoads steps the frames in which pending loads
 * answer. Ad events also arrive in a later frame, so the tests step the world between showing or
 * closing an ad and checking its lines. Order is checked through the log: a test notes the log's
 * length, acts, and compares what was written from there on.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <memory>
#include <regex>
#include <sstream>
#include <string>

#include "TestWorld.h"
#include "ads/AdsPluginScript.h"
#include "ads/AdsTypes.h"
#include "ads/MedaitionSetting.h"
#include "platform/ads_sdk/AdNetworkSystem.h"
#include "platform/ads_sdk/Toast.h"
#include "platform/core/TypeInfo.h"

namespace busline::test {
namespace {

constexpr int kLoadFrames = AdNetwork::kDefaultLoadFrames;
const std::string kNoVideoToast = "Sorry! no Video is available Right Now Try again Later";
// Logged when a banner is requested, not when it has loaded: the failing-load test finds it too,
// ahead of the answers.
const std::string kBanerLine = "**************Baner Loaded*************";
// The secondary network starts itself on frame 10 and the manager logs it.
const std::string kSecondaryStarted = "didInitialize: True";

// Gives a bare JSON object so that callers can join several with commas inside an "objects" array.
// The id goes in unescaped, so it must not hold quotes or backslashes.
std::string ManagerObject(const std::string& id) {
  return R"({"id": ")" + id + R"(", "name": ")" + id +
         R"(", "components": [{"type": "AdsPluginScript"}]})";
}

class AdsManagerTest : public ::testing::Test {
 protected:
  // Loads scene "S" with one manager and runs its first frame (Start: InitializeMobileAds).
  AdsPluginScript& Launch() {
    world.WriteScene("S", "{\"objects\": [" + ManagerObject("ads") + "]}");
    // EXPECT and not ASSERT: a failing ASSERT returns without a value, which a function returning
    // a reference cannot do.
    EXPECT_TRUE(world.Load("S")) << world.lastError();
    world.Step(1);
    EXPECT_NE(AdsPluginScript::Instance(), nullptr);
    return *AdsPluginScript::Instance();
  }
  // Runs frames until the loads asked now have answered.
  void AwaitLoads() { world.Step(kLoadFrames); }
  AdNetwork& network() { return ads.primary(); }
  FullScreenOverlay& overlay() { return ads.overlay(); }
  // The index of the first log line equal to `line` from `from` on; -1 when there is none.
  int LineIndex(const std::string& line, size_t from = 0) const {
    // A `from` at or past the end of the log skips the loop and gives -1.
    for (size_t i = from; i < world.log().size(); ++i) {
      if (world.log()[i] == line) return static_cast<int>(i);
    }
    return -1;
  }

  // Must stay declared before `ads`, whose initialiser reads from it; members are built in
  // declaration order.
  TestWorld world{RegisterAdsTypes};
  AdNetworkSystem& ads = world.systems().ads();
};

TEST_F(AdsManagerTest, StartUpInitialisesTheNetworkAndLoadsOnlyTheFirstRewardedAd) {
  AdsPluginScript& manager = Launch();
  EXPECT_TRUE(network().pausesAppOnBackground());
  EXPECT_TRUE(network().initialized());
  EXPECT_EQ(network().appId(), MedaitionSetting::heronApId);
  // Stops the test here on a wrong count, because the next line indexes the first record.
  ASSERT_EQ(network().loads().size(), 1u) << "no banner or interstitial at start-up";
  const LoadRecord& load = network().loads()[0];
  EXPECT_EQ(load.kind, AdKind::Rewarded);
  EXPECT_EQ(load.adUnitId, MedaitionSetting::heronRewardedAdId);
  EXPECT_EQ(load.testDevices, std::vector<std::string>{MedaitionSetting::testAdDeviceId});
  AwaitLoads();
  // Compares the log from its start: the secondary network's line from frame 10 comes before the
  // rewarded load's answer, and nothing else is written.
  EXPECT_EQ(world.LogFrom(), kSecondaryStarted + "\nHandleRewardedAdLoaded event received");
  EXPECT_TRUE(manager.rewardedAd->isLoaded());
  // The manager's object has left scene "S" for the run-wide one, so loading another scene does
  // not take it away.
  EXPECT_EQ(manager.gameObject().scene(), &world.engine().runWideScene());
}

// A plain TEST without the fixture, since each case builds a world of its own.
TEST(AdsManagerSingleInstance, ASecondManagerRemovesItsOwnObjectAndDoesNothingMore) {
  const std::string first = ManagerObject("first");
  const std::string second = ManagerObject("second");
  const struct {
    const char* why;
    std::string scene;  // objects of the first scene
    std::string later;  // objects of a scene loaded afterwards, or empty
  } cases[] = {
      {"two managers in the first scene", first + ", " + second, ""},
      {"a manager placed again in a later scene", first, second},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    TestWorld world(RegisterAdsTypes);
    AdNetworkSystem& ads = world.systems().ads();
    world.WriteScene("S", "{\"objects\": [" + c.scene + "]}");
    ASSERT_TRUE(world.Load("S")) << world.lastError();
    world.Step(1);
    // The second case adds its duplicate only after the first manager has run a frame; the first
    // case has both objects start in the same frame.
    if (!c.later.empty()) {
      world.WriteScene("T", "{\"objects\": [" + c.later + "]}");
      ASSERT_TRUE(world.Load("T")) << world.lastError();
      world.Step(1);
    }
    ASSERT_NE(AdsPluginScript::Instance(), nullptr);
    EXPECT_EQ(&AdsPluginScript::Instance()->gameObject(), world.Find("first"));
    EXPECT_EQ(world.Find("second"), nullptr) << "its object is gone";
    EXPECT_EQ(ads.primary().loads().size(), 1u) << "one start-up: one rewarded load";
    // One or two frames have run, short of the secondary network's frame 10 and of the load's
    // answer, so a line here could only come from removing the duplicate.
    EXPECT_TRUE(world.LogFrom().empty());
  }
}

TEST_F(AdsManagerTest, ShowInterstitialWithoutALoadedOneOnlyLogs) {
  AdsPluginScript& manager = Launch();
  // The order matters: once an interstitial has been requested, the "never requested" state cannot
  // be tested on this manager. No frame runs after the request, so its load stays unanswered.
  for (bool requested : {false, true}) {
    SCOPED_TRACE(requested ? "requested, still loading" : "never requested");
    if (requested) manager.RequestInterstitial();
    // Counted after the request above, so that only a load asked by ShowInterstitial would change
    // it.
    const size_t loads = network().loads().size();
    const size_t from = world.log().size();
    manager.ShowInterstitial();
    EXPECT_EQ(world.LogFrom(from), "Interstitial is not ready yet");
    EXPECT_FALSE(overlay().fullScreenShowing());
    EXPECT_EQ(network().loads().size(), loads) << "no new request";
    EXPECT_FALSE(manager.isinterstitailaAvailable());
  }
}

TEST_F(AdsManagerTest, ShowRewardedAdThreeTimesWithNothingLoaded) {
  AdsPluginScript& manager = Launch();  // the start-up load is still under way
  const size_t from = world.log().size();
  // Kept as raw pointers for comparing identity only; they are not dereferenced, since the manager
  // lets go of each ad when it is replaced.
  std::vector<const RewardedAd*> objects{manager.rewardedAd.get()};
  // No frame runs between the presses, so each one meets an ad that is still loading and replaces
  // it with a new one.
  for (int i = 0; i < 3; ++i) {
    manager.ShowRewardedAd();
    objects.push_back(manager.rewardedAd.get());
  }
  const std::string press = "Toast: " + kNoVideoToast + "\nRewarded ad is not ready yet";
  EXPECT_EQ(world.LogFrom(from), press + "\n" + press + "\n" + press);
  ASSERT_EQ(Toast::records().size(), 3u);
  for (const ToastRecord& t : Toast::records()) {
    EXPECT_EQ(t.text, kNoVideoToast);
    EXPECT_TRUE(t.isLong);
  }
  // One load from start-up and one from each of the three presses. The start-up load is record 0,
  // so record i below belongs to press i.
  ASSERT_EQ(network().CountLoads(AdKind::Rewarded), 4u);
  for (size_t i = 1; i <= 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_NE(objects[i], objects[i - 1]) << "each load replaces the rewarded ad";
    // Toast, then the load, then the log line.
    EXPECT_EQ(network().loads()[i].logLine, from + 2 * i - 1);
  }
  EXPECT_FALSE(overlay().fullScreenShowing());
  // The replaced ads were dropped, not destroyed: their loads still report.
  const size_t answered = world.log().size();
  // Enough frames for all four loads, because the newest was asked just before this step.
  AwaitLoads();
  // Counts the matching lines and does not compare the whole text, because the secondary network's
  // start is logged in this stretch too.
  EXPECT_EQ(std::count(world.log().begin() + answered, world.log().end(),
                       "HandleRewardedAdLoaded event received"),
            4);
  EXPECT_TRUE(manager.rewardedAd->isLoaded());
}

TEST_F(AdsManagerTest, TheRewardIsRaisedOnlyWhenWatchedAndTheNextAdLoadsOnClose) {
  const struct {
    const char* why;
    bool watch;
    const char* log;
    int raised;
  } cases[] = {
      {"watched to the end", true,
       "HandleRewardedAdRewarded event received for 10 coins\nHandleRewardedAdClosed event "
       "received",
       1},
      {"closed early", false, "HandleRewardedAdClosed event received", 0},
  };
  AdsPluginScript& manager = Launch();
  // Both cases share one manager: the first pass waits for the start-up ad, and the second for the
  // ad that closing the first one loaded.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    AwaitLoads();
    int raised = 0;
    std::string lastLineWhenRaised;
    // Notes the newest log line at the moment of the event, which shows whether the reward was
    // logged before listeners were told.
    const Event::Handle listener = manager.onRewardedAdComplete.Add([&] {
      ++raised;
      lastLineWhenRaised = world.log().back();
    });
    manager.ShowRewardedAd();
    EXPECT_EQ(overlay().showingKind(), "rewarded");
    // The overlay is up as soon as the ad is shown, but the opening line needs a frame. Stepping
    // here also keeps that line out of the stretch checked below.
    world.Step(1);
    EXPECT_EQ(world.log().back(), "HandleRewardedAdOpening event received");
    const size_t loads = network().loads().size();
    const size_t from = world.log().size();
    EXPECT_TRUE(c.watch ? overlay().Watch() : overlay().Close());
    world.Step(1);
    EXPECT_EQ(world.LogFrom(from), c.log);
    EXPECT_EQ(raised, c.raised);
    if (c.raised) {
      // The line at `from` is the reward line, the first one written after the ad ended.
      EXPECT_EQ(lastLineWhenRaised, world.log()[from]) << "raised after the log";
    }
    ASSERT_EQ(network().loads().size(), loads + 1) << "the next ad loads on close";
    // Matching the closed line's index means the load was asked just before that line. Watched to
    // the end, this is from + 1, after the reward line; closed early, it is `from`. If the line
    // were missing, -1 would turn into the largest size_t and match no record.
    EXPECT_EQ(network().loads().back().logLine,
              static_cast<size_t>(LineIndex("HandleRewardedAdClosed event received", from)))
        << "loaded before the closed line";
    // The listener captures this pass's locals by reference, so it must go before they do; left in
    // place, it would also be called in the next pass.
    manager.onRewardedAdComplete.Remove(listener);
  }
}

TEST_F(AdsManagerTest, ARewardedAdThatFailsToShowIsReplaced) {
  AdsPluginScript& manager = Launch();
  manager.RequestInterstitial();
  AwaitLoads();
  manager.ShowInterstitial();  // the screen is taken
  manager.ShowRewardedAd();
  // Taken after both show calls, so that the one extra load can only come from the failure
  // reported in the next frame.
  const size_t loads = network().loads().size();
  const size_t from = world.log().size();
  world.Step(1);
  // Events arrive in the order of the show calls: the interstitial opens first, then the rewarded
  // ad is refused because the screen is busy.
  EXPECT_EQ(world.LogFrom(from),
            "HandleInterstitialOpened event received\n"
            "HandleRewardedAdFailedToShow event received with message: " +
                std::string(AdNetwork::kBusyMessage));
  EXPECT_EQ(network().loads().size(), loads + 1);
  EXPECT_EQ(network().loads().back().kind, AdKind::Rewarded);
}

TEST_F(AdsManagerTest, AClosedInterstitialRequestsTheNextBeforeItsLogLine) {
  AdsPluginScript& manager = Launch();
  manager.RequestInterstitial();
  AwaitLoads();
  EXPECT_TRUE(manager.isinterstitailaAvailable());
  // A weak pointer watches the ad without keeping it alive; a shared one would make the expiry
  // check below fail.
  std::weak_ptr<InterstitialAd> shown = manager.interstitial;
  manager.ShowInterstitial();
  EXPECT_EQ(overlay().showingKind(), "interstitial");
  world.Step(1);
  const size_t from = world.log().size();
  overlay().Close();
  world.Step(1);
  EXPECT_EQ(world.LogFrom(from), "HandleInterstitialClosed event received");
  const LoadRecord& next = network().loads().back();
  EXPECT_EQ(next.kind, AdKind::Interstitial);
  // The closed line is written at index `from`, so an equal logLine puts the new request just
  // before it.
  EXPECT_EQ(next.logLine, from);
  EXPECT_TRUE(shown.expired()) << "the closed one is destroyed and dropped";
  // The replacement exists by now but is still loading, and a loading ad does not count as
  // available.
  EXPECT_FALSE(manager.isinterstitailaAvailable());
  AwaitLoads();
  EXPECT_TRUE(manager.isinterstitailaAvailable());
}

TEST_F(AdsManagerTest, DestroyInterstitialLeavesNoneToShow) {
  AdsPluginScript& manager = Launch();
  manager.RequestInterstitial();
  AwaitLoads();
  manager.DestroyInterstitial();
  EXPECT_FALSE(manager.isinterstitailaAvailable());
  const size_t from = world.log().size();
  manager.ShowInterstitial();
  EXPECT_EQ(world.LogFrom(from), "Interstitial is not ready yet");
}

TEST_F(AdsManagerTest, RequestBannerTwiceLeavesOneBannerAtTheSecondPosition) {
  AdsPluginScript& manager = Launch();
  // Lets the start-up load and the secondary network finish first, so their lines fall before
  // `from`.
  AwaitLoads();
  const size_t from = world.log().size();
  manager.RequestBanner(AdPosition::TopRight);
  // Holds on to the first banner, so that it can still be asked whether it was destroyed after the
  // manager has replaced it.
  std::shared_ptr<BannerView> first = manager.bannerView;
  manager.RequestBanner(AdPosition::TopLeft);
  EXPECT_TRUE(first->destroyed());
  AwaitLoads();
  // Two requests but a single loaded line: a banner destroyed while loading does not report.
  EXPECT_EQ(world.LogFrom(from),
            kBanerLine + "\n" + kBanerLine + "\nHandleAdLoaded event received");
  const auto onScreen = network().bannersOnScreen();
  ASSERT_EQ(onScreen.size(), 1u);
  EXPECT_EQ(onScreen[0].position, AdPosition::TopLeft);
  EXPECT_EQ(onScreen[0].size, AdSize::Banner);
  EXPECT_EQ(onScreen[0].adUnitId, MedaitionSetting::heronBannerAdId);
}

TEST_F(AdsManagerTest, HideBannerThenShowBannerShowsTheSameBannerWithoutALoad) {
  AdsPluginScript& manager = Launch();
  manager.RequestBanner(AdPosition::TopLeft);
  AwaitLoads();
  const BannerView* banner = manager.bannerView.get();
  manager.HideBanner();
  EXPECT_TRUE(network().bannersOnScreen().empty());
  manager.ShowBanner();
  // The same pointer and a single banner load show that hiding keeps the view and its ad.
  EXPECT_EQ(manager.bannerView.get(), banner);
  EXPECT_TRUE(banner->visible());
  EXPECT_EQ(network().CountLoads(AdKind::Banner), 1u);
}

TEST_F(AdsManagerTest, HideRectangleAdThenShowRectangleAdShowsNothing) {
  AdsPluginScript& manager = Launch();
  AwaitLoads();
  const size_t from = world.log().size();
  manager.RequestRectangle(AdPosition::BottomLeft);
  AwaitLoads();
  EXPECT_EQ(world.LogFrom(from), "HandleAdLoaded event received") << "no line before the load";
  ASSERT_EQ(network().bannersOnScreen().size(), 1u);
  EXPECT_EQ(network().bannersOnScreen()[0].size, AdSize::MediumRectangle);
  // The rectangle has no ad unit of its own; it loads the banner's at another size.
  EXPECT_EQ(network().loads().back().adUnitId, MedaitionSetting::heronBannerAdId);
  // Unlike HideBanner, this drops the view, so ShowRectangleAd has nothing to bring back and does
  // not request a new one.
  manager.HideRectangleAd();
  manager.ShowRectangleAd();
  EXPECT_TRUE(network().bannersOnScreen().empty());
  EXPECT_EQ(manager.rectangleAdBannerView, nullptr);
}

// Calls the reward handler directly, with no ad shown. The amounts tell plain decimal from common
// default formats: a stream would print 1e21 as "1e+21", and std::to_string would print 0.1 as
// "0.100000".
TEST_F(AdsManagerTest, ARewardWithNoListenerOnlyLogsItsAmountInPlainDecimal) {
  AdsPluginScript& manager = Launch();
  const struct {
    double amount;
    const char* printed;
  } cases[] = {
      {10, "10"}, {2.5, "2.5"}, {0.1, "0.1"}, {50, "50"}, {1e21, "1000000000000000000000"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.printed);
    const size_t from = world.log().size();
    manager.HandleUserEarnedReward(Reward{"coins", c.amount});
    EXPECT_EQ(world.LogFrom(from),
              "HandleRewardedAdRewarded event received for " + std::string(c.printed) + " coins");
  }
  EXPECT_EQ(manager.onRewardedAdComplete.listenerCount(), 0u);
}

TEST_F(AdsManagerTest, EveryHandlerWritesItsLine) {
  AdsPluginScript& m = Launch();
  const std::string msg = "why";
  // Each entry pairs a direct handler call with the exact text it must add. The rectangle handlers
  // write the same lines as the banner ones, so the log alone cannot tell the two apart.
  const struct {
    std::function<void()> call;
    std::string line;
  } cases[] = {
      {[&] { m.HandleAdLoaded(); }, "HandleAdLoaded event received"},
      {[&] { m.HandleAdFailedToLoad(msg); },
       "HandleFailedToReceiveAd event received with message: why"},
      {[&] { m.HandleAdOpened(); }, "HandleAdOpened event received"},
      {[&] { m.HandleAdClosed(); }, "HandleAdClosed event received"},
      {[&] { m.HandleAdLeftApplication(); }, "HandleAdLeftApplication event received"},
      {[&] { m.HandleInterstitialLoaded(); }, "HandleInterstitialLoaded event received"},
      {[&] { m.HandleInterstitialFailedToLoad(msg); },
       "HandleInterstitialFailedToLoad event received with message: why"},
      {[&] { m.HandleInterstitialOpened(); }, "HandleInterstitialOpened event received"},
      {[&] { m.HandleInterstitialClosed(); }, "HandleInterstitialClosed event received"},
      {[&] { m.HandleInterstitialLeftApplication(); },
       "HandleInterstitialLeftApplication event received"},
      {[&] { m.HandleRewardedAdLoaded(); }, "HandleRewardedAdLoaded event received"},
      {[&] { m.HandleRewardedAdFailedToLoad(msg); },
       "HandleRewardedAdFailedToLoad event received with message: why"},
      {[&] { m.HandleRewardedAdOpening(); }, "HandleRewardedAdOpening event received"},
      {[&] { m.HandleRewardedAdFailedToShow(msg); },
       "HandleRewardedAdFailedToShow event received with message: why"},
      {[&] { m.HandleRewardedAdClosed(); }, "HandleRewardedAdClosed event received"},
      {[&] {
         m.HandleUserEarnedReward({"gems", 3});
       },
       "HandleRewardedAdRewarded event received for 3 gems"},
      {[&] { m.HandleRectangleAdLoaded(); }, "HandleAdLoaded event received"},
      {[&] { m.HandleRectangleAdFailedToLoad(msg); },
       "HandleFailedToReceiveAd event received with message: why"},
      {[&] { m.HandleRectangleAdOpened(); }, "HandleAdOpened event received"},
      {[&] { m.HandleRectangleAdClosed(); }, "HandleAdClosed event received"},
      {[&] { m.HandleRectangleAdLeftApplication(); }, "HandleAdLeftApplication event received"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    // No frame runs between the cases, so no answer to a pending load can slip into the compared
    // text.
    const size_t from = world.log().size();
    c.call();
    EXPECT_EQ(world.LogFrom(from), c.line);
  }
}

TEST_F(AdsManagerTest, FailedLoadsAreLoggedWithTheMessageAndNotRetried) {
  // Must come before Launch, whose first frame already asks for the rewarded ad.
  network().SetFillMode(FillMode::Fail, "Server said no");
  AdsPluginScript& manager = Launch();
  manager.RequestInterstitial();
  manager.RequestBanner(AdPosition::TopRight);
  manager.RequestRectangle(AdPosition::BottomLeft);
  AwaitLoads();
  // The banner line is written at the request, before any frame passes; the failures then follow
  // in the order the loads were asked. The last two, banner and rectangle, read the same.
  EXPECT_EQ(world.LogFrom(),
            kBanerLine + "\n" + kSecondaryStarted +
                "\nHandleRewardedAdFailedToLoad event received with message: Server said no"
                "\nHandleInterstitialFailedToLoad event received with message: Server said no"
                "\nHandleFailedToReceiveAd event received with message: Server said no"
                "\nHandleFailedToReceiveAd event received with message: Server said no");
  const size_t loads = network().loads().size();
  // Leaves time for several rounds of loading, so that a delayed retry would show up as an extra
  // record.
  world.Step(5 * kLoadFrames);
  EXPECT_EQ(network().loads().size(), loads) << "no retry";
  EXPECT_TRUE(network().bannersOnScreen().empty());
}

TEST_F(AdsManagerTest, ScenesAndScriptsCallTheOperationsByName) {
  AdsPluginScript& manager = Launch();
  const TypeDesc* type = world.engine().registry().Find("AdsPluginScript");
  ASSERT_NE(type, nullptr);
  const MethodInfo* request = type->FindMethod("RequestBanner");
  ASSERT_NE(request, nullptr);
  ASSERT_EQ(request->arg, ArgKind::String);
  // By name, the position arrives as text and is turned into an AdPosition before the banner is
  // made.
  request->call(manager, std::string("TopRight"));
  ASSERT_NE(manager.bannerView, nullptr);
  EXPECT_EQ(manager.bannerView->position(), AdPosition::TopRight);
  const size_t from = world.log().size();
  request->call(manager, std::string("Middle"));
  EXPECT_EQ(world.LogFrom(from),
            "AdsPluginScript.RequestBanner: unknown position \"Middle\"; expected one of Top, "
            "Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center");
  EXPECT_EQ(manager.bannerView->position(), AdPosition::TopRight) << "nothing requested";
  // Checks only that these names are registered; none of them is called.
  for (const char* op :
       {"InitializeMobileAds", "ShowBanner", "HideBanner", "RequestRectangle", "ShowRectangleAd",
        "HideRectangleAd", "RequestInterstitial", "ShowInterstitial", "isinterstitailaAvailable",
        "DestroyInterstitial", "CreateAndLoadRewardedAd", "ShowRewardedAd", "RequestKestrel",
        "ShowKestrel"}) {
    EXPECT_NE(type->FindMethod(op), nullptr) << op;
  }
}

TEST_F(AdsManagerTest, TheIdentifiersHaveTheirFormsAndOnePublisher) {
  const TypeDesc* type = world.engine().registry().Find("MedaitionSetting");
  ASSERT_NE(type, nullptr);
  // A missing field fails the check and reads as an empty string, so the remaining identifiers are
  // still checked without a null pointer being followed.
  auto read = [&](const char* name) {
    const FieldInfo* f = type->FindField(name);
    EXPECT_TRUE(f && f->isStatic) << name;
    return f ? std::get<std::string>(f->read(nullptr, -1)) : std::string();
  };
  std::smatch m;
  // Needs to be a named variable: the match results point into this string and are read after the
  // match.
  const std::string app = read("heronApId");
  ASSERT_TRUE(std::regex_match(app, m, std::regex(R"(([a-z-]+-)(\d{16})~\d{10})")));
  // Joins the prefix and the 16 digits. Both consist of letters, hyphens and digits, so the text
  // can go into the next pattern without escaping.
  const std::string publisher = m[1].str() + m[2].str();
  for (const char* unit :
       {"heronBannerAdId", "heronIntertetitalAdId", "heronRewardedAdId", "heronNativeAdId"}) {
    SCOPED_TRACE(unit);
    EXPECT_TRUE(std::regex_match(read(unit), std::regex(publisher + R"(/\d{10})")));
  }
  EXPECT_TRUE(std::regex_match(read("testAdDeviceId"), std::regex("[0-9A-F]{32}")));
}

TEST_F(AdsManagerTest, ThePrefabPlacesAManager) {
  std::stringstream prefab;
  prefab << std::ifstream(std::string(BUSLINE_ASSETS_DIR) + "/prefabs/AdsManager.json").rdbuf();
  // A prefab file that is missing or cannot be opened leaves the stream empty, and the test stops
  // here.
  ASSERT_FALSE(prefab.str().empty());
  // Copied into the test world's files, where the scene's relative path finds it.
  world.WriteFile("prefabs/AdsManager.json", prefab.str());
  world.WriteScene("S", R"({"objects": [{"prefab": "prefabs/AdsManager.json", "id": "ads"}]})");
  ASSERT_TRUE(world.Load("S")) << world.lastError();
  world.Step(1);
  ASSERT_NE(AdsPluginScript::Instance(), nullptr);
  // The scene gives the object the id "ads", while its name comes from the prefab.
  EXPECT_EQ(AdsPluginScript::Instance()->gameObject().name(), "AdsManager");
  EXPECT_EQ(network().CountLoads(AdKind::Rewarded), 1u);
}

}  // namespace
}  // namespace busline::test
