/*
 * Queues the captures asked for during a frame and writes them when it ends. The static
 * CaptureScreenshot finds the running engine's ScreenCapture and adds to its pending_; EndOfFrame
 * empties that list through CaptureNow, which makes the folder and calls the capturer. CaptureNow
 * gives its reason in `error`, and EndOfFrame turns that into a log line.
 */
#include "platform/services/ScreenCapture.h"

#include <algorithm>
#include <system_error>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace busline {

ScreenCapture::ScreenCapture(std::filesystem::path folder, Capturer capturer)
    : folder_(std::move(folder)), capturer_(std::move(capturer)) {}

void ScreenCapture::CaptureScreenshot(const std::string& fileName, int superSize) {
  Engine* engine = Engine::TryGet();
  ScreenCapture* capture = engine ? engine->FindSystem<ScreenCapture>() : nullptr;
  if (!capture) {
    Log::Write("CaptureScreenshot " + fileName + ": no screen capture in this run");
    return;
  }
  if (superSize > kMaxScale) {
    Log::Write("CaptureScreenshot " + fileName + ": enlarging " + std::to_string(superSize) +
               " times is more than " + std::to_string(kMaxScale) + "; nothing is written");
    return;
  }
  // A superSize of 0 or -3 is stored as 1.
  capture->pending_.push_back({fileName, std::max(superSize, 1)});
}

bool ScreenCapture::CaptureNow(const std::filesystem::path& path, int scale, std::string& error) {
  if (!capturer_) {
    error = "no frame to capture without a window";
    return false;
  }
  // A bare file name has no folder to make.
  if (path.has_parent_path()) {
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    if (ec) {
      error = "cannot make the folder " + path.parent_path().string() + " (" + ec.message() + ")";
      return false;
    }
  }
  if (!capturer_(path.string(), scale)) {
    error = "cannot write " + path.string() + " (the log says why)";
    return false;
  }
  return true;
}

void ScreenCapture::EndOfFrame() {
  if (pending_.empty()) return;
  std::vector<Request> requests;
  // Emptied before writing, so a request made meanwhile waits for the next EndOfFrame instead of
  // changing the vector being looped over.
  requests.swap(pending_);
  for (const Request& r : requests) {
    const std::filesystem::path path = folder_ / r.fileName;
    std::string error;
    if (CaptureNow(path, r.scale, error)) {
      Log::Write("CaptureScreenshot: wrote " + path.string());
    } else {
      Log::Write("CaptureScreenshot " + r.fileName + ": " + error);
    }
  }
}

}  // namespace busline
