#pragma once

#include <cstddef>
#include <memory>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "app/script/ScriptCheck.h"
#include "app/script/ScriptLexer.h"
#include "platform/core/Input.h"
#include "platform/core/Value.h"

namespace busline {

class TypeRegistry;

// The arguments of one command or check being read, for its row's parse, with the readers the
// rows share. Each reader takes argument `i` (from 0, after the word) and returns false with
// `error` saying what is wrong, without the file and line.
class ScriptLineReader {
 public:
  // Longer waits are mistakes; the limit also keeps frame counts far inside an int64.
  static constexpr double kMaxSeconds = 1e6;
  // The regular expressions a script may give: the library compiles them by recursion.
  static constexpr size_t kMaxRegexLength = 1000;  // characters
  static constexpr size_t kMaxRegexDepth = 256;    // groups inside groups

  // `word`: the index of the command or check word in `tokens`; `name`: that word as messages
  // show it ("expect ad"); `usage`: the line's usage ("expect ad interstitial|..."). `tokens`
  // and `registry` must outlive the reader.
  ScriptLineReader(const std::vector<ScriptToken>& tokens, size_t word, std::string name,
                   std::string usage, const TypeRegistry& registry, bool window);

  size_t count() const { return tokens_.size() - first_; }  // the arguments
  const ScriptToken& operator[](size_t i) const { return tokens_[first_ + i]; }
  const std::string& name() const { return name_; }
  const TypeRegistry& registry() const { return registry_; }
  bool window() const { return window_; }  // the run is in the window, not headless
  // A reader of the words from argument `i` on, `i` being the word of a check.
  ScriptLineReader From(size_t i, std::string name, std::string usage) const;

  // "wrong number of arguments; usage: ..." for this line, or with another usage.
  std::string Usage() const { return Usage(usage_); }
  static std::string Usage(std::string_view usage);
  // `ok`, setting the usage as the error when it is false.
  bool Count(bool ok, std::string& error) const;

  bool NonNegative(size_t i, const char* what, double& out, std::string& error) const;
  bool Seconds(size_t i, double& out, std::string& error) const;  // 0 to kMaxSeconds
  bool Int(size_t i, Value& out, std::string& error) const;       // an int
  bool Float(size_t i, Value& out, std::string& error) const;     // a finite float
  bool Float(size_t i, float& out, std::string& error) const;
  bool Quoted(size_t i, const char* what, std::string& out, std::string& error) const;
  bool KeyName(size_t i, Key& out, std::string& error) const;
  // int or float, and absent too when `absentToo`.
  bool Pref(size_t i, bool absentToo, PrefKind& out, std::string& error) const;
  bool Target(size_t i, ScriptTarget& out, std::string& error) const;
  bool Field(size_t i, ScriptFieldPath& out, std::string& error) const;
  // The word as written, in double quotes ("-2", "sometimes").
  std::string Shown(size_t i) const { return Shown((*this)[i]); }
  static std::string Shown(const ScriptToken& t);
  // ECMAScript; false with the regex's own complaint, or when longer than kMaxRegexLength or
  // nested deeper than kMaxRegexDepth.
  static bool Regex(const std::string& source, std::shared_ptr<const std::regex>& out,
                    std::string& error);
  // The deepest nesting of groups: ( outside a [...] class and not escaped.
  static size_t RegexDepth(std::string_view source);
  // True for the bare (unquoted) word `word` at argument `i`.
  bool Is(size_t i, std::string_view word) const;

 private:
  const std::vector<ScriptToken>& tokens_;
  size_t first_;      // index in tokens_ of argument 0
  std::string name_;  // the word as messages show it
  std::string usage_;
  const TypeRegistry& registry_;
  bool window_;
};

}  // namespace busline
