#pragma once

#include <climits>

#include "ads/AdsPluginScript.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace busline::frontend_internal {

// The screens ask the run-wide ad manager; a scene opened without the splash before it (a test,
// `--scene`) has none and simply shows no ads.
template <class F>
void WithAds(F&& f) {
  if (AdsPluginScript* ads = AdsPluginScript::Instance()) f(*ads);
}

// Stored counters come from a file the player can edit: adding must not overflow.
inline int SaturatingAdd(int value, int delta) {
  if (delta > 0 && value > INT_MAX - delta) return INT_MAX;
  if (delta < 0 && value < INT_MIN - delta) return INT_MIN;
  return value + delta;
}

}  // namespace busline::frontend_internal
