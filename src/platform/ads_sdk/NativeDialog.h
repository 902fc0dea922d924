#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace busline {

// One native dialog opened in this run.
struct DialogRecord {
  uint64_t sequence = 0;  // 1, 2, ... in the order opened
  std::string title;
  std::string message;
  std::vector<std::string> buttons;  // one to three labels, in order
  std::string iconName;              // a resource name, empty for none
  std::string tag;                   // handed back with the pressed button
  size_t logLine = 0;                // log line count when opened
};

// The native dialog binding: a system dialog with up to three buttons. Here it is recorded and
// logged as "Dialog: <title>: <message>"; nothing is drawn and no button press is reported yet.
class NativeDialog {
 public:
  static void Show(std::string title, std::string message, std::vector<std::string> buttons,
                   std::string iconName, std::string tag);
  static const std::vector<DialogRecord>& records();
  static void Clear();  // a new run (AdNetworkSystem does it when it starts)
};

}  // namespace busline
