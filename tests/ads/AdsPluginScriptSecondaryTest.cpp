/*
 * Tests how AdsPluginScript drives the secondary ad network and what it logs for the network's
 * events. Each test writes a small JSON scene holding the manager, steps a TestWorld by a counted
 * number of frames, then checks what was logged or recorded since. The order of calls matters:
 * Launch runs the first two frames, Started or a further Step takes the network past its start,
 * and a fresh load then needs kLoad frames before its result is heard.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "TestWorld.h"
#include "ads/AdsPluginScript.h"
#include "ads/AdsTypes.h"
#include "platform/ads_sdk/AdNetworkSystem.h"
#include "platform/core/TypeInfo.h"

namespace busline::test {
namespace {

using Net = SecondaryAdNetwork;
using Action = SecondaryRequestRecord::Action;
constexpr int kStart = Net::kStartFrames;
constexpr int kLoad = Net::kDefaultLoadFrames;

// Calls RequestKestrel when its scene starts, as the splash screen does.
class SplashStandIn : public Behaviour {
 public:
  void Start() override { AdsPluginScript::Instance()->RequestKestrel(); }
};

// Given to each TestWorld so that the scenes below can name these component types in JSON.
void RegisterTypes(TypeRegistry& r) {
  RegisterAdsTypes(r);
  r.Register<SplashStandIn>("SplashStandIn");
}

// The id doubles as the object's name and goes in unescaped, so pass plain text without quotes or
// backslashes.
std::string ManagerObject(const std::string& id) {
  return R"({"id": ")" + id + R"(", "name": ")" + id +
         R"(", "components": [{"type": "AdsPluginScript"}]})";
}

class KestrelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ads.primary().SetLoadFrames(1);  // its start-up line comes at frame 1, out of the way
  }

  // Loads scene "S" with the manager (and more objects) and runs frames 0 and 1: the manager
  // has started and its primary rewarded ad has loaded; the secondary network has not started.
  AdsPluginScript& Launch(const std::string& more = "") {
    // `more` is appended straight after the manager's object, so when not empty it has to begin
    // with a comma.
    world.WriteScene("S", "{\"objects\": [" + ManagerObject("ads") + more + "]}");
    // EXPECT is used because gtest's fatal ASSERT macros work only in functions that return void.
    EXPECT_TRUE(world.Load("S")) << world.lastError();
    world.Step(2);
    EXPECT_NE(AdsPluginScript::Instance(), nullptr);
    return *AdsPluginScript::Instance();
  }
  // Runs until the network has started, without caching anything.
  void Started() {
    // After Launch's frames 0 and 1 this runs frames 2 to kStart + 1, one past the frame in which
    // the network starts.
    world.Step(kStart);
    ASSERT_TRUE(net().isStarted());
  }
  Net& net() { return ads.secondary(); }
  size_t LogSize() const { return world.log().size(); }
  std::vector<SecondaryRequestRecord> Requests(Action action) {
    std::vector<SecondaryRequestRecord> out;
    for (const auto& r : net().requests())
      if (r.action == action) out.push_back(r);
    return out;
  }

  // Declared before ads, whose initialiser calls into world; members are built in declaration
  // order.
  TestWorld world{RegisterTypes};
  AdNetworkSystem& ads = world.systems().ads();
};

// The single log line marks the path taken before the start: consent and automatic caching are
// set, and the first load is left to the network.
TEST_F(KestrelTest, RequestKestrelBeforeTheStartOnlyPreparesTheNetwork) {
  AdsPluginScript& manager = Launch();
  const size_t from = LogSize();
  manager.RequestKestrel();
  EXPECT_TRUE(net().autoCacheAds());
  EXPECT_EQ(net().dataUseConsent(), DataUseConsent::BehaviouralAllowed);
  EXPECT_EQ(world.LogFrom(from), "Is Initialized: False");
  EXPECT_TRUE(net().requests().empty()) << "no cache request on this path";
}

// The flags still at their untouched values show that this path skips the set-up and goes straight
// to a cache request.
TEST_F(KestrelTest, RequestKestrelAfterTheStartAsksForOneCacheAndLogsNothing) {
  AdsPluginScript& manager = Launch();
  Started();
  const size_t from = LogSize();
  manager.RequestKestrel();
  EXPECT_EQ(world.LogFrom(from), "");
  ASSERT_EQ(net().requests().size(), 1u);
  const SecondaryRequestRecord& r = net().requests()[0];
  EXPECT_EQ(r.action, Action::Cache);
  EXPECT_EQ(r.type, SecondaryAdType::Interstitial);
  EXPECT_EQ(r.location, "Default");
  EXPECT_FALSE(r.automatic);
  EXPECT_FALSE(net().autoCacheAds()) << "nothing else happens";
  EXPECT_EQ(net().dataUseConsent(), DataUseConsent::Undecided);
}

// The run's road: the splash prepares the network, which starts later and caches by itself; the
// level selection screen shows the ad; closing it asks for the next one.
TEST_F(KestrelTest, FromTheSplashToLevelSelectionAndAClose) {
  AdsPluginScript& manager =
      Launch(R"(, {"id": "splash", "components": [{"type": "SplashStandIn"}]})");
  EXPECT_EQ(world.log().at(0), "Is Initialized: False") << "frame 0: not started yet";
  const size_t launched = LogSize();
  world.Step(kStart - 2);
  EXPECT_EQ(LogSize(), launched);
  world.Step(1);  // frame kStart
  EXPECT_EQ(world.log().back(), "didInitialize: True");
  const size_t started = LogSize();
  world.Step(kLoad);
  EXPECT_EQ(world.LogFrom(started), "didCacheInterstitial: Default")
      << "cached within 60 frames of the start";
  ASSERT_EQ(net().requests().size(), 1u);
  EXPECT_TRUE(net().requests()[0].automatic);
  EXPECT_EQ(net().requests()[0].consent, DataUseConsent::BehaviouralAllowed);

  const size_t shown = LogSize();
  manager.ShowKestrel();
  world.Step(1);
  EXPECT_EQ(world.LogFrom(shown),
            "shouldDisplayInterstitial @Default : True\ndidDisplayInterstitial: Default");
  EXPECT_EQ(ads.overlay().showingKind(), "secondary");

  const size_t closed = LogSize();
  EXPECT_TRUE(ads.overlay().Close());
  world.Step(1);
  EXPECT_EQ(world.LogFrom(closed),
            "didCloseInterstitial: Default\ndidDismissInterstitial: Default");
  // The first entry is the automatic load, the second the one asked for by the close handler. With
  // that request already there the network adds none of its own.
  const auto caches = Requests(Action::Cache);
  ASSERT_EQ(caches.size(), 2u) << "one new cache request, the automatic one not needed";
  EXPECT_FALSE(caches[1].automatic);
  // logLine matches the log size taken before the close, so the handler asked first and wrote its
  // line afterwards.
  EXPECT_EQ(caches[1].logLine, closed) << "asked before the close's line";
  world.Step(kLoad);
  EXPECT_EQ(world.log().back(), "didCacheInterstitial: Default");
  EXPECT_EQ(ads.primary().CountLoads(AdKind::Interstitial), 0u) << "the primary is not touched";
}

TEST(KestrelFailures, EachFailedLoadLogsOneLineAndAsksAgainAtOnce) {
  // Each case pairs a fill mode with the line it must produce; NoFill passes no error text because
  // the line is expected to carry the network's kNoFillError.
  const struct {
    FillMode mode;
    const char* error;
    std::string line;
  } cases[] = {
      {FillMode::NoFill, "",
       "didFailToLoadInterstitial: " + std::string(Net::kNoFillError) + " at location Default"},
      {FillMode::Fail, "Timeout", "didFailToLoadInterstitial: Timeout at location Default"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    TestWorld world(RegisterTypes);
    AdNetworkSystem& ads = world.systems().ads();
    ads.primary().SetLoadFrames(1);
    // Set before the scene loads, so that the first request already meets the failing mode.
    ads.secondary().SetFillMode(c.mode, c.error);
    world.WriteScene("S", "{\"objects\": [" + ManagerObject("ads") + "]}");
    ASSERT_TRUE(world.Load("S")) << world.lastError();
    // Runs frames 0 to kStart, which keeps the didInitialize line ahead of `from` and out of the
    // comparison.
    world.Step(kStart + 1);
    const size_t from = world.log().size();
    AdsPluginScript::Instance()->RequestKestrel();
    // Each failure asks again at once, so three loads run end to end in 3 * kLoad frames and the
    // fourth request is still waiting.
    world.Step(3 * kLoad);
    EXPECT_EQ(world.LogFrom(from), c.line + "\n" + c.line + "\n" + c.line);
    const auto& requests = ads.secondary().requests();
    ASSERT_EQ(requests.size(), 4u) << "the first and one per failure";
    // Starts at 1 because request 0 came from the test itself and has no failure before it.
    for (size_t i = 1; i < requests.size(); ++i) {
      EXPECT_EQ(requests[i].frame, requests[i - 1].dueFrame) << "no delay";
      // For i = 1 the expected value is `from`: the second request was made when no failure had
      // been logged yet. For i = 2 one line precedes it, giving from + 1.
      EXPECT_EQ(requests[i].logLine, from + i - 1) << "before the failure's line";
    }
  }
}

// The manager still answers True with nothing cached; the network then reports the failure, whose
// handler makes the one cache request.
TEST_F(KestrelTest, AShowWithNothingCachedIsLeftToTheNetwork) {
  AdsPluginScript& manager = Launch();
  Started();
  const size_t from = LogSize();
  manager.ShowKestrel();
  world.Step(1);
  EXPECT_EQ(world.LogFrom(from),
            "shouldDisplayInterstitial @Default : True\n"
            "didFailToLoadInterstitial: " +
                std::string(Net::kNothingCachedError) + " at location Default");
  EXPECT_FALSE(ads.overlay().fullScreenShowing());
  EXPECT_EQ(Requests(Action::Cache).size(), 1u) << "the failure's handler asks for one";
  EXPECT_EQ(ads.primary().CountLoads(AdKind::Interstitial), 0u) << "no fallback";
}

// Both calls are recorded at once but answered in the next frame, in call order. The first uses up
// the cached ad, so the second ends in the nothing-cached failure while the first ad is still on
// screen.
TEST_F(KestrelTest, LevelSelectionEnabledTwiceAsksForTwoShows) {
  AdsPluginScript& manager = Launch();
  manager.RequestKestrel();  // automatic caching from the start
  world.Step(kStart + kLoad);
  ASSERT_TRUE(net().HasInterstitial("Default"));
  const size_t from = LogSize();
  manager.ShowKestrel();
  manager.ShowKestrel();
  const auto shows = Requests(Action::Show);
  ASSERT_EQ(shows.size(), 2u);
  EXPECT_EQ(shows[0].location, "Default");
  EXPECT_EQ(shows[1].location, "Default");
  world.Step(1);
  EXPECT_EQ(world.LogFrom(from),
            "shouldDisplayInterstitial @Default : True\n"
            "didDisplayInterstitial: Default\n"
            "shouldDisplayInterstitial @Default : True\n"
            "didFailToLoadInterstitial: " +
                std::string(Net::kNothingCachedError) + " at location Default")
      << "the first show spent the one ad";
  EXPECT_EQ(ads.overlay().showingKind(), "secondary");
}

TEST_F(KestrelTest, ACompletedRewardedVideoLogsItsRewardAndPaysNothing) {
  AdsPluginScript& manager = Launch();
  int paid = 0;
  // Counts payouts; a completed video on the secondary network must not raise this event.
  manager.onRewardedAdComplete.Add([&] { ++paid; });
  Started();
  const size_t from = LogSize();
  net().CacheRewardedVideo("Default");
  world.Step(kLoad);
  net().ShowRewardedVideo("Default");
  world.Step(1);
  EXPECT_TRUE(ads.overlay().Watch());
  world.Step(1);
  EXPECT_EQ(world.LogFrom(from),
            "didCacheRewardedVideo: Default\n"
            "shouldDisplayRewardedVideo @Default : True\n"
            "willDisplayVideo: Default\n"
            "didDisplayRewardedVideo: Default\n"
            "didCompleteRewardedVideo: reward " +
                std::to_string(Net::kDefaultRewardAmount) +
                " at location Default\n"
                "didCloseRewardedVideo: Default\n"
                "didDismissRewardedVideo: Default");
  EXPECT_EQ(paid, 0);
  EXPECT_EQ(Requests(Action::Cache).size(), 1u) << "no handler asks for the next video";
}

// Calls the handlers directly, with no network event behind them. The 20 cases cover 19 handlers,
// as didInitialize is tried with both values, and 19 is also the subscriber count expected below.
TEST_F(KestrelTest, EveryHandlerWritesItsLine) {
  AdsPluginScript& m = Launch();
  // Before the start, RequestKestrel would add its own "Is Initialized: False" line and break the
  // comparison.
  Started();  // the handlers that call RequestKestrel then only ask for a cache
  const std::string at = "Default";
  const std::string err = "Oops";
  const struct {
    std::function<void()> call;
    std::string line;  // empty: writes nothing
  } cases[] = {
      {[&] { m.didInitialize(true); }, "didInitialize: True"},
      {[&] { m.didInitialize(false); }, "didInitialize: False"},
      {[&] { m.didFailToLoadInterstitial(at, err); },
       "didFailToLoadInterstitial: Oops at location Default"},
      {[&] { m.didDismissInterstitial(at); }, "didDismissInterstitial: Default"},
      {[&] { m.didCloseInterstitial(at); }, "didCloseInterstitial: Default"},
      {[&] { m.didClickInterstitial(at); }, "didClickInterstitial: Default"},
      {[&] { m.didCacheInterstitial(at); }, "didCacheInterstitial: Default"},
      {[&] { EXPECT_TRUE(m.shouldDisplayInterstitial(at)); },
       "shouldDisplayInterstitial @Default : True"},
      {[&] { m.didDisplayInterstitial(at); }, "didDisplayInterstitial: Default"},
      {[&] { m.didFailToRecordClick(at, err); }, "didFailToRecordClick: Oops at location: Default"},
      {[&] { m.didFailToLoadRewardedVideo(at, err); },
       "didFailToLoadRewardedVideo: Oops at location Default"},
      {[&] { m.didDismissRewardedVideo(at); }, "didDismissRewardedVideo: Default"},
      {[&] { m.didCloseRewardedVideo(at); }, "didCloseRewardedVideo: Default"},
      {[&] { m.didClickRewardedVideo(at); }, "didClickRewardedVideo: Default"},
      {[&] { m.didCacheRewardedVideo(at); }, "didCacheRewardedVideo: Default"},
      {[&] { EXPECT_TRUE(m.shouldDisplayRewardedVideo(at)); },
       "shouldDisplayRewardedVideo @Default : True"},
      {[&] { m.didCompleteRewardedVideo(at, 25); },
       "didCompleteRewardedVideo: reward 25 at location Default"},
      {[&] { m.didDisplayRewardedVideo(at); }, "didDisplayRewardedVideo: Default"},
      {[&] { m.didPauseClickForConfirmation(); }, ""},
      {[&] { m.willDisplayVideo(at); }, "willDisplayVideo: Default"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    // No frame is stepped in this loop, so answers to cache requests made by the handlers cannot
    // mix into the lines.
    const size_t from = LogSize();
    c.call();
    EXPECT_EQ(world.LogFrom(from), c.line);
  }
}

TEST_F(KestrelTest, TheHandlersAreSubscribedOnlyWhileTheManagerIsEnabled) {
  AdsPluginScript& manager = Launch();
  EXPECT_EQ(net().subscriberCount(), 19u);
  // Spot checks four events, since a total of 19 alone could hide one handler subscribed twice and
  // another left out.
  for (size_t count :
       {net().onStarted.count(), net().mayDisplayInterstitial.count(),
        net().onClickPausedForConfirmation.count(), net().onVideoWillDisplay.count()})
    EXPECT_EQ(count, 1u);
  manager.SetEnabled(false);
  EXPECT_EQ(net().subscriberCount(), 0u);
  const size_t from = LogSize();
  world.Step(kStart);  // started and ...
  // Automatic caching was never switched on here, so the test asks for the ad itself.
  net().CacheInterstitial("Default");
  world.Step(kLoad);  // ... cached, unheard
  EXPECT_TRUE(net().isStarted());
  EXPECT_TRUE(net().HasInterstitial("Default"));
  EXPECT_EQ(world.LogFrom(from), "");
  manager.SetEnabled(true);
  EXPECT_EQ(net().subscriberCount(), 19u) << "subscribed once, not twice";
  net().CacheInterstitial("Default");
  // One frame is enough because the ad is already cached; a fresh load would take kLoad frames.
  world.Step(1);
  EXPECT_EQ(world.LogFrom(from), "didCacheInterstitial: Default");
}

// Two subscribed managers would give 38 handlers and two didInitialize lines, so both checks catch
// a duplicate.
TEST(KestrelSubscription, ASecondManagerNeverSubscribes) {
  const std::string first = ManagerObject("first");
  const std::string second = ManagerObject("second");
  const struct {
    const char* why;
    std::string scene;
    std::string later;  // objects of a scene loaded afterwards, or empty
  } cases[] = {
      {"two managers in the first scene", first + ", " + second, ""},
      {"a manager placed again in a later scene", first, second},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    TestWorld world(RegisterTypes);
    AdNetworkSystem& ads = world.systems().ads();
    world.WriteScene("S", "{\"objects\": [" + c.scene + "]}");
    ASSERT_TRUE(world.Load("S")) << world.lastError();
    world.Step(1);
    if (!c.later.empty()) {
      world.WriteScene("T", "{\"objects\": [" + c.later + "]}");
      ASSERT_TRUE(world.Load("T")) << world.lastError();
      world.Step(1);
    }
    EXPECT_EQ(ads.secondary().subscriberCount(), 19u);
    world.Step(kStart);
    EXPECT_EQ(world.LogFrom(), "didInitialize: True") << "one line: one manager listens";
  }
}

}  // namespace
}  // namespace busline::test
