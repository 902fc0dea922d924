#pragma once

#include <cstdint>
#include <string>

#include "app/AdNetworks.h"
#include "app/script/ScriptCheck.h"
#include "app/script/ScriptCommandTable.h"
#include "app/script/ScriptTarget.h"
#include "platform/core/Input.h"
#include "platform/core/Value.h"
#include "platform/math/Vector2.h"

namespace busline {

// Where a `let` takes its value from.
enum class LetSource { Number, Field, PrefInt, PrefFloat };

// What an `ads` line does.
enum class AdsAction { SetFill, Close, Watch };

// One parsed line of a script. Which members are used depends on `kind`. A line that uses `$`
// values is parsed once with stand-ins when the script is read, and again with the real values
// when it runs (`substituted`).
struct ScriptCommand {
  CommandKind kind = CommandKind::Mark;
  int line = 0;                             // from 1
  std::string source;                       // the line as written
  bool substituted = false;                 // uses `$` values: read again when it runs
  double seconds = 0;                       // wait, until, drag: unscaled seconds;
                                            // drive-to, walk-to: the timeout, game seconds
  int64_t frames = 0;                       // frames
  Key key = Key::Escape;                    // key, hold, letgo
  std::string name;                         // let: the value's name
  std::string storedKey;                    // pref, let from a pref: the key in the stored settings
  PrefKind pref = PrefKind::Int;            // pref: int or float
  Value value;                              // pref: the value to store; let Number: the number
  LetSource letSource = LetSource::Number;  // let
  ScriptFieldPath field;                    // let Field
  ScriptCheck check;                        // expect, until
  ScriptTarget target;                      // tap, press, release, drag: the control;
                                            // drive-to, walk-to: the goal
  Vector2 delta;                            // drag: the movement in reference pixels, y up
  AdsAction ads = AdsAction::SetFill;       // ads
  AdNetworkId network = AdNetworkId::Primary;  // ads SetFill
  FillMode fill = FillMode::Fill;              // ads SetFill
  std::string message;                         // ads SetFill: the failures' message; may be empty
  std::string file;  // screenshot: the PNG to write, as written (relative: to the working folder)
};

}  // namespace busline
