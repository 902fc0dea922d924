/*
 * Turns a key press into a numbered screen capture, with the counter kept in the preferences
 * between runs.
 */
#include "state/ScreenShotScript.h"

#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/services/ScreenCapture.h"
#include "platform/store/Prefs.h"
#include "state/PrefKeys.h"

namespace busline {

namespace {
constexpr int kImageNameDefault = 0;
}  // namespace

void ScreenShotScript::Start() {
  imageName = Prefs::GetInt(prefkeys::kImageName, kImageNameDefault);
}

void ScreenShotScript::Update() {
  if (Input::GetKeyDown(Key::F)) TakeScreenshot();
}

void ScreenShotScript::TakeScreenshot() {
  // Counting up first makes a fresh store's first file Image1.png. The number is stored before the
  // capture is requested, so it is used up whatever becomes of the capture.
  ++imageName;
  Prefs::SetInt(prefkeys::kImageName, imageName);
  Log::Write(kLogLine);
  ScreenCapture::CaptureScreenshot(FileName(imageName), resolutionX);
}

std::string ScreenShotScript::FileName(int number) {
  return "Image" + std::to_string(number) + ".png";
}

void ScreenShotScript::Describe(TypeInfo<ScreenShotScript>& t) {
  t.field("imageName", &ScreenShotScript::imageName)
      .field("resolutionX", &ScreenShotScript::resolutionX,
             Limits::Between(1, ScreenCapture::kMaxScale));
}

}  // namespace busline
