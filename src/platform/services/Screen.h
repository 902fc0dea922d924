#pragma once

namespace busline {

// The device screen's sleep setting, as the game asks for it. The window runner reads it (a
// never-sleep value keeps the screen saver off); headless runs only keep the value.
class Screen {
 public:
  static constexpr int kNeverSleep = -1;     // the screen never dims or sleeps
  static constexpr int kSystemSetting = -2;  // the device's own setting (the default)

  // Seconds of idleness before the screen sleeps, or one of the two constants above.
  static void SetSleepTimeout(int seconds);
  static int sleepTimeout();
};

}  // namespace busline
