/*
 * Drives the garage screen through its button handlers and checks the result in the stored
 * preferences, the active objects, the texts and the current scene. A test first seeds the store,
 * because the garage takes coins, bus states and the selected level from there, then opens a
 * generated scene, browses to a bus and calls handlers. Handlers act at once, whereas arrow
 * visibility, delayed loads, ads and the turntable need frames from world.Step, at 60 frames per
 * second of game time. The last test leaves the garage out and measures the turntable alone.
 */
#include <climits>
#include <functional>

#include "FrontendWorld.h"
#include "ads/AdsPluginScript.h"
#include "frontend/BusRotation.h"
#include "frontend/BusSelectionScriptNew.h"
#include "platform/ads_sdk/FullScreenOverlay.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace busline::test {
namespace {

// The index is the bus number minus 2, so kPrices[2] is the 300 coins of bus 4. The values repeat
// the busPrices array in GarageObjects, and both must change together.
const int kPrices[] = {100, 200, 300, 400, 500};  // buses 2..6

// The garage with every reference set; all six models and panels start active (the start hides
// them), the lock controls, dialogs and loading panel inactive.
std::string GarageObjects(bool withAds = false) {
  // Both strings begin each entry with a comma, so they can follow the click object and the slider
  // reference without any separator of their own.
  std::string models, refs;
  for (int bus = 1; bus <= 6; ++bus) {
    const std::string n = std::to_string(bus);
    models += R"(, {"id": "m)" + n + R"("}, {"id": "i)" + n + R"("})";
    // The script's fields are numbered four higher than the buses: bus 1 goes into Bus5 and
    // busInfo5, bus 6 into Bus10 and busInfo10.
    refs += R"(, "Bus)" + std::to_string(bus + 4) + R"(": {"ref": "m)" + n + R"("}, "busInfo)" +
            std::to_string(bus + 4) + R"(": {"ref": "i)" + n + R"("})";
  }
  // Several values differ from what the tests expect after the start, such as currentBus 4 and
  // currentlevel 0, so a start that kept the scene's values would fail. The slider's 7 lets a test
  // see that nothing has written to it yet.
  return std::string(withAds ? std::string(kAdsObject) + ", " : "") + kClickObject + models + R"(,
    {"id": "cash", "components": [{"type": "Text", "text": "?"}]},
    {"id": "buy", "active": false}, {"id": "lock", "active": false},
    {"id": "price", "components": [{"type": "Text"}]},
    {"id": "buyDialog", "active": false}, {"id": "cashDialog", "active": false},
    {"id": "videoDialog", "active": false}, {"id": "left"}, {"id": "right"},
    {"id": "loading", "active": false, "children": [{"id": "slider",
      "components": [{"type": "Slider", "minValue": 0, "maxValue": 100, "value": 7}]}]},
    {"id": "garage", "components": [{"type": "BusSelectionScriptNew",
      "cashText": {"ref": "cash"}, "BuyButton": {"ref": "buy"}, "Locked": {"ref": "lock"},
      "busPrices": [100, 200, 300, 400, 500], "BusPriceText": {"ref": "price"},
      "BuyDialog": {"ref": "buyDialog"}, "NotEnoughCashDialog": {"ref": "cashDialog"},
      "WatchVideoDialog": {"ref": "videoDialog"}, "leftButton": {"ref": "left"},
      "rightButton": {"ref": "right"}, "currentlevel": 0, "currentBus": 4,
      "Loading": {"ref": "loading"}, "slider": {"ref": "slider"})" +
         refs + "}]}";
}

class GarageTest : public FrontendTest {
 protected:
  void OpenGarage(bool withAds = false) {
    // The listed scenes are written as well so that a load started by Select or Back has a file to
    // open.
    Open("BusSelection", GarageObjects(withAds),
         {"Level7", "CityStuntMode", "ModeSelection", "Level0"});
  }
  BusSelectionScriptNew& garage() { return Get<BusSelectionScriptNew>("garage"); }
  std::string Cash() { return Get<Text>("cash").text; }
  std::string Price() { return Get<Text>("price").text; }
  // Browses from the current bus to `bus`.
  void BrowseTo(int bus) {
    // Goes through the real handlers, so the display changes as it would for a player and the
    // click sound plays. The target must be within 1 to 6: the handlers stop at the ends, so a
    // target of 7 would loop forever.
    while (garage().currentBus < bus)
      garage().RightButtonClicked();
    while (garage().currentBus > bus)
      garage().LeftButtonClicked();
  }
  // The one bus whose model and info panel show; 0 unless exactly one pair shows.
  int Shown() {
    // The count tells one visible bus from several: with models 2 and 3 both active, shown would
    // be 3 but count 2, and the result is 0. A model without its panel, or the reverse, fails the
    // expectation inside the loop.
    int shown = 0, count = 0;
    for (int bus = 1; bus <= 6; ++bus) {
      const bool model = Active("m" + std::to_string(bus));
      EXPECT_EQ(model, Active("i" + std::to_string(bus))) << bus;
      if (model) shown = bus, ++count;
    }
    return count == 1 ? shown : 0;
  }
  // The price text is not checked here because it does not follow the lock controls: after a
  // purchase they are hidden while the old price stays.
  void ExpectLockControls(bool shown) {
    EXPECT_EQ(Active("lock"), shown);
    EXPECT_EQ(Active("buy"), shown);
  }
};

TEST_F(GarageTest, AFreshStoreShowsBusOneAndNoCoins) {
  // Stopping time before the scene opens shows that the garage's start sets the scale back to 1.
  Time::setTimeScale(0);
  OpenGarage();
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_EQ(garage().currentBus, 1) << "whatever the scene said";
  EXPECT_EQ(Shown(), 1);
  // The start writes the coins with a leading space; after a purchase the text has none, so the
  // expected strings differ between tests.
  EXPECT_EQ(Cash(), " 0");
  ExpectLockControls(false);
  EXPECT_EQ(Price(), "");
  EXPECT_FALSE(Active("left"));
  EXPECT_TRUE(Active("right"));
}

TEST_F(GarageTest, BrowsingShowsExactlyOneBusAndItsLockStateForEveryNeighbouringPair) {
  Prefs::SetInt("Bus3Status", 1);
  Prefs::SetInt("Bus5Status", 7);  // neither bought nor locked: the display stays as it was
  OpenGarage();
  // The cases are one continuous walk, and their order matters for bus 5. Its status 7 changes
  // nothing, so it shows the price of the bus before it: 300coins coming from bus 4, 500coins
  // coming back from bus 6.
  const struct {
    bool right;
    int bus;
    bool locked;
    const char* price;
  } cases[] = {{true, 2, true, "100coins"},  {true, 3, false, ""},
               {true, 4, true, "300coins"},  {true, 5, true, "300coins"},
               {true, 6, true, "500coins"},  {false, 5, true, "500coins"},
               {false, 4, true, "300coins"}, {false, 3, false, ""},
               {false, 2, true, "100coins"}, {false, 1, false, ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.right ? "right to " : "left to ") + std::to_string(c.bus));
    // Silences the click of the previous step, so a playing source can only come from the handler
    // called next.
    click().Stop();
    c.right ? garage().RightButtonClicked() : garage().LeftButtonClicked();
    EXPECT_TRUE(click().isPlaying());
    EXPECT_EQ(garage().currentBus, c.bus);
    EXPECT_EQ(Shown(), c.bus);
    ExpectLockControls(c.locked);
    EXPECT_EQ(Price(), c.price);
    // The arrows are set by the per-frame update and not by the browse handler, so a frame must
    // run before they are checked.
    world.Step();
    EXPECT_EQ(Active("left"), c.bus != 1);
    EXPECT_EQ(Active("right"), c.bus != 6);
  }
}

