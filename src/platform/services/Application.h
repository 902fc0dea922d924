#pragma once

#include <string>
#include <string_view>

namespace busline {

// The application's services for the game: quitting and opening links. Headless runs (the
// default, so that no test ever starts a program) open nothing outside the game; app/ calls
// SetHeadless(false) at start when it opens a window. Main thread only.
class Application {
 public:
  static void SetHeadless(bool headless);
  static bool headless();

  // Asks the running engine to end after the current frame; nothing when no engine runs.
  static void Quit();

  // Opens a link with the desktop's opener. Only http, https and market links are opened; any
  // other is refused with the log line "OpenURL: refused <link>: ...". Otherwise logs
  // "OpenURL: <link>" and, in a window, starts the opener with the link as its one argument
  // (never through a shell) without waiting for it. False when refused or the opener cannot
  // start (logged).
  static bool OpenURL(const std::string& url);
  // Whether OpenURL would open the link: an http://, https:// or market:// scheme (any case),
  // something after it, and no control characters.
  static bool IsOpenableLink(std::string_view url);

  // The program OpenURL starts in a window, looked up on PATH; "xdg-open" by default.
  static void SetOpener(std::string program);
  static const std::string& opener();
};

}  // namespace busline
