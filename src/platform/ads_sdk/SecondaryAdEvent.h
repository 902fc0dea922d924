#pragma once

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

#include "platform/ads_sdk/SecondaryAdTypes.h"

namespace busline {

// One event of the secondary network: any number of handlers, called in the order subscribed.
// A handler removed (even by a handler of the same event, while it is raised) is not called
// again; one added while it is raised waits for the next raise.
template <class... A>
class SecondaryAdEvent {
 public:
  using Handler = std::function<void(A...)>;

  // Returns the handler's handle; 0, subscribing nothing, for an empty handler.
  SubscriptionHandle Add(Handler handler) {
    if (!handler) return 0;
    const SubscriptionHandle handle = NextSubscriptionHandle();
    entries_.push_back({handle, std::move(handler)});
    return handle;
  }
  // False when the handle is not subscribed here.
  bool Remove(SubscriptionHandle handle) {
    for (Entry& e : entries_) {
      if (handle != 0 && e.handle == handle) {
        e.handle = 0;
        return true;
      }
    }
    return false;
  }
  size_t count() const {
    size_t n = 0;
    for (const Entry& e : entries_)
      n += e.handle != 0;
    return n;
  }

  // For the network.
  void Raise(A... args) {
    ++raising_;
    const size_t present = entries_.size();
    for (size_t i = 0; i < present; ++i) {
      if (entries_[i].handle == 0) continue;
      Handler copy = entries_[i].handler;  // a handler may subscribe others, moving the vector
      copy(args...);
    }
    if (--raising_ == 0) std::erase_if(entries_, [](const Entry& e) { return e.handle == 0; });
  }

 private:
  struct Entry {
    SubscriptionHandle handle;
    Handler handler;
  };
  std::vector<Entry> entries_;
  int raising_ = 0;  // nesting depth of Raise: entries are erased only outside it
};

}  // namespace busline
