#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Value.h"

namespace busline {

// One word of a script line: a bare word, or a text written in double quotes (escapes undone).
struct ScriptToken {
  std::string text;     // the word, or the text between the quotes
  bool quoted = false;  // written in double quotes
};

// The small lexical rules of the script language, shared by the parser, the target reader and
// the messages. Every operation is pure and never throws.
class ScriptLexer {
 public:
  // Splits a line at blanks. A word starting with `"` runs to the closing quote; inside it `\n`,
  // `\"` and `\\` are the only escapes. False with `error` for an unknown escape, a missing
  // closing quote or a quote glued to the next word.
  static bool Tokenize(std::string_view line, std::vector<ScriptToken>& tokens, std::string& error);
  // A finite decimal number ("2", "-0.5", "1e3"); nullopt for anything else.
  static std::optional<double> Number(std::string_view text);
  // A whole number in int64 range, without fraction or exponent; nullopt for anything else.
  static std::optional<int64_t> Integer(std::string_view text);
  // True for a word of letters, digits and `_` that does not start with a digit.
  static bool IsIdentifier(std::string_view text);
  // A script-sized form of a value: floats in their shortest exact form ("0.1"), texts quoted
  // with escapes, objects by path.
  static std::string Format(const Value& value);
  static std::string Format(double number);  // shortest exact form of the double
  // `text` in double quotes with its escapes written back.
  static std::string Quote(std::string_view text);
  // A message's copy of what the script wrote: `text`, cut to kShownLength characters and "..."
  // when longer, so a huge token does not flood the line.
  static constexpr size_t kShownLength = 80;
  static std::string Shorten(std::string_view text);
};

}  // namespace busline
