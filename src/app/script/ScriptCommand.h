#pragma once

#include <cstdint>
#include <string>
#include <variant>

#include "app/AdNetworks.h"
#include "app/script/ScriptCheck.h"
#include "app/script/ScriptCommandTable.h"
#include "app/script/ScriptTarget.h"
#include "platform/core/Input.h"
#include "platform/core/Value.h"
#include "platform/math/Vector2.h"

namespace busline {

// What each command was given; one struct per shape of arguments, shared by the commands that
// read alike (key, hold and letgo; tap, press and release...).

struct WaitArgs {      // wait
  double seconds = 0;  // unscaled
};

struct FramesArgs {  // frames
  int64_t frames = 0;
};

struct UntilArgs {     // until
  double seconds = 0;  // unscaled: the timeout
  ScriptCheck check;
};

struct KeyArgs {  // key, hold, letgo
  Key key = Key::Escape;
};

struct PrefArgs {   // pref
  std::string key;  // in the stored settings
  Value value;      // an int or a float to store
};

struct StoredSource {  // let NAME pref int|float KEY
  PrefKind kind = PrefKind::Int;
  std::string key;
};

struct LetArgs {  // let
  std::string name;
  std::variant<Value, ScriptFieldPath, StoredSource> from;  // a number, a field or a stored value
};

struct DragArgs {  // drag
  ScriptTarget target;
  Vector2 delta;       // reference pixels, y up
  double seconds = 0;  // unscaled, over which the pointer moves
};

struct AdFillArgs {  // ads primary|secondary fill|nofill|fail
  AdNetworkId network = AdNetworkId::Primary;
  FillMode fill = FillMode::Fill;
  std::string message;  // the failures' message; may be empty for fill
};

enum class AdEnd { Close, Watch };  // ads close, ads watch

struct AutopilotArgs {  // drive-to, walk-to
  ScriptTarget goal;
  double timeout = 0;  // game seconds
};

struct ScreenshotArgs {  // screenshot
  std::string file;      // the PNG to write, as written (relative: to the working folder)
};

using AdsArgs = std::variant<AdFillArgs, AdEnd>;  // ads

// mark takes nothing; expect the bare check; tap, press and release the bare target.
using CommandArgs =
    std::variant<std::monostate, WaitArgs, FramesArgs, UntilArgs, KeyArgs, PrefArgs, LetArgs,
                 ScriptCheck, ScriptTarget, DragArgs, AdsArgs, AutopilotArgs, ScreenshotArgs>;

// One parsed line of a script. A line that uses `$` values is parsed once with stand-ins when
// the script is read, and again with the real values when it runs (`substituted`).
struct ScriptCommand {
  CommandKind kind = CommandKind::Mark;
  int line = 0;              // from 1
  std::string source;        // the line as written
  bool substituted = false;  // uses `$` values: read again when it runs
  CommandArgs args;          // the type its row's parse gives
};

}  // namespace busline
