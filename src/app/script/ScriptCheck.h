#pragma once

#include <memory>
#include <regex>
#include <string>
#include <variant>

#include "app/script/ScriptCommandTable.h"
#include "app/script/ScriptTarget.h"
#include "platform/ads_sdk/FullScreenOverlay.h"
#include "platform/core/Value.h"

namespace busline {

struct TypeDesc;

// Which stored kind a `pref` line names.
enum class PrefKind { Int, Float, Absent };

// What each check was given; one struct per shape of arguments, shared by the checks that read
// alike (active and inactive, log and nolog...). Its kind tells them apart where it matters.

struct SceneCheck {  // scene
  std::string name;  // the scene expected active
};

struct EnabledCheck {  // enabled, disabled
  ScriptTarget target;
  const TypeDesc* type = nullptr;  // the component's type
};

struct FieldCheck {  // field
  ScriptFieldPath field;
  Value value;           // expected: a bool, int, float or text
  double tolerance = 0;  // the largest gap, for numbers
};

struct PrefCheck {       // pref
  std::string key;       // in the stored settings
  Value value;           // an int or a float expected; none: no stored value expected
  double tolerance = 0;  // for a float

  PrefKind kind() const {
    if (std::holds_alternative<int>(value)) return PrefKind::Int;
    return std::holds_alternative<float>(value) ? PrefKind::Float : PrefKind::Absent;
  }
};

struct LogCheck {                           // log, loglike, nolog
  std::string text;                         // the line, or the regex source
  std::shared_ptr<const std::regex> regex;  // loglike: the compiled `text`; null otherwise
};

struct TimescaleCheck {  // timescale
  float scale = 1;
};

struct NearCheck {  // near
  ScriptTarget target;
  ScriptTarget other;
  double metres = 0;  // the largest gap
};

struct LabelCheck {  // text, textlike
  ScriptTarget target;
  std::string text;                         // the text, or the regex source
  std::shared_ptr<const std::regex> regex;  // textlike: the compiled `text`; null otherwise
};

struct AmountCheck {  // fill, slider
  ScriptTarget target;
  float value = 0;       // expected
  double tolerance = 0;  // the largest gap
};

struct AdCheck {                             // ad, noad
  FullScreenKind ad = FullScreenKind::None;  // the kind expected on screen; None: no ad
};

struct ToastCheck {  // toast
  std::string text;
};

// active and inactive take the bare target.
using CheckArgs =
    std::variant<SceneCheck, ScriptTarget, EnabledCheck, FieldCheck, PrefCheck, LogCheck,
                 TimescaleCheck, NearCheck, LabelCheck, AmountCheck, AdCheck, ToastCheck>;

// One parsed check (the part after `expect`, or after `until SECONDS`); its row in
// ScriptCommandTable reads it and evaluates it.
struct ScriptCheck {
  static constexpr double kDefaultTolerance = 0.001;  // for floats: fields, stored, fill, slider

  CheckKind kind = CheckKind::Scene;
  CheckArgs args;  // the type its row's parse gives
};

}  // namespace busline
