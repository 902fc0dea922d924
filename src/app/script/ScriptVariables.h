#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Value.h"

namespace busline {

// The values that `let` lines keep, and their substitution into later lines:
//   $NAME          the value (an int, a float, or true/false)
//   $(NAME+X)      the value plus or minus a number X: an int when both are whole, else a float
//   $(NAME-X)
//   $$             a plain `$`
// Any other `$` (a regular expression's end anchor, "$)") stays as written.
class ScriptVariables {
 public:
  // What a name stands for, or nullopt for a name that is not set.
  using Lookup = std::function<std::optional<Value>(std::string_view name)>;

  // Replaces every reference in `text`. False with `error` for an unknown name, a malformed
  // `$(...)`, arithmetic on a bool or an int that overflows. `found` says whether there was any.
  // Without `arithmetic`, `$(NAME+X)` gives NAME's value unchanged (stand-ins for checking).
  static bool Substitute(std::string_view text, const Lookup& lookup, bool arithmetic,
                         std::string& out, bool& found, std::string& error);

  // Keeps `value` (an int, a float or a bool) under `name`, replacing an earlier one.
  void Set(const std::string& name, const Value& value) { values_[name] = value; }
  std::optional<Value> Get(std::string_view name) const;
  // Substitute over the names set so far.
  bool Substitute(std::string_view text, std::string& out, std::string& error) const;

 private:
  std::map<std::string, Value, std::less<>> values_;  // by name
};

}  // namespace busline
