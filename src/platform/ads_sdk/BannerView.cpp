/*
 * Takes a banner view from request to answer by means of a few flags. LoadAd gets the due frame
 * and the failure text from the current network and posts a callback that ends in Answer, where an
 * empty text means that an ad arrived. Show, Hide and Destroy just set flags, which visible()
 * combines.
 */
#include "platform/ads_sdk/BannerView.h"

#include "platform/ads_sdk/AdEvents_internal.h"
#include "platform/ads_sdk/AdNetwork.h"

namespace busline {

std::shared_ptr<BannerView> BannerView::Create(std::string adUnitId, AdSize size,
                                               AdPosition position) {
  std::shared_ptr<BannerView> view(new BannerView(std::move(adUnitId), size, position));
  if (AdNetwork* network = AdNetwork::Current()) network->Track(view);
  return view;
}

BannerView::BannerView(std::string adUnitId, AdSize size, AdPosition position)
    : adUnitId_(std::move(adUnitId)),
      size_(size),
      position_(position),
      number_(AdNetwork::NextAdNumber()) {}

BannerView::~BannerView() {
  Destroy();
}

void BannerView::LoadAd(const AdRequest& request) {
  if (destroyed_ || loading_) return;
  AdNetwork* network = AdNetwork::Current();
  if (!network) {
    ads_internal::ReportNoNetwork("the load", adUnitId_);
    return;
  }
  std::string failure;
  const AdKind kind = size_ == AdSize::Banner ? AdKind::Banner : AdKind::MediumRectangle;
  const int64_t due = network->BeginLoad(kind, adUnitId_, request, failure);
  loading_ = true;
  // The weak handle lets the owner free the view while the load is under way; the answer is then
  // dropped.
  network->Post(due, [weak = weak_from_this(), failure] {
    if (auto self = weak.lock()) self->Answer(failure);
  });
}

void BannerView::Answer(const std::string& failure) {
  if (destroyed_) return;
  // Cleared before the handler runs, so that it can call LoadAd again at once. A failed reload
  // leaves loaded_ as it was, and an earlier ad stays on screen.
  loading_ = false;
  if (failure.empty()) {
    loaded_ = true;
    ads_internal::Raise(onAdLoaded);
  } else {
    ads_internal::Raise(onAdFailedToLoad, failure);
  }
}

void BannerView::Show() {
  hidden_ = false;
}

void BannerView::Hide() {
  hidden_ = true;
}

void BannerView::Destroy() {
  destroyed_ = true;
  loading_ = false;
}

}  // namespace busline
