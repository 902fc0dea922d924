/*
 * Refuses a screenshot by logging the path and returning false; no file is written.
 */
#include "platform/render/NullRenderBackend.h"

#include "platform/core/Log.h"

namespace busline {

bool NullRenderBackend::CaptureScreenshot(const std::string& path, int /*scale*/) {
  Log::Write("CaptureScreenshot " + path + ": screenshots need the window");
  return false;
}

}  // namespace busline
