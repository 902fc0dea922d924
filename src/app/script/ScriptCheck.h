#pragma once

#include <memory>
#include <regex>
#include <string>

#include "app/script/ScriptCommandTable.h"
#include "app/script/ScriptTarget.h"
#include "platform/core/Value.h"

namespace busline {

struct TypeDesc;

// Which stored kind a `pref` line names.
enum class PrefKind { Int, Float, Absent };

// One parsed check (the part after `expect`, or after `until SECONDS`). Which members are used
// depends on `kind`; ScriptChecker evaluates it.
struct ScriptCheck {
  static constexpr double kDefaultTolerance = 0.001;  // for float fields and stored floats

  CheckKind kind = CheckKind::Scene;
  std::string text;                         // scene name, stored key, log text or regex source
  std::shared_ptr<const std::regex> regex;  // loglike: the compiled `text`
  ScriptTarget target;                      // active, inactive, enabled, disabled, near
  ScriptTarget other;                       // near: the second object
  const TypeDesc* type = nullptr;           // enabled, disabled: the component's type
  ScriptFieldPath field;                    // field
  PrefKind pref = PrefKind::Int;            // pref
  Value value;                              // field, pref, timescale: the expected value
  double tolerance = 0;                     // field, pref float, near (metres): largest gap
};

}  // namespace busline
