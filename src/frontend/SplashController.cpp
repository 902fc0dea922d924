/*
 * Start requests the ads before setting the timer, which leaves them the splash time to load;
 * LoadSplash is scheduled by its name, so a rename must reach that string too.
 */
#include "frontend/SplashController.h"

#include "frontend/Frontend_internal.h"
#include "platform/services/Screen.h"
#include "state/SceneCatalogue.h"

namespace busline {

using frontend_internal::WithAds;

void SplashController::Start() {
  WithAds([](AdsPluginScript& ads) {
    ads.RequestInterstitial();
    ads.RequestKestrel();
  });
  Screen::SetSleepTimeout(Screen::kNeverSleep);
  Invoke("LoadSplash", kSplashSeconds);
}

void SplashController::LoadSplash() {
  SceneManager::LoadScene(scenes::kMainMenu);
}

void SplashController::Describe(TypeInfo<SplashController>& t) {
  t.method("LoadSplash", &SplashController::LoadSplash);
}

}  // namespace busline
