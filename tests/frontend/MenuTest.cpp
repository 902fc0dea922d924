/*
 * Checks the screens before the garage: the splash and its timed exit, the main menu with its rate
 * and exit dialogs, the slide show, and the store links that the menu opens. Menu tests seed the
 * visit counter, open the scene, call handlers and compare which of three objects are active. The
 * splash test builds its own world for each case because the ad networks must be set up before the
 * scene loads. Timed checks count frames at 60 per second.
 */
#include <functional>

#include "FrontendWorld.h"
#include "ads/AdsPluginScript.h"
#include "frontend/MainMenuAnimationScript.h"
#include "frontend/MainMenuScriptNew.h"
#include "frontend/StoreLinks.h"
#include "platform/services/Application.h"
#include "platform/services/Screen.h"

namespace busline::test {
namespace {

// The splash is tried with and without the ad manager, since its exit must not depend on one being
// there.
std::string SplashScene(bool withAds) {
  return std::string(withAds ? std::string(kAdsObject) + ", " : "") +
         R"({"id": "splash", "components": [{"type": "SplashController"}]})";
}

// The active flags are the reverse of a normal visit, with the buttons hidden and both dialogs
// open, so the menu's start has to set all three itself.
const std::string kMenuObjects = std::string(kClickObject) + R"(,
  {"id": "menu", "components": [{"type": "MainMenuScriptNew", "MainMenuButtons": {"ref": "buttons"},
    "RateUsDialog": {"ref": "rate"}, "ExitDialog": {"ref": "exit"}}]},
  {"id": "buttons", "active": false}, {"id": "rate"}, {"id": "exit"})";

// Begins in a wrong state, with the first picture hidden, the others visible and currentImg at 3,
// so the start must reset everything to show picture 1 alone.
const std::string kSlideObjects = R"(
  {"id": "slides", "components": [{"type": "MainMenuAnimationScript", "img1": {"ref": "img1"},
    "img2": {"ref": "img2"}, "img3": {"ref": "img3"}, "img4": {"ref": "img4"},
    "currentImg": 3}]},
  {"id": "img1", "active": false}, {"id": "img2"}, {"id": "img3"}, {"id": "img4"})";

class MenuTest : public FrontendTest {
 protected:
  void OpenMenu() { Open("MainMenu", kMenuObjects, {"ModeSelection"}); }
  MainMenuScriptNew& menu() { return Get<MainMenuScriptNew>("menu"); }
  void ExpectState(bool buttons, bool rate, bool exit) {
    EXPECT_EQ(Active("buttons"), buttons);
    EXPECT_EQ(Active("rate"), rate);
    EXPECT_EQ(Active("exit"), exit);
  }
};

TEST(Splash, LeavesForTheMainMenuAfterThreeAndAHalfSecondsWhateverTheAdsDo) {
  const struct {
    const char* why;
    bool withAds;
    FillMode fill;
  } cases[] = {{"ads fill", true, FillMode::Fill},
               {"ads fail", true, FillMode::Fail},
               {"no ad manager at all", false, FillMode::Fill}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    TestWorld w(RegisterGameTypes);
    AdNetworkSystem& network = w.systems().ads();
    // Must precede the load, because the splash scene requests its ads while it starts.
    network.primary().SetFillMode(c.fill);
    w.WriteScene("Splash", "{\"objects\": [" + SplashScene(c.withAds) + "]}");
    w.WriteScene("MainMenu", R"({"objects": []})");
    ASSERT_TRUE(w.Load("Splash")) << w.lastError();
    // Unlike Open, Load here is not followed by a first frame, so these 210 steps begin with frame
    // 0.
    w.Step(210);  // frames 0..209: up to 3.4833 s
    EXPECT_EQ(w.engine().activeScene()->name(), "Splash");
    EXPECT_EQ(Screen::sleepTimeout(), Screen::kNeverSleep);
    // Still one request when the ads fail: the failure is not followed by another try within this
    // time.
    EXPECT_EQ(network.primary().CountLoads(AdKind::Interstitial), c.withAds ? 1u : 0u);
    EXPECT_EQ(network.secondary().autoCacheAds(), c.withAds) << "RequestKestrel before its start";
    w.Step();  // frame 210, at 3.5 s
    EXPECT_EQ(w.engine().activeScene()->name(), "MainMenu");
  }
}

TEST_F(MenuTest, TheRateUsDialogOpensOnEveryThirdVisitFromAFreshStore) {
  // A visit reads the counter, opens the dialog if it is a multiple of three, and stores it plus
  // one. A fresh store counts as 1, so visit 3 reads 3, opens the dialog and stores 4; visit 6 is
  // the next.
  const bool opens[] = {false, false, true, false, false, true, false};
  for (size_t visit = 0; visit < std::size(opens); ++visit) {
    SCOPED_TRACE("visit " + std::to_string(visit + 1));
    OpenMenu();
    ExpectState(!opens[visit], opens[visit], false);
    EXPECT_EQ(Stored("ShowRateDialog"), static_cast<int>(visit) + 2);
  }
}

