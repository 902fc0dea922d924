#pragma once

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

struct CommandEntry {
  CommandKind kind;
  std::string_view name;   // the word that starts the line
  bool available;          // false: refused when the script is read, for a subsystem not built
  std::string_view usage;  // for messages and the reference page
};

struct CheckEntry {
  CheckKind kind;
  std::string_view name;   // the word after `expect` (or after `until SECONDS`)
  bool available;          // false: refused when the script is read
  std::string_view usage;  // the arguments, for messages
};

// The one list of commands and checks. Turning a command on is flipping its `available` flag
// here and adding its case to ScriptParser and ScriptRunner (or ScriptChecker for a check).
class ScriptCommandTable {
 public:
  static const CommandEntry* FindCommand(std::string_view name);  // null for an unknown word
  static const CheckEntry* FindCheck(std::string_view name);      // null for an unknown word
  static const CommandEntry& Of(CommandKind kind);
  static const CheckEntry& Of(CheckKind kind);
};

}  // namespace busline
