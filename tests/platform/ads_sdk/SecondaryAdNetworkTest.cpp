/*
 * Tests the secondary ad network: its delayed start, caching by location, shows, clicks and the
 * subscription lists behind its events. Most tests build a Sim, run it until the network has
 * started, make a request and step to the frame where the answer is due. Recorder writes down each
 * event with its frame and At stamps the expected text the same way, so a wrong frame fails as
 * surely as a wrong event. The recorder also answers the question asked before a show. Shows share
 * the overlay with the other network, and Close or Watch on it ends them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "CaseName.h"
#include "TestWorld.h"
#include "platform/ads_sdk/AdNetworkSystem.h"
#include "platform/ads_sdk/SecondaryAdNetwork.h"
#include "platform/core/TypeInfo.h"

namespace busline::test {
namespace {

using Net = SecondaryAdNetwork;
// With the current values the start falls in frame 10 and a load takes 30 more, as the expected
// started(1)@10 and iCached(Default)@40 show.
constexpr int kStart = Net::kStartFrames;
constexpr int kLoad = Net::kDefaultLoadFrames;

// Subscribes to all nineteen events and writes "event(arguments)@frame" for each.
class Recorder {
 public:
  // The list is evaluated from first to last, so handles[0] belongs to onStarted. The handlers
  // hold a pointer to this recorder, so it must not be copied or moved while subscribed.
  explicit Recorder(Net& n) {
    handles = {
        n.onStarted.Add([this](bool s) { Add(std::string("started(") + (s ? "1" : "0") + ")"); }),
        n.onInterstitialFailedToLoad.Add(Error("iFailed")),
        n.onInterstitialDismissed.Add(Location("iDismissed")),
        n.onInterstitialClosed.Add(Location("iClosed")),
        n.onInterstitialClicked.Add(Location("iClicked")),
        n.onInterstitialCached.Add(Location("iCached")),
        n.mayDisplayInterstitial.Add(Question("iMay")),
        n.onInterstitialDisplayed.Add(Location("iDisplayed")),
        n.onClickRecordFailed.Add(Error("clickRecordFailed")),
        n.onRewardedVideoFailedToLoad.Add(Error("rFailed")),
        n.onRewardedVideoDismissed.Add(Location("rDismissed")),
        n.onRewardedVideoClosed.Add(Location("rClosed")),
        n.onRewardedVideoClicked.Add(Location("rClicked")),
        n.onRewardedVideoCached.Add(Location("rCached")),
        n.mayDisplayRewardedVideo.Add(Question("rMay")),
        n.onRewardedVideoCompleted.Add([this](const std::string& l, int reward) {
          Add("rCompleted(" + l + "," + std::to_string(reward) + ")");
        }),
        n.onRewardedVideoDisplayed.Add(Location("rDisplayed")),
        n.onClickPausedForConfirmation.Add([this] { Add("clickPaused()"); }),
        n.onVideoWillDisplay.Add(Location("willDisplay")),
    };
  }
  // The events so far, joined with spaces; the record starts afresh.
  std::string Take() {
    std::string s;
    for (const auto& e : events_)
      s += (s.empty() ? "" : " ") + e;
    events_.clear();
    return s;
  }
  // Read when a question is asked, not when the handler is added, so a test can change it right up
  // to the delivery of the show.
  bool answer = true;  // of both questions
  std::vector<SubscriptionHandle> handles;

 private:
  void Add(std::string e) { events_.push_back(e + "@" + std::to_string(Time::frameCount())); }
  std::function<void(const std::string&)> Location(std::string name) {
    return [this, name](const std::string& l) { Add(name + "(" + l + ")"); };
  }
  std::function<void(const std::string&, const std::string&)> Error(std::string name) {
    return [this, name](const std::string& l, const std::string& e) {
      Add(name + "(" + l + "," + e + ")");
    };
  }
  std::function<bool(const std::string&)> Question(std::string name) {
    return [this, name](const std::string& l) {
      Add(name + "(" + l + ")");
      return answer;
    };
  }
  std::vector<std::string> events_;
};

// Inserts "@frame" after each event of a list written without frames.
std::string At(std::string events, int64_t frame) {
  // With frame 12, iMay(L) iDisplayed(L) becomes iMay(L)@12 iDisplayed(L)@12. Each closing
  // parenthesis is taken as the end of an event, so the arguments must hold none, or a stamp would
  // land inside them too.
  for (size_t at = events.find(')'); at != std::string::npos; at = events.find(')', at))
    events.insert(++at, "@" + std::to_string(frame));
  return events;
}

// Runs a test's call in its Start: inside a frame, before that frame's delivery.
class Caller : public Behaviour {
 public:
  static inline std::function<void()> atStart;
  void Start() override {
    if (auto f = std::exchange(atStart, nullptr)) f();
  }
};

void RegisterCaller(TypeRegistry& r) {
  r.Register<Caller>("Caller");
}

// A run with the ad platform and a recorder on the secondary network.
struct Sim {
  Net& net() { return ads.secondary(); }
  FullScreenOverlay& overlay() { return ads.overlay(); }
  // The frame that ran last: a request made now counts from it.
  int64_t Now() const { return Time::frameCount(); }
  // Runs frames 0 to kStart: the network has started; its events are taken.
  void Started() {
    // One step more than kStart, because the first step runs frame 0; this counts on a world that
    // has not run yet.
    world.Step(kStart + 1);
    EXPECT_TRUE(net().isStarted());
    events.Take();
  }
  // Caches at `location` and runs until it has answered.
  void Cache(SecondaryAdType type, const std::string& location) {
    // The request counts from the frame that ran last, so kLoad steps end exactly on the frame of
    // the answer. Its event stays in the recorder for the caller to take.
    type == SecondaryAdType::Interstitial ? net().CacheInterstitial(location)
                                          : net().CacheRewardedVideo(location);
    world.Step(kLoad);
  }

  TestWorld world{RegisterCaller};
  AdNetworkSystem& ads = world.systems().ads();
  Recorder events{ads.secondary()};
};

// The system is left out at first and added by hand, so its first delivery can come late. With
// firstFrame 7, frames 0 to 6 run without it, the next ten steps run 7 to 16 with no start, and
// frame 17 starts it.
TEST(SecondaryAdStart, ItStartsItselfAFixedNumberOfFramesAfterItsFirstDelivery) {
  for (int firstFrame : {0, 7}) {
    SCOPED_TRACE(firstFrame);
    PlatformOptions late;
    late.adNetworks = false;
    TestWorld world({}, std::move(late));
    AdNetworkSystem& ads = world.systems().ads();
    world.Step(firstFrame);  // frames without the system
    world.engine().AddSystem(&ads);
    Recorder events(ads.secondary());
    EXPECT_FALSE(ads.secondary().startFrame().has_value()) << "not known before its delivery";
    world.Step(kStart);
    EXPECT_FALSE(ads.secondary().isStarted());
    EXPECT_EQ(ads.secondary().startFrame(), firstFrame + kStart);
    world.Step(1);
    EXPECT_TRUE(ads.secondary().isStarted());
    world.Step(100);
    EXPECT_EQ(events.Take(), At("started(1)", firstFrame + kStart));
    EXPECT_TRUE(ads.secondary().requests().empty()) << "no automatic caching unless asked";
  }
}

TEST(SecondaryAdAutoCache, SwitchedOnBeforeTheStartTheDefaultInterstitialIsThereIn60Frames) {
  Sim s;
  s.net().SetAutoCacheAds(true);
  s.world.Step(kStart + kLoad + 1);
  EXPECT_EQ(s.events.Take(), "started(1)@10 iCached(Default)@40");
  ASSERT_EQ(s.net().requests().size(), 1u);
  const SecondaryRequestRecord& r = s.net().requests()[0];
  EXPECT_TRUE(r.automatic);
  EXPECT_EQ(r.action, SecondaryRequestRecord::Action::Cache);
  EXPECT_EQ(r.frame, kStart);
  EXPECT_TRUE(s.net().HasInterstitial("Default"));
  s.world.Step(200);
  EXPECT_EQ(s.net().requests().size(), 1u) << "nothing more while one is cached";
}

// Once the network runs, switching on caches at once, counted from frame 10, so the failure comes
// at frame 40. A retry would have to appear as a second request within the next 150 frames.
TEST(SecondaryAdAutoCache, SwitchedOnLaterItCachesAtOnceAndNeverRetries) {
  Sim s;
  s.net().SetFillMode(FillMode::NoFill);
  s.Started();
  s.net().SetAutoCacheAds(true);
  const int64_t asked = s.Now();
  s.world.Step(kLoad);
  EXPECT_EQ(s.events.Take(),
            At("iFailed(Default," + std::string(Net::kNoFillError) + ")", asked + kLoad));
  s.world.Step(5 * kLoad);
  EXPECT_EQ(s.net().requests().size(), 1u) << "a failed automatic load is not retried";
  EXPECT_TRUE(s.events.Take().empty());
}

struct FillCase {
  const char* why;
  FillMode mode;
  const char* error;   // handed to SetFillMode
  std::string answer;  // "" for an ad, else the error
};

void PrintTo(const FillCase& c, std::ostream* os) {
  *os << CaseName(c.why);
}

class SecondaryFillTest : public ::testing::TestWithParam<FillCase> {};

// Turns the mode around straight after asking, so an answer chosen at delivery instead of at the
// request would come out wrong. Both requests fall due in the same frame and are answered in the
// order of asking.
TEST_P(SecondaryFillTest, BothTypesOfAdAreAnsweredByTheModeSetWhenAsked) {
  const FillCase& c = GetParam();
  SCOPED_TRACE(c.why);
  Sim s;
  s.Started();
  s.net().SetDataUseConsent(DataUseConsent::BehaviouralRefused);
  s.net().SetFillMode(c.mode, c.error);
  s.net().CacheInterstitial("L");
  s.net().CacheRewardedVideo("L");
  s.net().SetFillMode(c.mode == FillMode::Fill ? FillMode::Fail : FillMode::Fill);  // too late
  const int64_t due = s.Now() + kLoad;
  s.world.Step(kLoad);
  const bool filled = c.answer.empty();
  EXPECT_EQ(s.events.Take(), At(filled ? "iCached(L) rCached(L)"
                                       : "iFailed(L," + c.answer + ") rFailed(L," + c.answer + ")",
                                due));
  EXPECT_EQ(s.net().HasInterstitial("L"), filled);
  EXPECT_EQ(s.net().HasRewardedVideo("L"), filled);
  EXPECT_FALSE(s.net().HasInterstitial("Other"));
  for (const SecondaryRequestRecord& r : s.net().requests()) {
    EXPECT_EQ(r.mode, c.mode);
    EXPECT_EQ(r.error, c.answer);
    EXPECT_EQ(r.consent, DataUseConsent::BehaviouralRefused) << "applied to every request";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Modes, SecondaryFillTest,
    ::testing::Values(FillCase{"fill brings an ad", FillMode::Fill, "ignored", ""},
                      FillCase{"no fill has an error of its own", FillMode::NoFill, "",
                               std::string(Net::kNoFillError)},
                      FillCase{"a script's no-fill error", FillMode::NoFill, "Empty", "Empty"},
                      FillCase{"a failure has an error of its own", FillMode::Fail, "",
                               std::string(Net::kFailError)},
                      FillCase{"a script's failure error", FillMode::Fail, "Timeout", "Timeout"}),
    NameFromWhy());

// All three requests, asked in frame 0, are answered in frame 1 and not in their own frame. A
// refused show is reported through the same failed-to-load event as a cache, and requests that
// fail are recorded too.
TEST(SecondaryAdRequests, BeforeTheStartCachesAndShowsFailAtTheNextFrame) {
  Sim s;
  Caller::atStart = [&] {  // frame 0, before its delivery
    s.net().CacheInterstitial("L");
    s.net().ShowInterstitial("L");
    s.net().CacheRewardedVideo("L");
  };
  s.world.WriteScene("S", R"({"objects": [{"id": "C", "components": [{"type": "Caller"}]}]})");
  ASSERT_TRUE(s.world.Load("S")) << s.world.lastError();
  s.world.Step(2);
  const std::string e = std::string(Net::kNotStartedError);
  EXPECT_EQ(s.events.Take(),
            At("iFailed(L," + e + ") iFailed(L," + e + ") rFailed(L," + e + ")", 1))
      << "no question before the start";
  EXPECT_EQ(s.net().requests().size(), 3u);
}

// The first load, asked in frame 10, is due in 40. The second, asked in 13, takes over that frame
// instead of 43. Once an ad is cached, a further request is answered one frame later.
TEST(SecondaryAdRequests, ACacheWhileLoadingOrCachedIsAnsweredWithoutANewLoad) {
  Sim s;
  s.Started();
  s.net().CacheInterstitial("L");
  const int64_t due = s.net().requests().back().dueFrame;
  s.world.Step(3);
  s.net().CacheInterstitial("L");  // joins the load under way
  EXPECT_EQ(s.net().requests().back().dueFrame, due);
  // Ends in frame 43, where a separate second load would have answered, so a single event proves
  // the joining.
  s.world.Step(kLoad);
  EXPECT_EQ(s.events.Take(), At("iCached(L)", due)) << "one answer for the two";
  s.net().CacheInterstitial("L");  // one is cached: answered at the next frame
  s.world.Step(1);
  EXPECT_EQ(s.events.Take(), At("iCached(L)", s.Now()));
  EXPECT_TRUE(s.net().HasInterstitial("L"));
}

// The question comes first, even with nothing cached. A no ends the show without an error and
// keeps the ad, a busy overlay gives an error and keeps it too, and an ad that is shown leaves the
// cache.
TEST(SecondaryAdShow, ItAsksFirstThenPutsTheCachedAdOnTheSharedOverlay) {
  const struct {
    const char* why;
    bool cached;
    bool answer;
    bool busy;  // another full-screen ad shows
    std::string events;
    const char* kind;  // on screen after the show
    bool stillCached;
  } cases[] = {
      {"nothing cached", false, true, false,
       "iMay(L) iFailed(L," + std::string(Net::kNothingCachedError) + ")", "", false},
      {"the question says no", true, false, false, "iMay(L)", "", true},
      {"another ad shows", true, true, true,
       "iMay(L) iFailed(L," + std::string(Net::kBusyError) + ")", "interstitial", true},
      {"shown", true, true, false, "iMay(L) iDisplayed(L)", "secondary", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    Sim s;
    s.Started();
    if (c.cached) s.Cache(SecondaryAdType::Interstitial, "L");
    s.events.Take();
    s.events.answer = c.answer;
    if (c.busy) {
      ASSERT_TRUE(s.overlay().Open(FullScreenKind::Interstitial, 1, nullptr));
    }
    s.net().ShowInterstitial("L");
    EXPECT_TRUE(s.events.Take().empty()) << "never in the frame of the call";
    EXPECT_EQ(s.net().requests().back().action, SecondaryRequestRecord::Action::Show);
    s.world.Step(1);
    EXPECT_EQ(s.events.Take(), At(c.events, s.Now()));
    EXPECT_EQ(s.overlay().showingKind(), c.kind);
    EXPECT_EQ(s.net().HasInterstitial("L"), c.stillCached);
  }
}

// Close and Watch clear the overlay at once, and the network reports the end at the next delivery.
// A rewarded video completes when watched, with the amount 7 set here, and completion comes before
// closed and dismissed.
TEST(SecondaryAdShow, ThePlayerEndsTheAdWithCloseOrWatch) {
  const struct {
    const char* why;
    SecondaryAdType type;
    bool watch;
    bool autoCache;
    const char* shown;  // at the show's delivery
    const char* ended;  // at the next delivery after Close or Watch
  } cases[] = {
      {"an interstitial closed", SecondaryAdType::Interstitial, false, false,
       "iMay(L) iDisplayed(L)", "iClosed(L) iDismissed(L)"},
      {"an interstitial watched is closed", SecondaryAdType::Interstitial, true, false,
       "iMay(L) iDisplayed(L)", "iClosed(L) iDismissed(L)"},
      {"a rewarded video closed early pays nothing", SecondaryAdType::RewardedVideo, false, false,
       "rMay(L) willDisplay(L) rDisplayed(L)", "rClosed(L) rDismissed(L)"},
      {"a rewarded video watched", SecondaryAdType::RewardedVideo, true, false,
       "rMay(L) willDisplay(L) rDisplayed(L)", "rCompleted(L,7) rClosed(L) rDismissed(L)"},
      {"automatic caching caches the place again", SecondaryAdType::Interstitial, false, true,
       "iMay(L) iDisplayed(L)", "iClosed(L) iDismissed(L)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    Sim s;
    s.Started();
    s.net().SetRewardAmount(7);
    s.Cache(c.type, "L");
    s.net().SetAutoCacheAds(c.autoCache);
    s.events.Take();
    c.type == SecondaryAdType::Interstitial ? s.net().ShowInterstitial("L")
                                            : s.net().ShowRewardedVideo("L");
    s.world.Step(1);
    EXPECT_EQ(s.events.Take(), At(c.shown, s.Now()));
    EXPECT_EQ(s.overlay().showingKind(), "secondary");
    // Counted after the show's delivery, so the cache, the show and anything asked for when
    // automatic caching was switched on are already in. The one extra request below is thus the
    // renewed caching of L.
    const size_t requests = s.net().requests().size();
    EXPECT_TRUE(c.watch ? s.overlay().Watch() : s.overlay().Close());
    EXPECT_FALSE(s.overlay().fullScreenShowing());
    s.world.Step(1);
    EXPECT_EQ(s.events.Take(), At(c.ended, s.Now()));
    ASSERT_EQ(s.net().requests().size(), requests + (c.autoCache ? 1 : 0));
    if (c.autoCache) {
      EXPECT_TRUE(s.net().requests().back().automatic);
      EXPECT_EQ(s.net().requests().back().location, "L");
    }
  }
}

// The mode set after the ad was shown governs the recording of the click: under Fail the click is
// reported and its failure follows with the text Boom. Needing confirmation replaces the click
// event by the pause. In all three cases the ad stays up.
TEST(SecondaryAdShow, AClickIsReportedAndTheAdStaysUntilClosed) {
  const struct {
    const char* why;
    FillMode mode;
    bool confirm;
    const char* expected;
  } cases[] = {
      {"recorded", FillMode::Fill, false, "iClicked(L)"},
      {"recording fails under Fail", FillMode::Fail, false,
       "iClicked(L) clickRecordFailed(L,Boom)"},
      {"paused for a confirmation", FillMode::Fill, true, "clickPaused()"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    Sim s;
    s.Started();
    EXPECT_FALSE(s.net().ClickFullScreenAd()) << "nothing shows";
    s.Cache(SecondaryAdType::Interstitial, "L");
    s.net().ShowInterstitial("L");
    s.world.Step(1);
    s.events.Take();
    s.net().SetFillMode(c.mode, "Boom");
    s.net().SetClicksNeedConfirmation(c.confirm);
    EXPECT_TRUE(s.net().ClickFullScreenAd());
    s.world.Step(1);
    EXPECT_EQ(s.events.Take(), At(c.expected, s.Now()));
    EXPECT_EQ(s.overlay().showingKind(), "secondary");
  }
  Sim s;
  ASSERT_TRUE(s.overlay().Open(FullScreenKind::Interstitial, 1, nullptr));
  EXPECT_FALSE(s.net().ClickFullScreenAd()) << "another network's ad";
}

// One Unsubscribe serves all the events, so a handle must identify a subscription across the whole
// network and not just within one event. Handle 0 stands for no subscription.
TEST(SecondaryAdSubscription, AnUnsubscribedHandlerIsNotCalledAgain) {
  Sim s;
  EXPECT_EQ(s.net().subscriberCount(), 19u);
  for (SubscriptionHandle h : s.events.handles)
    EXPECT_TRUE(s.net().Unsubscribe(h));
  EXPECT_EQ(s.net().subscriberCount(), 0u);
  EXPECT_FALSE(s.net().Unsubscribe(s.events.handles[0])) << "once only";
  EXPECT_FALSE(s.net().Unsubscribe(0));
  s.net().SetAutoCacheAds(true);
  s.world.Step(kStart + kLoad + 1);
  s.net().ShowInterstitial("Default");
  s.world.Step(1);
  EXPECT_TRUE(s.events.Take().empty());
  EXPECT_EQ(s.overlay().showingKind(), "secondary") << "nobody listens: the answer is yes";
}

// Handler a changes the list while it is being raised. Removing b takes effect at once, though b
// was due next, while the added c is left for the next raise.
TEST(SecondaryAdEvents, HandlersRunInOrderAndARemovedOneNotAgain) {
  SecondaryAdEvent<int> event;
  std::string calls;
  // Declared before the first handler, which captures it by reference and reads it during the
  // raise, when it already holds b's handle.
  SubscriptionHandle second = 0;
  const SubscriptionHandle first = event.Add([&](int v) {
    calls += "a" + std::to_string(v);
    event.Remove(second);  // during the raise
    event.Add([&](int w) { calls += "c" + std::to_string(w); });
  });
  second = event.Add([&](int v) { calls += "b" + std::to_string(v); });
  EXPECT_EQ(event.Add(nullptr), 0u);
  event.Raise(1);
  EXPECT_EQ(calls, "a1") << "b was removed by a; c waits for the next raise";
  EXPECT_TRUE(event.Remove(first));
  calls.clear();
  event.Raise(2);
  EXPECT_EQ(calls, "c2");
  EXPECT_EQ(event.count(), 1u);
}

// A no does not cut the round short: for yes, no, yes all three handlers are called and the answer
// is no. With no handlers the answer is yes.
TEST(SecondaryAdQuestions, YesUnlessOneSaysNoAndEveryoneIsAsked) {
  const struct {
    std::vector<bool> answers;
    bool expected;
  } cases[] = {{{}, true}, {{true}, true}, {{false}, false}, {{true, false, true}, false}};
  for (const auto& c : cases) {
    SecondaryAdQuestion question;
    size_t asked = 0;
    for (bool a : c.answers) {
      // The answer is captured by value because the loop variable is gone by the time Ask runs.
      question.Add([&, a](const std::string& location) {
        EXPECT_EQ(location, "L");
        ++asked;
        return a;
      });
    }
    EXPECT_EQ(question.Ask("L"), c.expected);
    EXPECT_EQ(asked, c.answers.size());
  }
}

}  // namespace
}  // namespace busline::test
