/*
 * Holds the requested sleep timeout in one variable for the whole process; values aren't checked.
 */
#include "platform/services/Screen.h"

namespace busline {

namespace {
int g_sleepTimeout = Screen::kSystemSetting;
}  // namespace

void Screen::SetSleepTimeout(int seconds) {
  g_sleepTimeout = seconds;
}

int Screen::sleepTimeout() {
  return g_sleepTimeout;
}

}  // namespace busline