TEST_F(MenuTest, AfterLikeTheDialogNeverOpensAgain) {
  // Makes this very visit the one on which the dialog is due.
  Prefs::SetInt("ShowRateDialog", 3);
  OpenMenu();
  ASSERT_TRUE(Active("rate"));
  const size_t from = world.log().size();
  menu().LikeButtonClicked();
  EXPECT_EQ(Stored("AlreadyRated"), 1);
  ExpectState(true, false, false);
  EXPECT_TRUE(click().isPlaying());
  EXPECT_EQ(world.LogFrom(from), "OpenURL: " + storelinks::GamePageLink());
  // All three are multiples of three, so the dialog would be due if AlreadyRated did not prevent
  // it. The counter still moves on.
  for (int count : {6, 9, 300}) {
    SCOPED_TRACE(count);
    Prefs::SetInt("ShowRateDialog", count);
    OpenMenu();
    ExpectState(true, false, false);
    EXPECT_EQ(Stored("ShowRateDialog"), count + 1);
  }
}

TEST_F(MenuTest, LaterClosesTheDialogForThisVisitOnly) {
  Prefs::SetInt("ShowRateDialog", 3);
  OpenMenu();
  menu().LaterButtonClicked();
  ExpectState(true, false, false);
  // Nothing is stored as rated, which is why the dialog returns at the next multiple, 6.
  EXPECT_EQ(Stored("AlreadyRated"), -1);
  Prefs::SetInt("ShowRateDialog", 6);
  OpenMenu();
  EXPECT_TRUE(Active("rate"));
}

TEST_F(MenuTest, ACountAtTheIntMaximumStaysThereInsteadOfOverflowing) {
  // Adding one here would overflow a signed int, which is undefined behaviour, so the counter has
  // to stop at the maximum.
  Prefs::SetInt("ShowRateDialog", INT_MAX);
  OpenMenu();
  EXPECT_EQ(Stored("ShowRateDialog"), INT_MAX);
}

TEST_F(MenuTest, TheBackKeyOpensTheExitDialogOverTheRateUsDialogAndNoKeepsIt) {
  Prefs::SetInt("ShowRateDialog", 3);
  OpenMenu();
  // The key must be down while the frame runs, as the menu looks at it in its per-frame update.
  world.engine().input().Press(Key::Escape);
  world.Step();
  world.engine().input().Release(Key::Escape);
  ExpectState(false, true, true);
  // No closes the exit dialog alone and brings the buttons back, even though the rate dialog is
  // still open.
  menu().NoButtonClicked();
  ExpectState(true, true, false);
}

TEST_F(MenuTest, TheBackKeyAndQuitOpenTheExitDialogAndYesQuits) {
  OpenMenu();
  menu().QuitButtonClicked();
  ExpectState(false, false, true);
  // Quit merely opens the dialog; the engine is asked to stop only after Yes.
  EXPECT_FALSE(world.engine().quitRequested());
  menu().YesButtonClicked();
  EXPECT_TRUE(world.engine().quitRequested());
}

TEST_F(MenuTest, TheStartAsksForATopRightBannerAndRunsAtNormalTime) {
  Time::setTimeScale(0);
  Open("MainMenu", std::string(kAdsObject) + ", " + kMenuObjects);
  EXPECT_EQ(Time::timeScale(), 1.0f);
  // The banner is requested at the start but appears only once its load has finished.
  world.Step(AdNetwork::kDefaultLoadFrames);
  const auto banners = ads.primary().bannersOnScreen();
  // An assertion rather than an expectation, because the next line reads the first element.
  ASSERT_EQ(banners.size(), 1u);
  EXPECT_EQ(banners[0].position, AdPosition::TopRight);
}

TEST_F(MenuTest, PlayWithNoInterstitialReadyStillGoesToModeSelection) {
  Open("MainMenu", std::string(kAdsObject) + ", " + kMenuObjects, {"ModeSelection"});
  const size_t from = world.log().size();
  // Only the opening frame has run, so the interstitial has had no time to load. Play must report
  // that and change the scene anyway.
  menu().PlayButtonClicked();
  EXPECT_TRUE(LogHas("Interstitial is not ready yet", from));
  EXPECT_TRUE(click().isPlaying());
  world.Step();
  EXPECT_EQ(Scene(), "ModeSelection");
}

