/*
 * Drives the ad network through banner, interstitial and rewarded ads and compares the events they
 * raise with an expected string. A test asks for a load or a show, steps the world so the network
 * can deliver, then reads the log together with the overlay or the list of banners. The overlay
 * changes inside the call, while events wait for a later frame, so checks made before a Step and
 * after it look at different things. Tests that need other options or a call from inside a frame
 * build their own world in place of the fixture's.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "CaseName.h"
#include "TestWorld.h"
#include "platform/ads_sdk/AdNetwork.h"
#include "platform/ads_sdk/AdNetworkSystem.h"
#include "platform/ads_sdk/BannerView.h"
#include "platform/ads_sdk/InterstitialAd.h"
#include "platform/ads_sdk/RewardedAd.h"
#include "platform/core/TypeInfo.h"

namespace busline::test {
namespace {

// Runs a test's call in its Start or in its first Update, to ask for ads from inside a frame.
class Caller : public Behaviour {
 public:
  static inline std::function<void()> atStart;
  static inline std::function<void()> atUpdate;
  void Start() override {
    // The slot is emptied before the call, so the function runs once and no closure over a
    // finished test's locals stays behind.
    if (auto f = std::exchange(atStart, nullptr)) f();
  }
  void Update() override {
    if (auto f = std::exchange(atUpdate, nullptr)) f();
  }
};

// Writes "<name>:<event>" (with "@frame" when stamped) for each event of the ads it records.
class EventLog {
 public:
  // Replaces the ad's handlers. They hold a pointer to this log and a copy of the name, so the log
  // must stay in place and outlive the events, while the test may drop the ad.
  template <class Ad>
  void Record(Ad& ad, const std::string& name) {
    ad.onAdLoaded = Note(name + ":loaded");
    ad.onAdFailedToLoad = NoteMessage(name + ":failed");
    ad.onAdOpening = Note(name + ":opening");
    ad.onAdClosed = Note(name + ":closed");
    if constexpr (std::is_same_v<Ad, RewardedAd>) {
      ad.onAdFailedToShow = NoteMessage(name + ":failedToShow");
      ad.onUserEarnedReward = [this, name](const Reward& r) {
        Add(name + ":reward(" + std::to_string(static_cast<int>(r.amount)) + " " + r.type + ")");
      };
    } else {
      ad.onAdLeavingApplication = Note(name + ":leaving");
    }
  }
  // The events so far, joined with spaces; the log starts afresh.
  std::string Take() {
    std::string s;
    for (const auto& e : events_)
      s += (s.empty() ? "" : " ") + e;
    events_.clear();
    return s;
  }
  bool stampFrames = false;

 private:
  void Add(std::string e) {
    if (stampFrames) e += "@" + std::to_string(Time::frameCount());
    events_.push_back(std::move(e));
  }
  // The frame stamp is added when the handler runs, not when it is made, so it tells the frame of
  // delivery.
  std::function<void()> Note(std::string e) {
    return [this, e] { Add(e); };
  }
  std::function<void(const std::string&)> NoteMessage(std::string e) {
    return [this, e](const std::string& m) { Add(e + "(" + m + ")"); };
  }
  std::vector<std::string> events_;
};

AdRequest Request() {
  return AdRequest::Builder().AddTestDevice("TESTDEVICE").Build();
}

void RegisterCaller(TypeRegistry& r) {
  r.Register<Caller>("Caller");
}

class AdNetworkTest : public ::testing::Test {
 protected:
  AdNetwork& network() { return ads.primary(); }
  FullScreenOverlay& overlay() { return ads.overlay(); }
  template <class Ad>
  void Record(Ad& ad, const std::string& name) {
    log.Record(ad, name);
  }
  std::string Events() { return log.Take(); }

  TestWorld world;
  AdNetworkSystem& ads = world.systems().ads();
  EventLog log;
};

struct DelayCase {
  const char* why;
  int loadFrames;  // 0: leave the default
  bool inStart;    // asked in Start (before the frame's delivery) or in Update (after it)
  const char* expected;
};

// Start and Update lie on either side of the frame's delivery, and a load asked in either must
// wait equally long. It is asked in frame 0, so the number after the @ is also the delay.
TEST(AdNetworkDelay, ALoadAnswersAFixedNumberOfFramesLaterAndNeverInItsOwnFrame) {
  const DelayCase cases[] = {
      {"the default is 30 frames", 0, true, "i:loaded@30"},
      {"asked after the frame's delivery, the count is the same", 0, false, "i:loaded@30"},
      {"a set count", 5, false, "i:loaded@5"},
      {"one frame, asked before the frame's delivery, still waits for the next frame", 1, true,
       "i:loaded@1"},
      {"a count below one is one", -3, true, "i:loaded@1"},
  };
  for (const DelayCase& c : cases) {
    SCOPED_TRACE(c.why);
    TestWorld world(RegisterCaller);
    AdNetworkSystem& ads = world.systems().ads();
    // Zero leaves the default in force, while -3 is passed on and counts as 1.
    if (c.loadFrames) ads.primary().SetLoadFrames(c.loadFrames);
    EventLog log;
    log.stampFrames = true;
    auto ad = InterstitialAd::Create("unit");
    log.Record(*ad, "i");
    (c.inStart ? Caller::atStart : Caller::atUpdate) = [&] { ad->LoadAd(Request()); };
    world.WriteScene("S", R"({"objects": [{"id": "C", "components": [{"type": "Caller"}]}]})");
    ASSERT_TRUE(world.Load("S")) << world.lastError();
    world.Step(40);
    EXPECT_EQ(log.Take(), c.expected);
  }
}

// Both loads fall due in the same frame. The mode set between them must leave the first alone, and
// the answers come in the order of asking.
TEST_F(AdNetworkTest, TheAnswerIsDecidedWhenTheLoadIsAsked) {
  network().SetLoadFrames(2);
  auto first = InterstitialAd::Create("unit");
  auto second = InterstitialAd::Create("unit");
  Record(*first, "first");
  Record(*second, "second");
  first->LoadAd(Request());
  network().SetFillMode(FillMode::Fail, "later");
  second->LoadAd(Request());
  world.Step(2);
  EXPECT_EQ(Events(), "first:loaded second:failed(later)");
  const auto& loads = network().loads();
  ASSERT_EQ(loads.size(), 2u);
  EXPECT_EQ(loads[0].mode, FillMode::Fill);
  EXPECT_EQ(loads[1].mode, FillMode::Fail);
  EXPECT_EQ(loads[1].testDevices, std::vector<std::string>{"TESTDEVICE"});
}

struct FillCase {
  const char* why;
  FillMode mode;
  const char* message;  // handed to SetFillMode
  std::string answer;   // of each ad: "loaded" or "failed(MESSAGE)"
};

// GoogleTest finds this overload through the argument's type, so it must stay in the namespace of
// FillCase; a failure then prints words instead of raw bytes.
void PrintTo(const FillCase& c, std::ostream* os) {
  *os << CaseName(c.why);
}

class FillModeTest : public AdNetworkTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(FillModeTest, EveryKindOfAdIsAnsweredByTheMode) {
  const FillCase& c = GetParam();
  SCOPED_TRACE(c.why);
  network().SetFillMode(c.mode, c.message);
  network().SetLoadFrames(3);
  auto banner = BannerView::Create("b", AdSize::Banner, AdPosition::Top);
  auto interstitial = InterstitialAd::Create("i");
  auto rewarded = RewardedAd::Create("r");
  Record(*banner, "b");
  Record(*interstitial, "i");
  Record(*rewarded, "r");
  banner->LoadAd(Request());
  interstitial->LoadAd(Request());
  rewarded->LoadAd(Request());
  world.Step(3);
  EXPECT_EQ(Events(), "b:" + c.answer + " i:" + c.answer + " r:" + c.answer);
  const bool filled = c.mode == FillMode::Fill;
  // A filled banner shows by itself, whereas the two full-screen kinds merely become ready for a
  // later Show.
  EXPECT_EQ(banner->visible(), filled);
  EXPECT_EQ(interstitial->isLoaded(), filled);
  EXPECT_EQ(rewarded->isLoaded(), filled);
}

// An empty message makes the network use its own constant, a non-empty one is passed on unchanged,
// and under Fill the message has no effect.
INSTANTIATE_TEST_SUITE_P(
    Modes, FillModeTest,
    ::testing::Values(FillCase{"fill brings an ad", FillMode::Fill, "ignored", "loaded"},
                      FillCase{"no fill has a message of its own", FillMode::NoFill, "",
                               "failed(" + std::string(AdNetwork::kNoFillMessage) + ")"},
                      FillCase{"a script's no-fill message", FillMode::NoFill, "Out of ads",
                               "failed(Out of ads)"},
                      FillCase{"a failure has a non-empty message of its own", FillMode::Fail, "",
                               "failed(" + std::string(AdNetwork::kFailMessage) + ")"},
                      FillCase{"a script's failure message", FillMode::Fail, "Timeout",
                               "failed(Timeout)"}),
    NameFromWhy());

// The load and the show each leave one log line and nothing else. Stepping one frame past the
// default delay shows that no answer was merely late.
TEST(AdNetworkMissing, WithoutANetworkLoadsAreLoggedAndIgnored) {
  PlatformOptions noNetwork;
  noNetwork.adNetworks = false;
  TestWorld world({}, std::move(noNetwork));
  auto ad = RewardedAd::Create("unit/1");
  ad->LoadAd(Request());
  ad->Show();
  world.Step(AdNetwork::kDefaultLoadFrames + 1);
  EXPECT_FALSE(ad->isLoaded());
  EXPECT_EQ(world.LogFrom(),
            "AdNetwork: no ad network runs; the load of unit/1 is ignored\n"
            "AdNetwork: no ad network runs; the show of unit/1 is ignored");
}

// Words match exactly, case included, and an unknown or empty word gives an empty optional, not a
// default mode.
TEST(FillModeNames, ParseTheCommandLineWords) {
  EXPECT_EQ(ParseFillMode("fill"), FillMode::Fill);
  EXPECT_EQ(ParseFillMode("nofill"), FillMode::NoFill);
  EXPECT_EQ(ParseFillMode("fail"), FillMode::Fail);
  for (const char* bad : {"Fill", "no-fill", "", "fails"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(ParseFillMode(bad).has_value());
  }
}

// Follows one ad through load, show, end and a second show. Show and the end change the overlay at
// once, but their events come with the next Step. When the video is watched, the reward precedes
// the closing.
TEST_F(AdNetworkTest, ARewardedAdPaysOnlyWhenWatchedToTheEnd) {
  const struct {
    const char* why;
    bool watch;
    const char* expected;
  } cases[] = {
      {"watched: the reward, then closed", true, "r:reward(10 credits) r:closed"},
      {"closed early: no reward", false, "r:closed"},
  };
  network().SetLoadFrames(1);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    auto ad = RewardedAd::Create("r");
    Record(*ad, "r");
    ad->LoadAd(Request());
    world.Step(1);
    ASSERT_EQ(Events(), "r:loaded");
    ad->Show();
    EXPECT_EQ(overlay().showingKind(), "rewarded") << "on screen at once";
    EXPECT_FALSE(ad->isLoaded()) << "one video per object";
    world.Step(1);
    EXPECT_EQ(Events(), "r:opening");
    EXPECT_TRUE(c.watch ? overlay().Watch() : overlay().Close());
    EXPECT_FALSE(overlay().fullScreenShowing());
    world.Step(1);
    EXPECT_EQ(Events(), c.expected);
    // The first Show used up the video, so without a new load this one is refused and reported,
    // where an interstitial would stay silent.
    ad->Show();
    world.Step(1);
    EXPECT_EQ(Events(), "r:failedToShow(" + std::string(AdNetwork::kNotReadyMessage) + ")");
  }
}

// Close and Watch must give the same four events, as an interstitial has no reward to tell them
// apart. Reading the log once at the end also proves that the early Show raised nothing.
TEST_F(AdNetworkTest, AnInterstitialShowsUntilClosedAndWatchingItIsClosingIt) {
  network().SetLoadFrames(1);
  EXPECT_FALSE(overlay().Close()) << "nothing shows";
  EXPECT_FALSE(overlay().Watch());
  for (bool watch : {false, true}) {
    SCOPED_TRACE(watch ? "watch" : "close");
    auto ad = InterstitialAd::Create("i");
    Record(*ad, "i");
    ad->Show();  // not loaded: nothing happens
    EXPECT_FALSE(overlay().fullScreenShowing());
    ad->LoadAd(Request());
    world.Step(1);
    ad->Show();
    EXPECT_EQ(overlay().showingKind(), "interstitial");
    EXPECT_TRUE(network().TapFullScreenAd());
    world.Step(1);
    EXPECT_TRUE(watch ? overlay().Watch() : overlay().Close());
    world.Step(1);
    EXPECT_EQ(Events(), "i:loaded i:opening i:leaving i:closed");
  }
}

// Three loaded ads are shown between the same two frames. The first takes the overlay. The second
// interstitial is refused without an event, while the rewarded ad reports its refusal with the
// busy message.
TEST_F(AdNetworkTest, OneFullScreenAdAtATime) {
  network().SetLoadFrames(1);
  auto interstitial = InterstitialAd::Create("i");
  auto second = InterstitialAd::Create("i2");
  auto rewarded = RewardedAd::Create("r");
  Record(*interstitial, "i");
  Record(*second, "i2");
  Record(*rewarded, "r");
  interstitial->LoadAd(Request());
  second->LoadAd(Request());
  rewarded->LoadAd(Request());
  world.Step(1);
  interstitial->Show();
  second->Show();
  rewarded->Show();
  world.Step(1);
  EXPECT_EQ(Events(), "i:loaded i2:loaded r:loaded i:opening r:failedToShow(" +
                          std::string(AdNetwork::kBusyMessage) + ")");
  EXPECT_TRUE(second->isLoaded()) << "a refused show leaves the ad for later";
  EXPECT_TRUE(rewarded->isLoaded());
}

// All three loads are under way when the test lets go of the ads. Destroying an ad withdraws its
// answer, while the rewarded ad's handlers are still called after its pointer is reset.
TEST_F(AdNetworkTest, DestroyedAdsRaiseNothingButADroppedRewardedAdStillAnswers) {
  network().SetLoadFrames(2);
  auto banner = BannerView::Create("b", AdSize::Banner, AdPosition::Top);
  auto interstitial = InterstitialAd::Create("i");
  auto rewarded = RewardedAd::Create("r");
  Record(*banner, "b");
  Record(*interstitial, "i");
  Record(*rewarded, "r");
  banner->LoadAd(Request());
  interstitial->LoadAd(Request());
  rewarded->LoadAd(Request());
  banner->Destroy();
  interstitial.reset();  // dropping an interstitial destroys it
  rewarded.reset();      // a rewarded ad has no destroy: its load goes on
  world.Step(2);
  EXPECT_EQ(Events(), "r:loaded");
  EXPECT_EQ(network().pendingEvents(), 0u);
}

// The pointer is dropped before r:opening is delivered. The network must keep the ad's handlers by
// itself, as the opening, the reward and the closing all come afterwards.
TEST_F(AdNetworkTest, AShowingRewardedAdThatIsDroppedStillPaysWhenWatched) {
  network().SetLoadFrames(1);
  auto rewarded = RewardedAd::Create("r");
  Record(*rewarded, "r");
  rewarded->LoadAd(Request());
  world.Step(1);
  rewarded->Show();
  rewarded.reset();
  world.Step(1);
  EXPECT_TRUE(overlay().Watch());
  world.Step(1);
  EXPECT_EQ(Events(), "r:loaded r:opening r:reward(10 credits) r:closed");
}

// Destroy comes before the frame that would deliver i:opening, so that event is withdrawn too, and
// no closing event takes its place.
TEST_F(AdNetworkTest, DestroyingAShowingInterstitialTakesItOffTheScreenSilently) {
  network().SetLoadFrames(1);
  auto interstitial = InterstitialAd::Create("i");
  Record(*interstitial, "i");
  interstitial->LoadAd(Request());
  world.Step(1);
  interstitial->Show();
  interstitial->Destroy();
  EXPECT_FALSE(overlay().fullScreenShowing());
  world.Step(1);
  EXPECT_EQ(Events(), "i:loaded");
}

// Follows one banner through load, tap, hide, show and destroy. Hide and Show change just whether
// it is on screen, so the load count stays at 1; after Destroy, Show has no effect.
TEST_F(AdNetworkTest, ALoadedBannerShowsItselfAtItsPositionUntilHiddenOrDestroyed) {
  network().SetLoadFrames(1);
  auto banner = BannerView::Create("b", AdSize::MediumRectangle, AdPosition::BottomLeft);
  Record(*banner, "b");
  banner->LoadAd(Request());
  EXPECT_FALSE(banner->visible()) << "not before it has loaded";
  EXPECT_FALSE(network().TapBanner(*banner));
  world.Step(1);
  ASSERT_EQ(network().bannersOnScreen().size(), 1u);
  const BannerOnScreen seen = network().bannersOnScreen()[0];
  EXPECT_EQ(seen.size, AdSize::MediumRectangle);
  EXPECT_EQ(seen.position, AdPosition::BottomLeft);
  // The load is recorded under a kind that follows from the banner's size, not under one kind
  // common to all banners.
  EXPECT_EQ(network().loads().back().kind, AdKind::MediumRectangle);

  EXPECT_TRUE(network().TapBanner(*banner));
  world.Step(1);
  EXPECT_EQ(Events(), "b:loaded b:opening b:leaving b:closed");

  banner->Hide();
  EXPECT_TRUE(network().bannersOnScreen().empty());
  banner->Show();
  EXPECT_TRUE(banner->visible()) << "shown again without a load";
  banner->Destroy();
  banner->Show();
  EXPECT_TRUE(network().bannersOnScreen().empty());
  EXPECT_EQ(network().CountLoads(AdKind::MediumRectangle), 1u);
}

}  // namespace
}  // namespace busline::test
