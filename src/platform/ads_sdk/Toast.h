#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace busline {

// One toast shown in this run.
struct ToastRecord {
  uint64_t sequence = 0;  // 1, 2, ... in the order shown
  std::string text;
  bool isLong = false;  // the long form (a few seconds) or the short one
  size_t logLine = 0;   // log line count when shown: it came after a mark m when logLine >= m
};

// The native toast binding: a short message over the game that goes away by itself. Each toast
// writes the log line "Toast: <text>" and is recorded for checks (`expect toast`). Main thread.
class Toast {
 public:
  static void ShowLong(const std::string& text);
  static void ShowShort(const std::string& text);
  static const std::vector<ToastRecord>& records();
  // Forgets the records: a new run (AdNetworkSystem does it when it starts).
  static void Clear();
};

}  // namespace busline