TEST_F(MenuTest, MoreGamesOpensTheMakersStorePage) {
  OpenMenu();
  const size_t from = world.log().size();
  menu().MoreAppsButtonClicked();
  EXPECT_EQ(world.LogFrom(from), "OpenURL: " + storelinks::MakerPageLink());
  EXPECT_TRUE(click().isPlaying());
}

TEST_F(MenuTest, EachHandlerPlaysTheClickUnlessItIsInternal) {
  // The handlers run one after another on the same menu with no frames between them, so dialog
  // states carry over and only the sound is compared. Yes comes last because it requests the quit.
  const struct {
    const char* name;
    std::function<void(MainMenuScriptNew&)> call;
    bool clicks;
  } cases[] = {
      {"ShowRateDialog", &MainMenuScriptNew::ShowRateDialog, false},
      {"ShowExitDialog", &MainMenuScriptNew::ShowExitDialog, false},
      {"LaterButtonClicked", &MainMenuScriptNew::LaterButtonClicked, true},
      {"QuitButtonClicked", &MainMenuScriptNew::QuitButtonClicked, true},
      {"NoButtonClicked", &MainMenuScriptNew::NoButtonClicked, true},
      {"LikeButtonClicked", &MainMenuScriptNew::LikeButtonClicked, true},
      {"MoreAppsButtonClicked", &MainMenuScriptNew::MoreAppsButtonClicked, true},
      {"YesButtonClicked", &MainMenuScriptNew::YesButtonClicked, true},
  };
  OpenMenu();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Needed above all for the silent handlers: a click still playing from an earlier row would
    // make them look audible.
    click().Stop();
    c.call(menu());
    EXPECT_EQ(click().isPlaying(), c.clicks);
  }
}

TEST_F(MenuTest, TheSlideShowRestoresNormalTime) {
  Time::setTimeScale(0);
  Open("MainMenu", kSlideObjects);
  EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(MenuTest, TheSlideShowShowsEachPictureAloneForSixSeconds) {
  Open("MainMenu", kSlideObjects);  // frame 0, at 0 s
  // Steps add up, so the looks fall on frames 0, 359, 360, 720, 1080, 1439, 1440 and 1800. Picture
  // 1 lasts through frame 359 and picture 2 takes over at frame 360, exactly 6 s; at frame 1440,
  // or 24 s, the show wraps from picture 4 to picture 1.
  const struct {
    int frames;  // to step before looking; frame n runs at n / 60 s
    int shown;   // the one picture visible
  } cases[] = {{0, 1}, {359, 1}, {1, 2}, {360, 3}, {360, 4}, {359, 4}, {1, 1}, {360, 2}};
  for (const auto& c : cases) {
    world.Step(c.frames);
    SCOPED_TRACE("at frame " + std::to_string(Time::frameCount()));
    for (int i = 1; i <= 4; ++i)
      EXPECT_EQ(Active("img" + std::to_string(i)), i == c.shown) << "img" << i;
  }
}

TEST(StoreLinks, QueryValuesAreEscapedSoASettingCannotChangeTheQuery) {
  // Letters, dots, tildes, underscores and hyphens pass unchanged, while other bytes become a
  // percent sign and two hex digits. The ë takes two bytes in UTF-8 and so gives two escapes, and
  // an escaped & or = can no longer start a new parameter.
  const std::pair<const char*, const char*> cases[] = {
      {"org.busline.citydriver", "org.busline.citydriver"},
      {"Busline Studio", "Busline%20Studio"},
      {"a&hl=de", "a%26hl%3Dde"},
      {"Zoë~_-", "Zo%C3%AB~_-"},
      {"", ""},
  };
  for (auto [in, out] : cases)
    EXPECT_EQ(storelinks::EscapeQueryValue(in), out) << in;
}

TEST(StoreLinks, TheTwoPagesHaveTheStoresPathsAndQueries) {
  EXPECT_EQ(storelinks::DetailsPage("https://store.test", "org.busline.citydriver"),
            "https://store.test/store/apps/details?id=org.busline.citydriver");
  // Only the value is escaped; the & before hl belongs to the page's own query and stays as it is.
  EXPECT_EQ(storelinks::DeveloperPage("https://store.test", "Busline Studio"),
            "https://store.test/store/apps/developer?id=Busline%20Studio&hl=en");
  // The configured links are checked by form instead of by full text, so the test does not depend
  // on the configured names.
  for (const std::string& link : {storelinks::GamePageLink(), storelinks::MakerPageLink()}) {
    SCOPED_TRACE(link);
    EXPECT_TRUE(Application::IsOpenableLink(link));
    // Searching backwards from position 0 can match only at the very start, so this means that the
    // link begins with the host and path.
    EXPECT_EQ(link.rfind(std::string(storelinks::Host()) + "/store/apps/", 0), 0u);
  }
}

}  // namespace
}  // namespace busline::test
