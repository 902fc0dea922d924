#pragma once

#include <memory>
#include <regex>
#include <string>

#include "app/script/ScriptCommandTable.h"
#include "app/script/ScriptTarget.h"
#include "platform/ads_sdk/FullScreenOverlay.h"
#include "platform/core/Value.h"

namespace busline {

struct TypeDesc;

// Which stored kind a `pref` line names.
enum class PrefKind { Int, Float, Absent };

// One parsed check (the part after `expect`, or after `until SECONDS`). Which members are used
// depends on `kind`; ScriptChecker evaluates it.
struct ScriptCheck {
  static constexpr double kDefaultTolerance = 0.001;  // for floats: fields, stored, fill, slider

  CheckKind kind = CheckKind::Scene;
  std::string text;                          // scene name, stored key, log, label or toast text,
                                             // or a regex source
  std::shared_ptr<const std::regex> regex;   // loglike, textlike: the compiled `text`
  ScriptTarget target;                       // active, inactive, enabled, disabled, near, text,
                                             // textlike, fill, slider
  ScriptTarget other;                        // near: the second object
  const TypeDesc* type = nullptr;            // enabled, disabled: the component's type
  ScriptFieldPath field;                     // field
  PrefKind pref = PrefKind::Int;             // pref
  Value value;                               // field, pref, timescale, fill, slider: expected
  double tolerance = 0;                      // field, pref float, fill, slider, near (metres):
                                             // the largest gap
  FullScreenKind ad = FullScreenKind::None;  // ad: the kind expected on screen
};

}  // namespace busline
