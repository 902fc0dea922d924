/*
 * Runs the garage screen, where buses are browsed, bought with coins and chosen for the next
 * drive. The arrows go through Show, which swaps model and panel and lets BusStatus set the lock
 * display. Select either stores the choice and starts a delayed load, or falls into the purchase
 * path of BuyButtonClicked and its dialogs. Coins and bought flags live in Prefs and are read
 * again at each use, so purchases and video rewards share one balance; currentBus ties the
 * handlers together.
 */
#include "frontend/BusSelectionScriptNew.h"

#include <array>

#include "frontend/Frontend_internal.h"
#include "platform/core/FindRequired.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "state/PrefKeys.h"
#include "state/SceneCatalogue.h"
#include "state/SceneLoading.h"
#include "state/SceneSounds.h"

namespace busline {

using frontend_internal::WithAds;

namespace {

using Member = Ref<GameObject> BusSelectionScriptNew::*;
using S = BusSelectionScriptNew;

// Bus n's display model and info panel, at index n - 1.
constexpr std::array<Member, S::kBusCount> kModels{&S::Bus5, &S::Bus6, &S::Bus7,
                                                   &S::Bus8, &S::Bus9, &S::Bus10};
// Must keep the same order as kModels, since Show uses one index for both: bus 3 is index 2, Bus7
// with busInfo7.
constexpr std::array<Member, S::kBusCount> kInfos{&S::busInfo5, &S::busInfo6, &S::busInfo7,
                                                  &S::busInfo8, &S::busInfo9, &S::busInfo10};

// Guards the table lookups; a number outside 1..kBusCount would index past the arrays.
bool IsBus(int busNumber) {
  return busNumber >= 1 && busNumber <= S::kBusCount;
}

int Coins() {
  return Prefs::GetInt(prefkeys::kUserCash, prefkeys::kUserCashDefault);
}

// Bus 1 gets no special treatment here; callers that treat it as always available test for it
// themselves.
int BoughtFlag(int busNumber) {
  return Prefs::GetInt(prefkeys::BusStatusKey(busNumber), prefkeys::kBusStatusDefault);
}

// The reference when the scene set it, else the active object of that name.
GameObject* OrByName(const Ref<GameObject>& ref, const char* name, const Component& asker) {
  if (GameObject* o = ref.Peek()) return o;
  return FindRequired(name, asker);
}

}  // namespace

void BusSelectionScriptNew::Awake() {
  // Replaces whatever value the scene gave, so that currentBus agrees with the first bus that
  // Start puts on display.
  currentBus = 1;
}

void BusSelectionScriptNew::OnEnable() {
  WithAds([this](AdsPluginScript& ads) {
    ads.CreateAndLoadRewardedAd();
    // The manager is remembered along with the handle, so OnDisable removes the listener from the
    // very object it was added to.
    rewardSource_.Set(&ads);
    // The listener captures this, so it must be removed before the object goes away; OnDisable
    // does that.
    rewardListener_ = ads.onRewardedAdComplete.Add([this] { givereward(); });
  });
}

void BusSelectionScriptNew::OnDisable() {
  if (AdsPluginScript* ads = rewardSource_.Peek())
    ads->onRewardedAdComplete.Remove(rewardListener_);
  // Both are cleared so that another disable without an enable in between finds no manager and
  // does not use a stale handle.
  rewardSource_.Reset();
  rewardListener_ = 0;
}

void BusSelectionScriptNew::Start() {
  // The load delay after select counts game seconds, so a time scale of 0 carried over from a
  // paused scene would keep it from ever running out.
  Time::setTimeScale(1);
  HideAllBuses();
  HideAllInfo();
  SetActive(busInfo5, true);
  SetActive(Bus5, true);
  const int coins = Coins();
  cashText.With([coins](Text& t) { t.text = " " + std::to_string(coins); });
}

void BusSelectionScriptNew::Update() {
  // Running each frame, this has the last word over HideLockedButtons and ShowLockedButtons. The
  // latter switches both arrows on even at bus 1, and the next Update turns the left one off
  // again.
  SetActive(leftButton, currentBus != 1);
  SetActive(rightButton, currentBus != kBusCount);
}

void BusSelectionScriptNew::LeftButtonClicked() {
  PlayClickSound(*this);
  if (IsBus(currentBus - 1)) Show(currentBus - 1);
}

void BusSelectionScriptNew::RightButtonClicked() {
  PlayClickSound(*this);
  if (IsBus(currentBus + 1)) Show(currentBus + 1);
}

// Expects busNumber in 1..kBusCount and does not check it; both arrow handlers test with IsBus
// first. Hiding everything before showing one means the previous bus need not be known.
void BusSelectionScriptNew::Show(int busNumber) {
  HideAllBuses();
  SetActive(this->*kModels[static_cast<size_t>(busNumber - 1)], true);
  HideAllInfo();
  SetActive(this->*kInfos[static_cast<size_t>(busNumber - 1)], true);
  currentBus = busNumber;
  BusStatus(busNumber);
}

void BusSelectionScriptNew::BusStatus(int busNumber) {
  if (!IsBus(busNumber)) return;
  // Bus 1 is settled before its flag is read, so it shows as unlocked even when nothing was ever
  // stored for it.
  if (busNumber == 1) {
    HideLockAndResetPrice();
    return;
  }
  const int flag = BoughtFlag(busNumber);
  if (flag == prefkeys::kBusStatusBought) {
    HideLockAndResetPrice();
  } else if (flag == prefkeys::kBusStatusDefault) {
    SetActive(Locked, true);
    SetActive(BuyButton, true);
    // A bus without a price still gets the lock and the buy button, but with an empty label.
    const std::optional<int> price = PriceOf(busNumber);
    BusPriceText.With(
        [&price](Text& t) { t.text = price ? std::to_string(*price) + "coins" : std::string(); });
  }
}

// Each part uses the scene's reference first and is looked up by name only when that is unset. The
// three are handled separately, so one that is not found does not keep the others from being
// cleared.
void BusSelectionScriptNew::HideLockAndResetPrice() {
  if (GameObject* lock = OrByName(Locked, "locked", *this)) lock->SetActive(false);
  if (GameObject* buy = OrByName(BuyButton, "Buy", *this)) buy->SetActive(false);
  Text* price = BusPriceText.Peek();
  if (!price) price = RequiredComponent<Text>(FindRequired("BusPrice", *this), *this);
  if (price) price->text.clear();
}

void BusSelectionScriptNew::BuyButtonClicked() {
  PlayClickSound(*this);
  const std::optional<int> price = PriceOf(currentBus);
  // Having exactly the price is enough: 200 coins buy a bus that costs 200. A bus with no price
  // fails the test before the value is read.
  const bool affordable = price && Coins() >= *price;
  SetActive(affordable ? BuyDialog : NotEnoughCashDialog, true);
  HideLockedButtons();
}

void BusSelectionScriptNew::HideLockedButtons() {
  SetActive(BuyButton, false);
  SetActive(Locked, false);
  SetActive(leftButton, false);
  SetActive(rightButton, false);
}

void BusSelectionScriptNew::ShowLockedButtons() {
  SetActive(BuyButton, true);
  SetActive(Locked, true);
  SetActive(leftButton, true);
  SetActive(rightButton, true);
}

// Coins are not checked again here; it relies on BuyButtonClicked having opened this dialog only
// when they covered the price. Only the arrows come back on, since the lock and buy button, hidden
// at that point, are no longer needed for a bought bus.
void BusSelectionScriptNew::YesButtonClickedBuyDialog() {
  PlayClickSound(*this);
  SetActive(BuyDialog, false);
  SetActive(leftButton, true);
  SetActive(rightButton, true);
  const std::optional<int> price = PriceOf(currentBus);
  if (!price) return;  // nothing to pay, so nothing is bought
  Prefs::SetInt(prefkeys::BusStatusKey(currentBus), prefkeys::kBusStatusBought);
  // With 500 coins and a price of 200 this stores 300. Prices are limited to 0 or more in
  // Describe, so negating one cannot overflow.
  const int coins = frontend_internal::SaturatingAdd(Coins(), -*price);
  Prefs::SetInt(prefkeys::kUserCash, coins);
  ShowCoins(coins);
}

void BusSelectionScriptNew::NoButtonClickedBuyDialog() {
  PlayClickSound(*this);
  SetActive(BuyDialog, false);
  // The bus is still locked, so its lock marker and buy button return along with the arrows.
  ShowLockedButtons();
}

void BusSelectionScriptNew::OkButtonNotEnoughCash() {
  PlayClickSound(*this);
  SetActive(NotEnoughCashDialog, false);
  ShowLockedButtons();
}

void BusSelectionScriptNew::SelectButtonClicked() {
  PlayClickSound(*this);
  // currentBus is also a scene field, so the range is tested before a key is built from it; a
  // number out of range counts as not bought.
  const int flag = IsBus(currentBus) ? BoughtFlag(currentBus) : prefkeys::kBusStatusDefault;
  if (flag == prefkeys::kBusStatusBought || currentBus == 1) {
    Prefs::SetInt(prefkeys::kSelectedBus, currentBus);
    // Read now and kept in the field, because WaitforLoadLevels needs it only after the delay.
    currentlevel = Prefs::GetInt(prefkeys::kCurrentLevel, 0);
    SetActive(Loading, true);
    // The call is made by name, and Describe registers the method under the same spelling; change
    // the string, the method and that entry together.
    Invoke("loadGamaplay", kLoadDelaySeconds);
  } else {
    BuyButtonClicked();
  }
}

void BusSelectionScriptNew::loadGamaplay() {
  const int mode = Prefs::GetInt(prefkeys::kSelectedMode, prefkeys::kSelectedModeDefault);
  if (mode == prefkeys::kModeLevels) {
    StartRoutine(WaitforLoadLevels());
  } else if (mode == prefkeys::kModeStunt) {
    StartRoutine(WaitforLoadCityStuntMode());
  }
}

void BusSelectionScriptNew::watchVideoClick() {
  PlayClickSound(*this);
  SetActive(WatchVideoDialog, true);
}

// Pays nothing itself. The coins arrive through givereward once the ad manager raises its
// completion event, so closing the dialog first does not affect the reward.
void BusSelectionScriptNew::ShowAd() {
  PlayClickSound(*this);
  SetActive(WatchVideoDialog, false);
  WithAds([](AdsPluginScript& ads) { ads.ShowRewardedAd(); });
}

void BusSelectionScriptNew::givereward() {
  // The balance is read from the store at the moment of the reward, so coins spent since the ad
  // was requested are accounted for. With 120 coins the result is 170.
  const int coins = frontend_internal::SaturatingAdd(Coins(), kVideoReward);
  Prefs::SetInt(prefkeys::kUserCash, coins);
  ShowCoins(coins);
}

void BusSelectionScriptNew::BackButtonClicked() {
  PlayClickSound(*this);
  SceneManager::LoadScene(scenes::kModeSelection);
}

void BusSelectionScriptNew::HideAllBuses() {
  for (Member m : kModels)
    SetActive(this->*m, false);
}

void BusSelectionScriptNew::HideAllInfo() {
  for (Member m : kInfos)
    SetActive(this->*m, false);
}

// Writes only the flags; a lock already on screen stays until BusStatus runs again, for example
// after browsing away and back.
void BusSelectionScriptNew::Cheat() {
  for (int bus = 1; bus <= kBusCount; ++bus)
    Prefs::SetInt(prefkeys::BusStatusKey(bus), prefkeys::kBusStatusBought);
}

Routine BusSelectionScriptNew::WaitforLoadLevels() {
  return LoadWithProgress(scenes::LevelScene(currentlevel), slider);
}

Routine BusSelectionScriptNew::WaitforLoadCityStuntMode() {
  return LoadWithProgress(std::string(scenes::kCityStuntMode), slider);
}

// Bus 2 is index 0 and bus 6 index 4. With only three prices in the scene, buses 2 to 4 have one,
// while bus 5 asks for index 3, logs a line and returns none. Callers must treat none as not for
// sale, never as free.
std::optional<int> BusSelectionScriptNew::PriceOf(int busNumber) const {
  if (busNumber < 2 || busNumber > kBusCount) return std::nullopt;
  const auto index = static_cast<size_t>(busNumber - 2);
  if (index >= busPrices.size()) {
    Log::Write("BusSelectionScriptNew.busPrices has no price for bus " + std::to_string(busNumber) +
               "; it cannot be bought");
    return std::nullopt;
  }
  return busPrices[index];
}

void BusSelectionScriptNew::ShowCoins(int coins) {
  cashText.With([coins](Text& t) { t.text = std::to_string(coins); });
}

// The strings are the names under which fields and handlers are known outside the class, so
// renaming a member must not change its string unless the users of that name change too. The upper
// limit 6 on currentBus is written out and has to follow kBusCount.
void BusSelectionScriptNew::Describe(TypeInfo<BusSelectionScriptNew>& t) {
  t.field("cashText", &S::cashText)
      .field("BuyButton", &S::BuyButton)
      .field("Locked", &S::Locked)
      .field("busPrices", &S::busPrices, Limits::AtLeast(0, "coins"))
      .field("BusPriceText", &S::BusPriceText)
      .field("BuyDialog", &S::BuyDialog)
      .field("NotEnoughCashDialog", &S::NotEnoughCashDialog)
      .field("WatchVideoDialog", &S::WatchVideoDialog)
      .field("leftButton", &S::leftButton)
      .field("rightButton", &S::rightButton)
      .field("Bus5", &S::Bus5)
      .field("Bus6", &S::Bus6)
      .field("Bus7", &S::Bus7)
      .field("Bus8", &S::Bus8)
      .field("Bus9", &S::Bus9)
      .field("Bus10", &S::Bus10)
      .field("busInfo5", &S::busInfo5)
      .field("busInfo6", &S::busInfo6)
      .field("busInfo7", &S::busInfo7)
      .field("busInfo8", &S::busInfo8)
      .field("busInfo9", &S::busInfo9)
      .field("busInfo10", &S::busInfo10)
      .field("currentlevel", &S::currentlevel)
      .field("currentBus", &S::currentBus, Limits::Between(1, 6))
      .field("Loading", &S::Loading)
      .field("slider", &S::slider)
      .method("LeftButtonClicked", &S::LeftButtonClicked)
      .method("RightButtonClicked", &S::RightButtonClicked)
      .method("BusStatus", &S::BusStatus)
      .method("HideLockAndResetPrice", &S::HideLockAndResetPrice)
      .method("BuyButtonClicked", &S::BuyButtonClicked)
      .method("HideLockedButtons", &S::HideLockedButtons)
      .method("ShowLockedButtons", &S::ShowLockedButtons)
      .method("YesButtonClickedBuyDialog", &S::YesButtonClickedBuyDialog)
      .method("NoButtonClickedBuyDialog", &S::NoButtonClickedBuyDialog)
      .method("OkButtonNotEnoughCash", &S::OkButtonNotEnoughCash)
      .method("SelectButtonClicked", &S::SelectButtonClicked)
      .method("loadGamaplay", &S::loadGamaplay)
      .method("watchVideoClick", &S::watchVideoClick)
      .method("ShowAd", &S::ShowAd)
      .method("givereward", &S::givereward)
      .method("BackButtonClicked", &S::BackButtonClicked)
      .method("HideAllBuses", &S::HideAllBuses)
      .method("HideAllInfo", &S::HideAllInfo)
      .method("Cheat", &S::Cheat);
}

}  // namespace busline
