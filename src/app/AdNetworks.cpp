#include "app/AdNetworks.h"

#include "platform/ads_sdk/AdNetworkSystem.h"

namespace busline {

std::string_view AdNetworkName(AdNetworkId id) {
  return id == AdNetworkId::Primary ? "primary" : "secondary";
}

bool SetAdFill(AdNetworkSystem& ads, AdNetworkId id, FillMode mode, const std::string& message) {
  switch (id) {
    case AdNetworkId::Primary:
      ads.primary().SetFillMode(mode, message);
      return true;
    case AdNetworkId::Secondary:
      break;
  }
  return false;
}

void SetAdFillEverywhere(AdNetworkSystem& ads, FillMode mode) {
  for (AdNetworkId id : {AdNetworkId::Primary, AdNetworkId::Secondary}) {
    if (HasAdNetwork(id)) SetAdFill(ads, id, mode, {});
  }
}

}  // namespace busline
