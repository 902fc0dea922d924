/*
 * Turns calls from screens, scene bindings and scripts into requests on two ad networks, and the
 * networks' callbacks into log lines, reloads and the reward event. A primary ad object gets its
 * handlers when it is made, before it is loaded, while the secondary network's handlers come and
 * go as the component is enabled and disabled. Both kinds pass through Bind, which guards against
 * a callback that outlives the manager. Describe publishes the operations under the names that
 * bindings use.
 */
#include "ads/AdsPluginScript.h"

#include <charconv>
#include <system_error>

#include "ads/MedaitionSetting.h"
#include "platform/ads_sdk/AdNetwork.h"
#include "platform/ads_sdk/SecondaryAdNetwork.h"
#include "platform/ads_sdk/Toast.h"
#include "platform/core/Engine.h"
#include "platform/core/TypeInfo.h"

namespace busline {

namespace {
// Caching and showing share this one location, so ShowKestrel asks for the same interstitial that
// RequestKestrel had cached.
const std::string kKestrelLocation = "Default";

std::string TrueFalse(bool value) {
  return value ? "True" : "False";
}

// Only without an AdNetworkSystem (some tests run so): the call is logged and skipped.
void ReportNoKestrel(const char* operation) {
  // For ShowKestrel the line begins "AdsPluginScript.ShowKestrel: no secondary ad network runs".
  Log::Write(std::string("AdsPluginScript.") + operation +
             ": no secondary ad network runs; nothing is asked");
}

// Whole amounts print without a fraction, others in their shortest exact form; never exponents.
std::string PlainDecimal(double value) {
  char buffer[400];  // the longest fixed form of a double is about 330 characters
  // Without a precision, to_chars picks the fewest digits that read back as the same double: 10.0
  // gives "10" and 2.5 gives "2.5". The locale plays no part, so the decimal sign stays a point.
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
  // Reached only if the buffer were too small; to_string would then print six decimals, 2.5 as
  // "2.500000".
  if (result.ec != std::errc()) return std::to_string(value);
  // to_chars writes no terminating zero, so the end of the text has to come from result.ptr.
  return std::string(buffer, result.ptr);
}

// Joins the known names with ", " in the order of the table, for the messages about an unknown
// position. The test for an empty list keeps a separator from standing before the first name.
std::string PositionList() {
  std::string list;
  for (std::string_view name : kAdPositionNames)
    list += (list.empty() ? "" : ", ") + std::string(name);
  return list;
}
}  // namespace

void AdsPluginScript::AddLog(const std::string& text) {
  Log::Write(text);
}

// Wraps a member function in a callback that holds only a weak token of the manager's life. A
// network or an ad object can keep the callback longer than the manager exists, so the token is
// tested before `this` is touched. Once it has expired, a void handler does nothing and the two
// display questions answer false. A is taken from the handler's own signature, so a const
// std::string& parameter is passed on as a reference.
template <class R, class... A>
std::function<R(A...)> AdsPluginScript::Bind(R (AdsPluginScript::*handler)(A...)) {
  return [this, alive = WeakLife(life()), handler](A... args) -> R {
    if (alive.expired()) return R();
    return (this->*handler)(args...);
  };
}

// ---- lifecycle ----------------------------------------------------------------------------

void AdsPluginScript::Awake() {
  // A manager that already reports destroyed() is no rival, so a new one can take over even before
  // `instance` has been cleared.
  if (instance && instance != this && !instance->destroyed()) {
    // Destroys the whole object, not just this component. `instance` keeps pointing at the first
    // manager, and the checks in the other hooks then keep this one idle until it is gone.
    Engine::Get().Destroy(&gameObject());
    return;
  }
  instance = this;
  Engine::Get().DontDestroyOnLoad(&gameObject());
}

void AdsPluginScript::OnEnable() {
  // Relies on Awake having run first: until `instance` is this manager, nothing is subscribed.
  if (instance == this) SetupDelegates();
}

void AdsPluginScript::Start() {
  if (instance == this) InitializeMobileAds();
}

void AdsPluginScript::OnDisable() {
  if (instance == this) DeactivateDelegates();
}

void AdsPluginScript::OnDestroy() {
  // The test is for the duplicate that Awake removed: its OnDestroy must not clear the pointer to
  // the manager that stays.
  if (instance == this) instance = nullptr;
}

void AdsPluginScript::SetupDelegates() {
  SecondaryAdNetwork* sdk = SecondaryAdNetwork::Current();
  // With no network running nothing is subscribed, and one that appears later gets these handlers
  // only when OnEnable runs again.
  if (!sdk) return;
  using S = AdsPluginScript;
  // The handles are kept because they are what DeactivateDelegates passes to Unsubscribe.
  auto keep = [this](SubscriptionHandle handle) { kestrelSubscriptions.push_back(handle); };
  keep(sdk->onStarted.Add(Bind(&S::didInitialize)));
  keep(sdk->onInterstitialFailedToLoad.Add(Bind(&S::didFailToLoadInterstitial)));
  keep(sdk->onInterstitialDismissed.Add(Bind(&S::didDismissInterstitial)));
  keep(sdk->onInterstitialClosed.Add(Bind(&S::didCloseInterstitial)));
  keep(sdk->onInterstitialClicked.Add(Bind(&S::didClickInterstitial)));
  keep(sdk->onInterstitialCached.Add(Bind(&S::didCacheInterstitial)));
  // This entry and mayDisplayRewardedVideo are questions, with handlers that return a bool; the
  // other handlers return nothing.
  keep(sdk->mayDisplayInterstitial.Add(Bind(&S::shouldDisplayInterstitial)));
  keep(sdk->onInterstitialDisplayed.Add(Bind(&S::didDisplayInterstitial)));
  keep(sdk->onClickRecordFailed.Add(Bind(&S::didFailToRecordClick)));
  keep(sdk->onRewardedVideoFailedToLoad.Add(Bind(&S::didFailToLoadRewardedVideo)));
  keep(sdk->onRewardedVideoDismissed.Add(Bind(&S::didDismissRewardedVideo)));
  keep(sdk->onRewardedVideoClosed.Add(Bind(&S::didCloseRewardedVideo)));
  keep(sdk->onRewardedVideoClicked.Add(Bind(&S::didClickRewardedVideo)));
  keep(sdk->onRewardedVideoCached.Add(Bind(&S::didCacheRewardedVideo)));
  keep(sdk->mayDisplayRewardedVideo.Add(Bind(&S::shouldDisplayRewardedVideo)));
  keep(sdk->onRewardedVideoCompleted.Add(Bind(&S::didCompleteRewardedVideo)));
  keep(sdk->onRewardedVideoDisplayed.Add(Bind(&S::didDisplayRewardedVideo)));
  keep(sdk->onClickPausedForConfirmation.Add(Bind(&S::didPauseClickForConfirmation)));
  keep(sdk->onVideoWillDisplay.Add(Bind(&S::willDisplayVideo)));
}

void AdsPluginScript::DeactivateDelegates() {
  // The handles are unique in the process: a network other than the one subscribed to (a test's
  // next run) holds none of them.
  if (SecondaryAdNetwork* sdk = SecondaryAdNetwork::Current()) {
    for (SubscriptionHandle handle : kestrelSubscriptions)
      sdk->Unsubscribe(handle);
  }
  // Cleared even when no network is current, so that old handles do not pile up under those of the
  // next OnEnable.
  kestrelSubscriptions.clear();
}

// ---- operations ---------------------------------------------------------------------------

void AdsPluginScript::InitializeMobileAds() {
  // The option and the reward are set before Initialize, so both are in place when the network
  // starts. Without a primary network this block is skipped, but the rewarded ad below is still
  // made and asked for.
  if (AdNetwork* network = AdNetwork::Current()) {
    network->SetPauseAppOnBackground(true);
    network->SetReward({"coins", 10});  // what the game's rewarded ad unit pays
    network->Initialize(MedaitionSetting::heronApId);
  }
  // Loading starts this early because ShowRewardedAd shows only an ad that has already loaded.
  CreateAndLoadRewardedAd();
}

AdRequest AdsPluginScript::CreateAdRequest() const {
  return AdRequest::Builder().AddTestDevice(MedaitionSetting::testAdDeviceId).Build();
}

void AdsPluginScript::RequestBanner(AdPosition position) {
  // Destroyed explicitly, not just by replacing the pointer: bannerView is shared and public, so
  // another holder could keep the old view alive.
  if (bannerView) bannerView->Destroy();
  bannerView = BannerView::Create(MedaitionSetting::heronBannerAdId, AdSize::Banner, position);
  // The handlers are attached before LoadAd, so no event of this load can arrive without one. The
  // other Request methods and CreateAndLoadRewardedAd keep the same order.
  bannerView->onAdLoaded = Bind(&AdsPluginScript::HandleAdLoaded);
  bannerView->onAdFailedToLoad = Bind(&AdsPluginScript::HandleAdFailedToLoad);
  bannerView->onAdOpening = Bind(&AdsPluginScript::HandleAdOpened);
  bannerView->onAdClosed = Bind(&AdsPluginScript::HandleAdClosed);
  bannerView->onAdLeavingApplication = Bind(&AdsPluginScript::HandleAdLeftApplication);
  // Marks the request, since LoadAd comes after it; the arrival of the ad is logged by
  // HandleAdLoaded.
  AddLog("**************Baner Loaded*************");
  bannerView->LoadAd(CreateAdRequest());
}

void AdsPluginScript::ShowBanner() {
  if (bannerView) bannerView->Show();
}

void AdsPluginScript::HideBanner() {
  if (bannerView) bannerView->Hide();
}

// The rectangle has a pointer of its own, so it can exist beside the banner and replacing one
// leaves the other alone. Both use the same ad id and differ in the AdSize.
void AdsPluginScript::RequestRectangle(AdPosition position) {
  if (rectangleAdBannerView) rectangleAdBannerView->Destroy();
  rectangleAdBannerView =
      BannerView::Create(MedaitionSetting::heronBannerAdId, AdSize::MediumRectangle, position);
  BannerView& view = *rectangleAdBannerView;
  view.onAdLoaded = Bind(&AdsPluginScript::HandleRectangleAdLoaded);
  view.onAdFailedToLoad = Bind(&AdsPluginScript::HandleRectangleAdFailedToLoad);
  view.onAdOpening = Bind(&AdsPluginScript::HandleRectangleAdOpened);
  view.onAdClosed = Bind(&AdsPluginScript::HandleRectangleAdClosed);
  view.onAdLeavingApplication = Bind(&AdsPluginScript::HandleRectangleAdLeftApplication);
  view.LoadAd(CreateAdRequest());
}

void AdsPluginScript::ShowRectangleAd() {
  if (rectangleAdBannerView) rectangleAdBannerView->Show();
}

void AdsPluginScript::HideRectangleAd() {
  if (!rectangleAdBannerView) return;
  rectangleAdBannerView->Destroy();
  // The null pointer makes a later ShowRectangleAd do nothing, and keeps the next RequestRectangle
  // from destroying the same view again.
  rectangleAdBannerView.reset();
}

// Also runs from within the old interstitial's onAdClosed, through HandleInterstitialClosed. The
// ad destroyed and replaced here is then the one whose event is still being delivered.
void AdsPluginScript::RequestInterstitial() {
  if (interstitial) interstitial->Destroy();
  interstitial = InterstitialAd::Create(MedaitionSetting::heronIntertetitalAdId);
  interstitial->onAdLoaded = Bind(&AdsPluginScript::HandleInterstitialLoaded);
  interstitial->onAdFailedToLoad = Bind(&AdsPluginScript::HandleInterstitialFailedToLoad);
  interstitial->onAdOpening = Bind(&AdsPluginScript::HandleInterstitialOpened);
  interstitial->onAdClosed = Bind(&AdsPluginScript::HandleInterstitialClosed);
  interstitial->onAdLeavingApplication = Bind(&AdsPluginScript::HandleInterstitialLeftApplication);
  interstitial->LoadAd(CreateAdRequest());
}

void AdsPluginScript::ShowInterstitial() {
  // Before the first request there is no interstitial at all: the same as one not loaded.
  if (interstitial && interstitial->isLoaded()) {
    interstitial->Show();
  } else {
    AddLog("Interstitial is not ready yet");
  }
}

// Also false when there is no interstitial object, before the first request or after
// DestroyInterstitial.
bool AdsPluginScript::isinterstitailaAvailable() {
  return interstitial && interstitial->isLoaded();
}

void AdsPluginScript::DestroyInterstitial() {
  if (!interstitial) return;
  interstitial->Destroy();
  interstitial.reset();
}

// Does not look at the state of the current ad: every call starts a new load, even if the previous
// ad is loaded or still loading.
void AdsPluginScript::CreateAndLoadRewardedAd() {
  rewardedAd = RewardedAd::Create(MedaitionSetting::heronRewardedAdId);
  RewardedAd& ad = *rewardedAd;
  ad.onAdLoaded = Bind(&AdsPluginScript::HandleRewardedAdLoaded);
  ad.onAdFailedToLoad = Bind(&AdsPluginScript::HandleRewardedAdFailedToLoad);
  ad.onAdOpening = Bind(&AdsPluginScript::HandleRewardedAdOpening);
  ad.onAdFailedToShow = Bind(&AdsPluginScript::HandleRewardedAdFailedToShow);
  ad.onUserEarnedReward = Bind(&AdsPluginScript::HandleUserEarnedReward);
  ad.onAdClosed = Bind(&AdsPluginScript::HandleRewardedAdClosed);
  ad.LoadAd(CreateAdRequest());
}

void AdsPluginScript::ShowRewardedAd() {
  if (rewardedAd && rewardedAd->isLoaded()) {
    rewardedAd->Show();
    return;
  }
  Toast::ShowLong("Sorry! no Video is available Right Now Try again Later");
  // Gives the player's next try an ad to find. An ad that is still loading is replaced as well, so
  // its load starts over.
  CreateAndLoadRewardedAd();
  AddLog("Rewarded ad is not ready yet");
}

void AdsPluginScript::RequestKestrel() {
  SecondaryAdNetwork* sdk = SecondaryAdNetwork::Current();
  if (!sdk) {
    ReportNoKestrel("RequestKestrel");
    return;
  }
  if (sdk->isStarted()) {
    sdk->CacheInterstitial(kKestrelLocation);
    return;
  }
  // From here on only settings change. isStarted is asked again for the log line, which therefore
  // tells the state after these two calls, not the one tested above.
  sdk->SetAutoCacheAds(true);
  sdk->SetDataUseConsent(DataUseConsent::BehaviouralAllowed);
  AddLog("Is Initialized: " + TrueFalse(sdk->isStarted()));
}

void AdsPluginScript::ShowKestrel() {
  SecondaryAdNetwork* sdk = SecondaryAdNetwork::Current();
  if (!sdk) {
    ReportNoKestrel("ShowKestrel");
    return;
  }
  sdk->ShowInterstitial(kKestrelLocation);
}

// An unknown name never reaches RequestBanner, so the banner already there stays as it is. The
// message says RequestBanner because Describe binds this method under that name.
void AdsPluginScript::RequestBannerNamed(const std::string& position) {
  if (auto p = ParseAdPosition(position)) {
    RequestBanner(*p);
  } else {
    AddLog("AdsPluginScript.RequestBanner: unknown position \"" + position +
           "\"; expected one of " + PositionList());
  }
}

// Works as RequestBannerNamed does: a bad name leaves the present rectangle untouched.
void AdsPluginScript::RequestRectangleNamed(const std::string& position) {
  if (auto p = ParseAdPosition(position)) {
    RequestRectangle(*p);
  } else {
    AddLog("AdsPluginScript.RequestRectangle: unknown position \"" + position +
           "\"; expected one of " + PositionList());
  }
}

// ---- the network's events ----------------------------------------------------------------

void AdsPluginScript::HandleAdLoaded() {
  AddLog("HandleAdLoaded event received");
}

// The text says HandleFailedToReceiveAd, not the method's name, so that is what to search the log
// for. No new request is made from here.
void AdsPluginScript::HandleAdFailedToLoad(const std::string& message) {
  AddLog("HandleFailedToReceiveAd event received with message: " + message);
}

void AdsPluginScript::HandleAdOpened() {
  AddLog("HandleAdOpened event received");
}

void AdsPluginScript::HandleAdClosed() {
  AddLog("HandleAdClosed event received");
}

void AdsPluginScript::HandleAdLeftApplication() {
  AddLog("HandleAdLeftApplication event received");
}

void AdsPluginScript::HandleInterstitialLoaded() {
  AddLog("HandleInterstitialLoaded event received");
}

// Starts no new load; another try has to come from a call to RequestInterstitial.
void AdsPluginScript::HandleInterstitialFailedToLoad(const std::string& message) {
  AddLog("HandleInterstitialFailedToLoad event received with message: " + message);
}

void AdsPluginScript::HandleInterstitialOpened() {
  AddLog("HandleInterstitialOpened event received");
}

void AdsPluginScript::HandleInterstitialClosed() {
  // Replaces the used ad at once, so the next one has the longest time to load. Lines logged
  // during the request come before this event's own.
  RequestInterstitial();
  AddLog("HandleInterstitialClosed event received");
}

void AdsPluginScript::HandleInterstitialLeftApplication() {
  AddLog("HandleInterstitialLeftApplication event received");
}

void AdsPluginScript::HandleRewardedAdLoaded() {
  AddLog("HandleRewardedAdLoaded event received");
}

// Only logs. After a failed load, ShowRewardedAd finds no loaded ad and starts the next load
// itself.
void AdsPluginScript::HandleRewardedAdFailedToLoad(const std::string& message) {
  AddLog("HandleRewardedAdFailedToLoad event received with message: " + message);
}

void AdsPluginScript::HandleRewardedAdOpening() {
  AddLog("HandleRewardedAdOpening event received");
}

void AdsPluginScript::HandleRewardedAdFailedToShow(const std::string& message) {
  // An ad that could not be shown is replaced just as a closed one is, so the next ShowRewardedAd
  // tests a fresh ad.
  CreateAndLoadRewardedAd();
  AddLog("HandleRewardedAdFailedToShow event received with message: " + message);
}

// Closing the ad pays nothing by itself: the reward event comes from HandleUserEarnedReward alone.
void AdsPluginScript::HandleRewardedAdClosed() {
  CreateAndLoadRewardedAd();
  AddLog("HandleRewardedAdClosed event received");
}

void AdsPluginScript::HandleUserEarnedReward(const Reward& reward) {
  // With the reward set in InitializeMobileAds, the line ends in "for 10 coins".
  AddLog("HandleRewardedAdRewarded event received for " + PlainDecimal(reward.amount) + " " +
         reward.type);
  // The event does not carry the reward, so a listener cannot read the amount from it. Nothing is
  // credited here either; that is left to whoever listens.
  onRewardedAdComplete.Raise();
}

// The rectangle's five handlers write the same texts as the banner's, so these lines alone do not
// tell which of the two views an event came from.
void AdsPluginScript::HandleRectangleAdLoaded() {
  AddLog("HandleAdLoaded event received");
}

void AdsPluginScript::HandleRectangleAdFailedToLoad(const std::string& message) {
  AddLog("HandleFailedToReceiveAd event received with message: " + message);
}

void AdsPluginScript::HandleRectangleAdOpened() {
  AddLog("HandleAdOpened event received");
}

void AdsPluginScript::HandleRectangleAdClosed() {
  AddLog("HandleAdClosed event received");
}

void AdsPluginScript::HandleRectangleAdLeftApplication() {
  AddLog("HandleAdLeftApplication event received");
}

// ---- the secondary network's events ------------------------------------------------------

void AdsPluginScript::didInitialize(bool status) {
  AddLog("didInitialize: " + TrueFalse(status));
}

void AdsPluginScript::didFailToLoadInterstitial(const std::string& location,
                                                const std::string& error) {
  // Once the network has started this asks it to cache another interstitial, so a failure leads
  // straight to a new attempt.
  RequestKestrel();
  AddLog("didFailToLoadInterstitial: " + error + " at location " + location);
}

void AdsPluginScript::didDismissInterstitial(const std::string& location) {
  AddLog("didDismissInterstitial: " + location);
}

void AdsPluginScript::didCloseInterstitial(const std::string& location) {
  // The reload hangs on the close event only; didDismissInterstitial just logs.
  RequestKestrel();
  AddLog("didCloseInterstitial: " + location);
}

void AdsPluginScript::didClickInterstitial(const std::string& location) {
  AddLog("didClickInterstitial: " + location);
}

void AdsPluginScript::didCacheInterstitial(const std::string& location) {
  AddLog("didCacheInterstitial: " + location);
}

// For the location "Default" and the flag's initial value, the line reads
// "shouldDisplayInterstitial @Default : True".
bool AdsPluginScript::shouldDisplayInterstitial(const std::string& location) {
  AddLog("shouldDisplayInterstitial @" + location + " : " + TrueFalse(showInterstitial));
  return showInterstitial;
}

void AdsPluginScript::didDisplayInterstitial(const std::string& location) {
  AddLog("didDisplayInterstitial: " + location);
}

void AdsPluginScript::didFailToRecordClick(const std::string& location, const std::string& error) {
  AddLog("didFailToRecordClick: " + error + " at location: " + location);
}

// Does not call RequestKestrel as the interstitial's failure does, because that call caches
// interstitials, not rewarded videos.
void AdsPluginScript::didFailToLoadRewardedVideo(const std::string& location,
                                                 const std::string& error) {
  AddLog("didFailToLoadRewardedVideo: " + error + " at location " + location);
}

void AdsPluginScript::didDismissRewardedVideo(const std::string& location) {
  AddLog("didDismissRewardedVideo: " + location);
}

void AdsPluginScript::didCloseRewardedVideo(const std::string& location) {
  AddLog("didCloseRewardedVideo: " + location);
}

void AdsPluginScript::didClickRewardedVideo(const std::string& location) {
  AddLog("didClickRewardedVideo: " + location);
}

void AdsPluginScript::didCacheRewardedVideo(const std::string& location) {
  AddLog("didCacheRewardedVideo: " + location);
}

// Answers from a flag of its own, so rewarded videos and interstitials can be held back
// separately.
bool AdsPluginScript::shouldDisplayRewardedVideo(const std::string& location) {
  AddLog("shouldDisplayRewardedVideo @" + location + " : " + TrueFalse(showRewardedVideo));
  return showRewardedVideo;
}

// The amount goes to the log only; onRewardedAdComplete is not raised.
void AdsPluginScript::didCompleteRewardedVideo(const std::string& location, int reward) {
  AddLog("didCompleteRewardedVideo: reward " + std::to_string(reward) + " at location " + location);
}

void AdsPluginScript::didDisplayRewardedVideo(const std::string& location) {
  AddLog("didDisplayRewardedVideo: " + location);
}

void AdsPluginScript::didPauseClickForConfirmation() {}

void AdsPluginScript::willDisplayVideo(const std::string& location) {
  AddLog("willDisplayVideo: " + location);
}

// ---- registration -------------------------------------------------------------------------

void AdsPluginScript::Describe(TypeInfo<AdsPluginScript>& t) {
  using S = AdsPluginScript;
  // Bindings refer to these strings, so an entry keeps its exact spelling,
  // isinterstitailaAvailable included, even if the C++ method is renamed. RequestBanner and
  // RequestRectangle map to the Named forms because a binding gives the position as text, not as
  // an AdPosition.
  t.field("showInterstitial", &S::showInterstitial)
      .field("showRewardedVideo", &S::showRewardedVideo)
      .method("InitializeMobileAds", &S::InitializeMobileAds)
      .method("RequestBanner", &S::RequestBannerNamed)
      .method("ShowBanner", &S::ShowBanner)
      .method("HideBanner", &S::HideBanner)
      .method("RequestRectangle", &S::RequestRectangleNamed)
      .method("ShowRectangleAd", &S::ShowRectangleAd)
      .method("HideRectangleAd", &S::HideRectangleAd)
      .method("RequestInterstitial", &S::RequestInterstitial)
      .method("ShowInterstitial", &S::ShowInterstitial)
      .method("isinterstitailaAvailable", &S::isinterstitailaAvailable)
      .method("DestroyInterstitial", &S::DestroyInterstitial)
      .method("CreateAndLoadRewardedAd", &S::CreateAndLoadRewardedAd)
      .method("ShowRewardedAd", &S::ShowRewardedAd)
      .method("RequestKestrel", &S::RequestKestrel)
      .method("ShowKestrel", &S::ShowKestrel);
}

}  // namespace busline
