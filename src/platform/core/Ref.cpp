#include "platform/core/Ref.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace busline {

void SetActive(const Ref<GameObject>& object, bool active) {
  object.With([active](GameObject& o) { o.SetActive(active); });
}

}  // namespace busline

namespace busline::ref_internal {

void ReportMissing(const std::string* site, bool& reported) {
  if (reported) return;
  reported = true;
  Log::Write((site ? *site : std::string("a reference held in code")) +
             ": the referenced object is missing; the call is skipped");
}

}  // namespace busline::ref_internal