TEST_F(GarageTest, TheArrowsAtTheEndsOnlyClick) {
  OpenGarage();
  // Calling the handler directly bypasses the hidden arrow, so this tests the handler's own limit.
  garage().LeftButtonClicked();
  EXPECT_EQ(garage().currentBus, 1);
  EXPECT_EQ(Shown(), 1);
  BrowseTo(6);
  garage().RightButtonClicked();
  EXPECT_EQ(garage().currentBus, 6);
  EXPECT_EQ(Shown(), 6);
}

TEST_F(GarageTest, TheBuyButtonOpensTheDialogThatTheCoinsAllow) {
  // Bus 4 costs 300, so the cases have 299, 300 and 301 coins; the price itself is already enough.
  const struct {
    const char* why;
    int cash;
    const char* dialog;
  } cases[] = {{"one coin short", kPrices[2] - 1, "cashDialog"},
               {"exactly the price", kPrices[2], "buyDialog"},
               {"more than the price", kPrices[2] + 1, "buyDialog"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    // Must come before the coins are written, since replacing the store drops what was in it.
    FreshStore();
    Prefs::SetInt("UserCash", c.cash);
    OpenGarage();
    BrowseTo(4);
    click().Stop();
    garage().BuyButtonClicked();
    EXPECT_TRUE(click().isPlaying());
    EXPECT_TRUE(Active(c.dialog));
    EXPECT_FALSE(Active(std::string(c.dialog) == "buyDialog" ? "cashDialog" : "buyDialog"));
    // The bus is still locked, but its lock controls and the arrows give way to the open dialog.
    ExpectLockControls(false);
    EXPECT_FALSE(Active("left"));
    EXPECT_FALSE(Active("right"));
    world.Step();
    EXPECT_TRUE(Active("left")) << "the per-frame rule wins over the hiding";
    // Stored returns -1 for a missing key, so opening a dialog has written no status.
    EXPECT_EQ(Stored("Bus4Status"), -1);
  }
}

TEST_F(GarageTest, BuyingWithExactlyThePriceLeavesNoCoinsAndTouchesNoOtherBus) {
  Prefs::SetInt("UserCash", kPrices[2]);
  OpenGarage();
  BrowseTo(4);
  garage().BuyButtonClicked();
  garage().YesButtonClickedBuyDialog();
  EXPECT_EQ(Stored("Bus4Status"), 1);
  // A stored 0 differs from the -1 of a missing key, so this also shows that the new balance was
  // written.
  EXPECT_EQ(Stored("UserCash"), 0);
  EXPECT_EQ(Cash(), "0");
  EXPECT_FALSE(Active("buyDialog"));
  ExpectLockControls(false);
  // No frame has run since the dialog hid the arrows, so the Yes handler itself must bring them
  // back.
  EXPECT_TRUE(Active("left"));
  EXPECT_TRUE(Active("right"));
  EXPECT_EQ(Price(), "300coins") << "kept until the next browse";
  // Bus 1 is in the list too: it can be used without a stored status, and buying another bus does
  // not create one.
  for (int bus : {1, 2, 3, 5, 6})
    EXPECT_EQ(Stored("Bus" + std::to_string(bus) + "Status"), -1) << bus;
}

TEST_F(GarageTest, NoAndOkCloseTheirDialogAndShowTheLockControlsAgain) {
  // Bus 2 costs 100, so 1000 coins open the purchase dialog and 0 coins open the other one.
  const struct {
    const char* why;
    int cash;
    const char* dialog;
    std::function<void(BusSelectionScriptNew&)> close;
  } cases[] = {
      {"no", 1000, "buyDialog", &BusSelectionScriptNew::NoButtonClickedBuyDialog},
      {"ok", 0, "cashDialog", &BusSelectionScriptNew::OkButtonNotEnoughCash},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    FreshStore();
    Prefs::SetInt("UserCash", c.cash);
    OpenGarage();
    BrowseTo(2);
    garage().BuyButtonClicked();
    // Opening the dialog has already played the click, so it is stopped to hear the one from
    // closing.
    click().Stop();
    c.close(garage());
    EXPECT_TRUE(click().isPlaying());
    EXPECT_FALSE(Active(c.dialog));
    ExpectLockControls(true);
    EXPECT_EQ(Stored("UserCash"), c.cash);
    EXPECT_EQ(Stored("Bus2Status"), -1);
  }
}

TEST_F(GarageTest, SelectOnALockedBusOffersItForSaleAndStoresNothing) {
  // Both passes share one store, which works because each sets the same two keys and Select adds
  // nothing.
  for (int cash : {0, 5000}) {
    SCOPED_TRACE(cash);
    Prefs::SetInt("UserCash", cash);
    Prefs::SetInt("SelectedMode", 2);
    OpenGarage();
    BrowseTo(3);
    garage().SelectButtonClicked();
    EXPECT_TRUE(Active(cash ? "buyDialog" : "cashDialog"));
    EXPECT_EQ(Stored("SelectedBus"), -1);
    EXPECT_FALSE(Active("loading"));
    // Three seconds is longer than the two-second delay of a successful Select, so a load
    // scheduled by mistake would have happened by now.
    world.Step(180);
    EXPECT_EQ(Scene(), "BusSelection");
  }
}

TEST_F(GarageTest, SelectLoadsTheSceneOfTheStoredModeTwoSecondsLater) {
  // Mode 2 loads the level named by CurrentLevel and mode 1 the stunt scene. In the last row 0
  // means that the key is left out of the store, not that 0 is written.
  const struct {
    const char* why;
    int mode, bus;
    bool bought;
    const char* scene;  // the scene in the end
  } cases[] = {{"level 7, bus 1", 2, 1, false, "Level7"},
               {"level 7, bought bus 5", 2, 5, true, "Level7"},
               {"stunt mode, whatever the level", 1, 1, false, "CityStuntMode"},
               {"no mode stored: nothing loads", 0, 1, false, "BusSelection"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    FreshStore();
    if (c.mode) Prefs::SetInt("SelectedMode", c.mode);
    Prefs::SetInt("CurrentLevel", 7);
    if (c.bought) Prefs::SetInt("Bus" + std::to_string(c.bus) + "Status", 1);
    OpenGarage();  // frame 0, at 0 s
    BrowseTo(c.bus);
    garage().SelectButtonClicked();
    EXPECT_EQ(Stored("SelectedBus"), c.bus);
    // The level comes from the store and replaces the scene's 0.
    EXPECT_EQ(garage().currentlevel, 7);
    EXPECT_TRUE(Active("loading"));
    EXPECT_FALSE(Active("buyDialog"));
    // Opening ran frame 0, so this runs frames 1 to 119, and frame 120 is the first at the full
    // two seconds.
    world.Step(119);  // up to 1.983 s
    EXPECT_EQ(Scene(), "BusSelection");
    EXPECT_EQ(Get<Slider>("loading/slider").value(), 7.0f) << "the scene's value during the delay";
    world.Step();  // frame 120 starts the load, which takes two frames
    EXPECT_EQ(Scene(), "BusSelection");
    world.Step();
    EXPECT_EQ(Scene(), c.scene);
    if (c.mode == 0) {
      EXPECT_TRUE(Active("loading")) << "the panel stays up";
    }
  }
}

TEST_F(GarageTest, AfterAPurchaseSelectLoadsWithoutAnotherDialog) {
  // Bus 3 costs 200, which leaves 50 coins.
  Prefs::SetInt("UserCash", 250);
  Prefs::SetInt("SelectedMode", 1);
  OpenGarage();
  BrowseTo(3);
  garage().BuyButtonClicked();
  garage().YesButtonClickedBuyDialog();
  // Called with no frame in between, so the purchase must count as soon as Yes returns.
  garage().SelectButtonClicked();
  EXPECT_FALSE(Active("buyDialog"));
  EXPECT_FALSE(Active("cashDialog"));
  EXPECT_EQ(Stored("SelectedBus"), 3);
  EXPECT_EQ(Stored("UserCash"), 50);
  world.Step(121);  // the load starts at frame 120 and switches at the end of frame 121
  EXPECT_EQ(Scene(), "CityStuntMode");
}

TEST_F(GarageTest, EachWatchedVideoPaysFiftyCoinsAndAnAbandonedOneNothing) {
  Prefs::SetInt("UserCash", 30);
  OpenGarage(true);
  // The balance carries over from row to row: 30 + 50 = 80, still 80 after the early close, then
  // 130.
  const struct {
    const char* why;
    bool watched;
    const char* cash;
  } cases[] = {
      {"first video", true, "80"}, {"closed early", false, "80"}, {"second video", true, "130"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    // Runs in each pass because the next video has to load before it can be shown.
    world.Step(AdNetwork::kDefaultLoadFrames);  // the rewarded ad has loaded
    garage().watchVideoClick();
    EXPECT_TRUE(Active("videoDialog"));
    garage().ShowAd();
    EXPECT_FALSE(Active("videoDialog"));
    world.Step();
    // Stops the test here if no rewarded ad is on screen, as the outcome below would then mean
    // nothing.
    ASSERT_EQ(ads.overlay().kind(), FullScreenKind::Rewarded);
    c.watched ? ads.overlay().Watch() : ads.overlay().Close();
    world.Step(2);
    EXPECT_EQ(Cash(), c.cash);
  }
  EXPECT_EQ(Stored("UserCash"), 130);
}

TEST_F(GarageTest, TheGarageListensToRewardsOnlyWhileEnabled) {
  Prefs::SetInt("UserCash", 10);
  OpenGarage(true);
  AdsPluginScript& manager = *AdsPluginScript::Instance();
  EXPECT_EQ(manager.onRewardedAdComplete.listenerCount(), 1u);
  // Raises the event directly, without showing an ad; the garage pays 10 + 50 = 60.
  manager.onRewardedAdComplete.Raise();
  EXPECT_EQ(Stored("UserCash"), 60);
  world.Find("garage")->SetActive(false);
  EXPECT_EQ(manager.onRewardedAdComplete.listenerCount(), 0u);
  manager.onRewardedAdComplete.Raise();
  EXPECT_EQ(Stored("UserCash"), 60);
  // Counted just before enabling, so that loads requested earlier do not matter.
  const size_t loads = ads.primary().CountLoads(AdKind::Rewarded);
  world.Find("garage")->SetActive(true);
  EXPECT_EQ(ads.primary().CountLoads(AdKind::Rewarded), loads + 1) << "a fresh video on enable";
  // One listener and not two: a second registration would pay every reward twice.
  EXPECT_EQ(manager.onRewardedAdComplete.listenerCount(), 1u);
}

TEST_F(GarageTest, ARewardAtTheCoinMaximumKeepsTheMaximum) {
  // Adding 50 would pass the maximum by 30, so the sum has to be capped instead of computed in a
  // plain int.
  Prefs::SetInt("UserCash", INT_MAX - 20);
  OpenGarage();
  garage().givereward();
  EXPECT_EQ(Stored("UserCash"), INT_MAX);
  EXPECT_EQ(Cash(), std::to_string(INT_MAX));
}

TEST_F(GarageTest, BackGoesToModeSelectionAndCheatBuysEveryBusWithoutRefreshing) {
  OpenGarage();
  BrowseTo(2);
  garage().Cheat();
  for (int bus = 1; bus <= 6; ++bus)
    EXPECT_EQ(Stored("Bus" + std::to_string(bus) + "Status"), 1) << bus;
  // Cheat changes only the store here; bus 2 keeps the lock controls it had, although its status
  // is now bought.
  ExpectLockControls(true);
  garage().BackButtonClicked();
  EXPECT_TRUE(click().isPlaying());
  // Back has no delay, so a single frame is enough to reach the other scene, unlike Select.
  world.Step();
  EXPECT_EQ(Scene(), "ModeSelection");
}

TEST_F(GarageTest, WithoutReferencesTheLockControlsAreFoundByName) {
  // These names differ in spelling or case from the ids in GarageObjects, and the references are
  // null, so the script can reach the objects only by looking up the names.
  Open("BusSelection", std::string(kClickObject) + R"(,
    {"id": "locked"}, {"id": "Buy"}, {"id": "BusPrice", "components": [{"type": "Text",
      "text": "200coins"}]},
    {"id": "garage", "components": [{"type": "BusSelectionScriptNew", "Locked": null,
      "BuyButton": null, "BusPriceText": null}]})");
  // Taken after opening, so that only lines logged by the call below are compared.
  const size_t from = world.log().size();
  garage().HideLockAndResetPrice();
  EXPECT_FALSE(Active("locked"));
  EXPECT_FALSE(Active("Buy"));
  EXPECT_EQ(Get<Text>("BusPrice").text, "");
  EXPECT_EQ(world.LogFrom(from), "");
}

TEST_F(GarageTest, AMissingPriceIsReportedAndTheBusCannotBeBought) {
  Prefs::SetInt("UserCash", 100000);
  std::string objects = GarageObjects();
  // 25 is the length of the array text, which must match GarageObjects exactly; otherwise find
  // fails and replace throws. Two prices cover buses 2 and 3, leaving bus 4 as the first without
  // one.
  objects.replace(objects.find("[100, 200, 300, 400, 500]"), 25, "[100, 200]");
  Open("BusSelection", objects);
  BrowseTo(4);
  EXPECT_EQ(Price(), "");
  ExpectLockControls(true);
  garage().BuyButtonClicked();
  // Even 100000 coins do not help: a bus without a price is treated as too expensive.
  EXPECT_TRUE(Active("cashDialog"));
  EXPECT_TRUE(
      LogHas("BusSelectionScriptNew.busPrices has no price for bus 4; it cannot be bought"));
}

TEST_F(GarageTest, TheTurntableTurnsThirtyDegreesPerSecondOfGameTime) {
  const struct {
    float timeScale;
    float degrees;  // after one second of frames
  } cases[] = {{1, 30}, {0.5f, 15}, {0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.timeScale);
    Open("BusSelection", R"({"id": "bus", "transform": {"rotation": [0, 10, 0]},
      "components": [{"type": "BusRotation"}]})");
    Transform& t = world.Find("bus")->transform();
    // Read after the opening frame, which may already have turned the bus, so only the next 60
    // frames are measured. The angle stays far below 360, so no wrap-around disturbs the sum.
    const float before = t.localEulerAngles().y;
    Time::setTimeScale(c.timeScale);
    world.Step(60);
    EXPECT_NEAR(t.localEulerAngles().y, before + c.degrees, 1e-3);
    EXPECT_NEAR(t.localEulerAngles().x, 0, 1e-3);
    EXPECT_NEAR(t.localEulerAngles().z, 0, 1e-3);
  }
}

}  // namespace
}  // namespace busline::test
