/*
 * Routes a fill mode to the simulated network an id selects, or to both.
 */
#include "app/AdNetworks.h"

#include "platform/ads_sdk/AdNetworkSystem.h"

namespace busline {

std::string_view AdNetworkName(AdNetworkId id) {
  return id == AdNetworkId::Primary ? "primary" : "secondary";
}

void SetAdFill(AdNetworkSystem& ads, AdNetworkId id, FillMode mode, const std::string& message) {
  if (id == AdNetworkId::Primary) {
    ads.primary().SetFillMode(mode, message);
  } else {
    ads.secondary().SetFillMode(mode, message);
  }
}

void SetAdFillEverywhere(AdNetworkSystem& ads, FillMode mode) {
  // The list is written out by hand, so a network added to the enum has to be added here too.
  for (AdNetworkId id : {AdNetworkId::Primary, AdNetworkId::Secondary})
    SetAdFill(ads, id, mode, {});
}

}  // namespace busline
