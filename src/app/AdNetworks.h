#pragma once

#include <string>
#include <string_view>

#include "platform/ads_sdk/AdTypes.h"

namespace busline {

class AdNetworkSystem;

// The simulated ad networks as the command line and scripts name them.
enum class AdNetworkId { Primary, Secondary };

std::string_view AdNetworkName(AdNetworkId id);  // "primary", "secondary"

// How the network answers the loads asked from now on; `message` replaces its default failure
// message when not empty.
void SetAdFill(AdNetworkSystem& ads, AdNetworkId id, FillMode mode, const std::string& message);
// Every network of this build, with the simulation's own messages (`--ads`).
void SetAdFillEverywhere(AdNetworkSystem& ads, FillMode mode);

}  // namespace busline
