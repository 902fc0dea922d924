/*
 * Runs the menu as three groups of objects that the handlers switch on and off, beside a visit
 * count and a rated flag kept in Prefs. Start puts the groups in a known state and may then swap
 * the buttons for the rate dialog, which like or later swaps back. Escape and the quit button
 * share ShowExitDialog, and yes or no answers it. Ads go through WithAds, so the menu also works
 * without an ad manager.
 */
#include "frontend/MainMenuScriptNew.h"

#include "frontend/Frontend_internal.h"
#include "frontend/StoreLinks.h"
#include "platform/services/Application.h"
#include "platform/store/Prefs.h"
#include "state/PrefKeys.h"
#include "state/SceneCatalogue.h"
#include "state/SceneSounds.h"

namespace busline {

using frontend_internal::WithAds;

void MainMenuScriptNew::Start() {
  WithAds([](AdsPluginScript& ads) { ads.RequestBanner(AdPosition::TopRight); });
  Time::setTimeScale(1);
  // These resets must precede the cadence check, or they would undo what ShowRateDialog does.
  SetActive(RateUsDialog, false);
  SetActive(ExitDialog, false);
  SetActive(MainMenuButtons, true);
  const int count = Prefs::GetInt(prefkeys::kShowRateDialog, prefkeys::kShowRateDialogDefault);
  const int rated = Prefs::GetInt(prefkeys::kAlreadyRated, prefkeys::kAlreadyRatedDefault);
  // From the default count of 1, successive visits read 1, 2 and 3, so the third opens the dialog,
  // then the sixth, as long as rated stays 0.
  if (rated == 0 && count % 3 == 0) ShowRateDialog();
  // Counts the visit whether or not the dialog opened, and stops at INT_MAX instead of
  // overflowing.
  Prefs::SetInt(prefkeys::kShowRateDialog, frontend_internal::SaturatingAdd(count, 1));
}

void MainMenuScriptNew::Update() {
  if (Input::GetKeyDown(Key::Escape)) ShowExitDialog();
}

void MainMenuScriptNew::PlayButtonClicked() {
  WithAds([](AdsPluginScript& ads) { ads.ShowInterstitial(); });
  PlayClickSound(*this);
  SceneManager::LoadScene(scenes::kModeSelection);
}

void MainMenuScriptNew::ShowRateDialog() {
  SetActive(RateUsDialog, true);
  SetActive(MainMenuButtons, false);
}

void MainMenuScriptNew::LikeButtonClicked() {
  // Records that the player agreed; whether a rating follows on the store page is not checked.
  Prefs::SetInt(prefkeys::kAlreadyRated, 1);
  PlayClickSound(*this);
  SetActive(RateUsDialog, false);
  SetActive(MainMenuButtons, true);
  Application::OpenURL(storelinks::GamePageLink());
}

// Leaves the rated flag alone, so the cadence in Start can ask again on a later visit.
void MainMenuScriptNew::LaterButtonClicked() {
  PlayClickSound(*this);
  SetActive(RateUsDialog, false);
  SetActive(MainMenuButtons, true);
}

void MainMenuScriptNew::ShowExitDialog() {
  SetActive(MainMenuButtons, false);
  SetActive(ExitDialog, true);
}

void MainMenuScriptNew::QuitButtonClicked() {
  PlayClickSound(*this);
  ShowExitDialog();
}

void MainMenuScriptNew::YesButtonClicked() {
  PlayClickSound(*this);
  Application::Quit();
}

void MainMenuScriptNew::NoButtonClicked() {
  PlayClickSound(*this);
  SetActive(MainMenuButtons, true);
  SetActive(ExitDialog, false);
}

void MainMenuScriptNew::MoreAppsButtonClicked() {
  PlayClickSound(*this);
  Application::OpenURL(storelinks::MakerPageLink());
}

void MainMenuScriptNew::Describe(TypeInfo<MainMenuScriptNew>& t) {
  using S = MainMenuScriptNew;
  t.field("MainMenuButtons", &S::MainMenuButtons)
      .field("RateUsDialog", &S::RateUsDialog)
      .field("ExitDialog", &S::ExitDialog)
      .method("PlayButtonClicked", &S::PlayButtonClicked)
      .method("ShowRateDialog", &S::ShowRateDialog)
      .method("LikeButtonClicked", &S::LikeButtonClicked)
      .method("LaterButtonClicked", &S::LaterButtonClicked)
      .method("ShowExitDialog", &S::ShowExitDialog)
      .method("QuitButtonClicked", &S::QuitButtonClicked)
      .method("YesButtonClicked", &S::YesButtonClicked)
      .method("NoButtonClicked", &S::NoButtonClicked)
      .method("MoreAppsButtonClicked", &S::MoreAppsButtonClicked);
}

}  // namespace busline
