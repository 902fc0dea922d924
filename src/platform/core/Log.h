#pragma once

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace busline {

// The engine's log: one line per entry, no levels. Lines are kept in memory (for tests and
// scripts, which read them by index), echoed to standard output and appended to a log file.
class Log {
 public:
  Log() = default;
  ~Log();
  Log(const Log&) = delete;
  Log& operator=(const Log&) = delete;

  // Writes to the log of the running engine; to standard error when no engine runs.
  static void Write(std::string_view line);
  // As Write, but a line already written this way is not written again: for faults in the data
  // that a frame would otherwise repeat (a missing object, a child that is not there).
  static void WriteOnce(std::string_view line);

  void Append(std::string_view line);
  void AppendOnce(std::string_view line);
  const std::vector<std::string>& lines() const { return lines_; }
  // Opens (appending) the log file; false with a reason when it cannot be opened.
  bool OpenFile(const std::filesystem::path& file, std::string& error);
  // Standard output echo, on by default; tests turn it off.
  void SetEcho(bool echo) { echo_ = echo; }

 private:
  std::vector<std::string> lines_;                // every line written, in order
  std::set<std::string, std::less<>> onceLines_;  // lines written by AppendOnce
  std::FILE* file_ = nullptr;                     // the log file, when one is open
  bool echo_ = true;                              // copy each line to standard output
};

}  // namespace busline
