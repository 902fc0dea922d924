#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/ads_sdk/AdTypes.h"

namespace busline {

// The two kinds of ad of the secondary network, each cached and shown at a named location.
enum class SecondaryAdType { Interstitial, RewardedVideo };

// The player's consent to the use of personal data, applied to every later request.
enum class DataUseConsent { Undecided, BehaviouralRefused, BehaviouralAllowed };

// One cache or show asked of the secondary network, kept for checks.
struct SecondaryRequestRecord {
  enum class Action { Cache, Show };
  Action action = Action::Cache;
  SecondaryAdType type = SecondaryAdType::Interstitial;
  std::string location;
  bool automatic = false;  // asked by the network's automatic caching, not by the game
  int64_t frame = 0;       // frame of the request (-1 before the first frame)
  int64_t dueFrame = 0;    // the frame whose delivery brings the answer
  size_t logLine = 0;      // log line count at the request: it came before that line
  FillMode mode = FillMode::Fill;
  DataUseConsent consent = DataUseConsent::Undecided;
  // A cache's answer, decided at the request: the error's name, empty when it fills. Empty for
  // a show, whose outcome is decided at its delivery.
  std::string error;
};

// Identifies one handler on one event of the secondary network; unique in the process, 0 is none.
using SubscriptionHandle = uint64_t;
SubscriptionHandle NextSubscriptionHandle();

}  // namespace busline
