#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <utility>

#include "platform/ads_sdk/SecondaryAdEvent.h"

namespace busline {

// A question the secondary network asks before it displays an ad at a location: may it? Every
// handler is asked, in the order subscribed; the answer is yes unless one of them says no, and
// yes when nobody listens. Subscription as for SecondaryAdEvent.
class SecondaryAdQuestion {
 public:
  using Handler = std::function<bool(const std::string& location)>;

  SubscriptionHandle Add(Handler handler) {
    if (!handler) return 0;
    return event_.Add([handler = std::move(handler)](const std::string& location, bool& yes) {
      if (!handler(location)) yes = false;
    });
  }
  bool Remove(SubscriptionHandle handle) { return event_.Remove(handle); }
  size_t count() const { return event_.count(); }

  // For the network.
  bool Ask(const std::string& location) {
    bool yes = true;
    event_.Raise(location, yes);
    return yes;
  }

 private:
  SecondaryAdEvent<const std::string&, bool&> event_;
};

}  // namespace busline
