#pragma once

#include <span>
#include <string>
#include <string_view>

namespace busline {

// Every command word of the script language.
enum class CommandKind {
  Wait,
  Frames,
  Until,
  Key,
  Hold,
  Letgo,
  Pref,
  Let,
  Mark,
  Expect,
  Tap,
  Press,
  Release,
  Drag,
  Ads,
  DriveTo,
  WalkTo,
  Screenshot,
  Count
};

// Every check word, after `expect` or inside `until`.
enum class CheckKind {
  Scene,
  Active,
  Inactive,
  Enabled,
  Disabled,
  Field,
  Pref,
  Log,
  LogLike,
  NoLog,
  Timescale,
  Near,
  Text,
  TextLike,
  Fill,
  Slider,
  Ad,
  NoAd,
  Toast,
  Count
};

class ScriptChecker;
class ScriptLineReader;
class ScriptRunner;
struct CheckOutcome;
struct ScriptCheck;
struct ScriptCommand;

// Everything about one command.
struct CommandEntry {
  CommandKind kind;
  std::string_view name;   // the word that starts the line
  bool available;          // false: refused when the script is read, for a subsystem not built
  std::string_view usage;  // for messages and the reference page
  // Reads the arguments into `out.args`; false with what is wrong.
  bool (*parse)(const ScriptLineReader& in, ScriptCommand& out, std::string& error);
  // Plays the line; false when it failed or ended the run (the runner keeps the result).
  bool (*run)(ScriptRunner& runner, const ScriptCommand& command);
};

// Everything about one check.
struct CheckEntry {
  CheckKind kind;
  std::string_view name;   // the word after `expect` (or after `until SECONDS`)
  bool available;          // false: refused when the script is read
  std::string_view usage;  // the arguments, for messages
  // Reads the arguments into `out.args`; false with what is wrong.
  bool (*parse)(const ScriptLineReader& in, ScriptCheck& out, std::string& error);
  // Whether the check holds now, and what it found when not.
  CheckOutcome (*evaluate)(ScriptChecker& checker, const ScriptCheck& check);
};

// The one list of commands and checks: a row each, in the order of its kind (checked when
// compiled). Adding a command is adding its kind and its row (with its parse function beside the
// table and its run operation in ScriptRunner); a check's evaluation is in ScriptChecker.
class ScriptCommandTable {
 public:
  static const CommandEntry* FindCommand(std::string_view name);  // null for an unknown word
  static const CheckEntry* FindCheck(std::string_view name);      // null for an unknown word
  static const CommandEntry& Of(CommandKind kind);
  static const CheckEntry& Of(CheckKind kind);

 private:
  static std::span<const CommandEntry> Commands();
  static std::span<const CheckEntry> Checks();
};

}  // namespace busline
