#pragma once

#include <optional>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Event.h"
#include "platform/core/TypeInfo.h"

namespace busline {

class AdsPluginScript;
class Slider;
class Text;

// The bus garage ("BusSelection"): one of six buses on display, browsed with two arrows; bus 1 is
// always available, buses 2..6 are bought with the stored coins ("Bus<n>Status" = 1); a watched
// rewarded video pays kVideoReward coins; select stores "SelectedBus" and, kLoadDelaySeconds
// later, loads the chosen level (mode 2) or the stunt course (mode 1) behind the loading panel.
// Every control handler plays the click sound first unless its line says otherwise.
//
// The dialogs and the loading panel must cover the screen and take every touch: the per-frame
// arrow rule keeps the arrows active under them.
class BusSelectionScriptNew : public Behaviour {
 public:
  static constexpr int kBusCount = 6;
  static constexpr int kVideoReward = 50;        // coins per rewarded video watched to its end
  static constexpr float kLoadDelaySeconds = 2;  // game seconds from select to the load

  Ref<Text> cashText;                   // the coins: " " + coins at Start, coins alone after
  Ref<GameObject> BuyButton;            // buy button of the bus on display; found by the name
                                        // "Buy" when unset
  Ref<GameObject> Locked;               // lock marker of the bus on display; "locked" when unset
  std::vector<int> busPrices;           // coins, buses 2..6 at index bus - 2; 5 values above 0
  Ref<Text> BusPriceText;               // the locked bus's price + "coins"; the Text of the
                                        // object "BusPrice" when unset
  Ref<GameObject> BuyDialog;            // purchase confirmation with yes and no
  Ref<GameObject> NotEnoughCashDialog;  // shown when the coins do not cover the price
  Ref<GameObject> WatchVideoDialog;     // the offer of coins for a video
  Ref<GameObject> leftButton;           // browse arrow: active exactly when currentBus != 1
  Ref<GameObject> rightButton;          // browse arrow: active exactly when currentBus != 6
  Ref<GameObject> Bus5;                 // display model of bus 1
  Ref<GameObject> Bus6;                 // display model of bus 2
  Ref<GameObject> Bus7;                 // display model of bus 3
  Ref<GameObject> Bus8;                 // display model of bus 4
  Ref<GameObject> Bus9;                 // display model of bus 5
  Ref<GameObject> Bus10;                // display model of bus 6
  Ref<GameObject> busInfo5;             // info panel of bus 1
  Ref<GameObject> busInfo6;             // info panel of bus 2
  Ref<GameObject> busInfo7;             // info panel of bus 3
  Ref<GameObject> busInfo8;             // info panel of bus 4
  Ref<GameObject> busInfo9;             // info panel of bus 5
  Ref<GameObject> busInfo10;            // info panel of bus 6
  int currentlevel = 0;                 // "CurrentLevel" (default 0) read at select; names the
                                        // level scene
  int currentBus = 1;                   // 1..6, the bus on display; 1 from Awake on
  Ref<GameObject> Loading;              // the loading panel; inactive until a bus is chosen
  Ref<Slider> slider;                   // progress on the loading panel, range 0..100

  void Awake() override;  // currentBus = 1
  // Each enable: a fresh rewarded ad is fetched and givereward listens to the ad manager's
  // onRewardedAdComplete; OnDisable stops listening.
  void OnEnable() override;
  void OnDisable() override;
  // Once, in the first frame: time scale 1, only bus 1's model and info panel shown, " " +
  // "UserCash" (default 0) in cashText. The lock state is not evaluated (bus 1 has none).
  void Start() override;
  // Every frame: the arrow rule (see leftButton, rightButton), over any other showing or hiding.
  void Update() override;

  // Browsing: the previous (next) bus's model and info panel alone, currentBus moved, BusStatus.
  // At bus 1 (bus 6) only the click plays.
  void LeftButtonClicked();
  void RightButtonClicked();
  // Lock display of bus `busNumber` (1..6; others do nothing): bus 1 or bought: hidden and empty
  // price; flag 0: lock marker and buy button on, price + "coins"; any other flag: unchanged.
  void BusStatus(int busNumber);
  void HideLockAndResetPrice();  // lock marker and buy button off, price label empty
  // "UserCash" below the price of currentBus: the not-enough-coins dialog, else the purchase
  // dialog; then HideLockedButtons. A bus without a price counts as not affordable.
  void BuyButtonClicked();
  void HideLockedButtons();  // buy button, lock marker and both arrows off
  void ShowLockedButtons();  // buy button, lock marker and both arrows on
  // Buys currentBus: dialog off, arrows on, "Bus<n>Status" = 1, "UserCash" - price stored and
  // shown alone. Only the purchase dialog calls it, after the coins were found sufficient.
  void YesButtonClickedBuyDialog();
  void NoButtonClickedBuyDialog();  // purchase dialog off, ShowLockedButtons
  void OkButtonNotEnoughCash();     // not-enough-coins dialog off, ShowLockedButtons
  // Bus 1 or a bought bus: "SelectedBus" = currentBus, currentlevel read, panel on, loadGamaplay
  // in kLoadDelaySeconds. A locked bus: BuyButtonClicked instead; nothing stored.
  void SelectButtonClicked();
  // "SelectedMode" (default 0): 2 starts WaitforLoadLevels, 1 WaitforLoadCityStuntMode, any
  // other value nothing (the panel stays up).
  void loadGamaplay();
  void watchVideoClick();  // the watch-video dialog on
  void ShowAd();           // the dialog off, then the ad manager's rewarded ad
  // The ad manager's reward: "UserCash" + kVideoReward (held at the int maximum) stored and
  // shown alone; no click sound.
  void givereward();
  void BackButtonClicked();  // immediate load of "ModeSelection"
  void HideAllBuses();       // the six display models off
  void HideAllInfo();        // the six info panels off
  // Developer control only: "Bus1Status".."Bus6Status" = 1, without refreshing the display.
  void Cheat();

  // The asynchronous loads with progress (LoadWithProgress) of "Level" + currentlevel and
  // "CityStuntMode"; started by loadGamaplay.
  Routine WaitforLoadLevels();
  Routine WaitforLoadCityStuntMode();

  static void Describe(TypeInfo<BusSelectionScriptNew>& t);

 private:
  std::optional<int> PriceOf(int busNumber) const;  // none for bus 1 or a missing element
  void Show(int busNumber);                         // that bus's model and info panel alone
  void ShowCoins(int coins);                        // cashText = the coins alone

  Ref<AdsPluginScript> rewardSource_;  // the manager whose event givereward listens to
  Event::Handle rewardListener_ = 0;   // 0 while not listening
};

}  // namespace busline
