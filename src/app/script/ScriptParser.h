#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "app/script/ScriptCommand.h"

namespace busline {

class TypeRegistry;

// A script as read: its file name (as given, for messages) and its commands in file order.
struct Script {
  std::string file;
  std::vector<ScriptCommand> commands;
};

// Reads scripts against the registry, each line by its row in ScriptCommandTable, so that a type,
// field or operation a line names is known to exist before anything runs. Every error is reported
// as "FILE:LINE: what is wrong"; the first error stops the reading.
//
// `$` values: a name must be set by a `let` earlier in the file. When the script is read, a line
// that uses values is checked with stand-ins (`true` for a value read from a bool field, 1 for
// any other, and no arithmetic); the runner reads it again with the real values.
class ScriptParser {
 public:
  // `window`: the script runs in the window, so `screenshot` is allowed; headless it is refused.
  static constexpr size_t kMaxFileSize = size_t{16} << 20;  // bytes: scripts are small
  static constexpr size_t kMaxLineLength = 16384;           // characters, without the newline

  explicit ScriptParser(const TypeRegistry& registry, bool window = false)
      : registry_(registry), window_(window) {}

  // Reads and parses a file. False with "FILE: cannot be read (...)" (also past kMaxFileSize)
  // or "FILE:LINE: ..." (also for a line past kMaxLineLength).
  bool ParseFile(const std::filesystem::path& file, Script& out, std::string& error) const;
  // Parses script text as the file named `file`.
  bool Parse(std::string_view text, std::string file, Script& out, std::string& error) const;
  // Parses one command line whose `$` values are already substituted; false with what is wrong
  // (without the file and line).
  bool ParseLine(std::string_view text, ScriptCommand& out, std::string& error) const;

 private:
  const TypeRegistry& registry_;
  bool window_;
};

}  // namespace busline
