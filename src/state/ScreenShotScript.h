#pragma once

#include <string>

#include "platform/core/Engine.h"
#include "platform/core/TypeInfo.h"

namespace busline {

// The developer's screenshot key: every frame in which F goes down, the next number is stored in
// "ImageName" (so the numbering goes on across runs), the line "meknvlkefnvldknv" is logged and
// the screen is captured to "Image" + number + ".png" in the data folder's screenshots/. It has
// no other effect on the game. Headless there is no frame: the capture is logged as not made,
// while the key, the number and the log line behave the same.
class ScreenShotScript : public Behaviour {
 public:
  static constexpr const char* kLogLine = "meknvlkefnvldknv";

  int imageName = 0;    // the number of the last screenshot; loaded from "ImageName" at Start
  int resolutionX = 1;  // how many times the capture enlarges the screen, 1..8

  // Once, after every Awake of the scene: loads the stored number (default 0).
  void Start() override;
  // Each frame: on F going down, takes the next screenshot.
  void Update() override;

  // "Image" + number + ".png".
  static std::string FileName(int number);

  static void Describe(TypeInfo<ScreenShotScript>& t);

 private:
  void TakeScreenshot();
};

}  // namespace busline
