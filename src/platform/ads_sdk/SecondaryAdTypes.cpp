#include "platform/ads_sdk/SecondaryAdTypes.h"

namespace busline {

SubscriptionHandle NextSubscriptionHandle() {
  // Unique in the process, so a handle of one network never removes a handler of another.
  static SubscriptionHandle last = 0;
  return ++last;
}

}  // namespace busline
