#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/EngineSystem.h"

namespace busline {

// Screen capture to a file. The game asks for a PNG of the screen by file name; the capture is
// made at the end of that frame, once the frame has been drawn, into the screenshots folder
// (made when the first capture is written). app/ adds one to the engine and hands it the
// window's capturer; headless there is none and a request only logs
// "CaptureScreenshot FILE: no frame to capture without a window", so a game component behaves
// the same in both runners apart from the file. Main thread only.
class ScreenCapture final : public EngineSystem {
 public:
  // Writes the screen as last drawn, enlarged `scale` times, as a PNG at `path`; false, having
  // logged why, when it cannot.
  using Capturer = std::function<bool(const std::string& path, int scale)>;
  static constexpr int kMaxScale = 8;  // a larger factor of a big screen is gigabytes

  // `folder`: where the game's captures go; `capturer`: empty headless.
  ScreenCapture(std::filesystem::path folder, Capturer capturer);

  // The game's call: captures the screen to `fileName` in the folder at the end of this frame,
  // enlarged `superSize` times (below 1 counts as 1; above kMaxScale is refused with a log
  // line). Logs and does nothing when no ScreenCapture runs.
  static void CaptureScreenshot(const std::string& fileName, int superSize = 1);

  // Captures the frame drawn last to `path` now (tools and automation scripts); false with the
  // reason in `error` (headless, nothing drawn yet, the file cannot be written).
  bool CaptureNow(const std::filesystem::path& path, int scale, std::string& error);
  bool canCapture() const { return static_cast<bool>(capturer_); }
  const std::filesystem::path& folder() const { return folder_; }

  // Writes the captures asked for during the frame.
  void EndOfFrame() override;

 private:
  struct Request {
    std::string fileName;
    int scale;
  };
  std::filesystem::path folder_;
  Capturer capturer_;
  std::vector<Request> pending_;  // asked for this frame, in order
};

}  // namespace busline
