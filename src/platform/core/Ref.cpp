#include "platform/core/Ref.h"

#include "platform/core/Log.h"

namespace busline::ref_internal {

void ReportMissing(const std::string* site, bool& reported) {
  if (reported) return;
  reported = true;
  Log::Write((site ? *site : std::string("a reference held in code")) +
             ": the referenced object is missing; the call is skipped");
}

}  // namespace busline::ref_internal
