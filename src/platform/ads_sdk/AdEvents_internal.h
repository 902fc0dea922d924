#pragma once

#include <utility>

namespace busline::ads_internal {

// Calls an ad's event through a copy: the handler may replace or drop the very ad (and so the
// function) that raises it.
template <class F, class... A>
void Raise(const F& event, A&&... args) {
  F copy = event;
  if (copy) copy(std::forward<A>(args)...);
}

}  // namespace busline::ads_internal
