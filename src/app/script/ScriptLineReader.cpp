/*
 * Reads the arguments of one script line into typed values for the table's parse functions. A
 * reader is a view over the line's tokens that starts just after the command or check word, and
 * argument numbers count from there. The value readers either fill their output and return true,
 * or write a message naming what was found and return false. Numbers and key names must be bare
 * words, while Quoted insists on the quotes. Regular expressions are measured before they are
 * compiled.
 */
#include "app/script/ScriptLineReader.h"

#include <algorithm>
#include <limits>

#include "platform/core/TypeRegistry.h"

namespace busline {

ScriptLineReader::ScriptLineReader(const std::vector<ScriptToken>& tokens, size_t word,
                                   std::string name, std::string usage,
                                   const TypeRegistry& registry, bool window)
    : tokens_(tokens),
      first_(word + 1),
      name_(std::move(name)),
      usage_(std::move(usage)),
      registry_(registry),
      window_(window) {}

// Argument `i` becomes the new reader's word, so its argument 0 is the old argument i + 1. In
// `until 5 log "x"` the first reader starts at token 1; From(1) takes `log`, token 2, as the word
// and starts at token 3.
ScriptLineReader ScriptLineReader::From(size_t i, std::string name, std::string usage) const {
  return ScriptLineReader(tokens_, first_ + i, std::move(name), std::move(usage), registry_,
                          window_);
}

std::string ScriptLineReader::Usage(std::string_view usage) {
  return "wrong number of arguments; usage: " + std::string(usage);
}

// The readers index the tokens without a bounds check, so a parse function must settle the count
// before it reads an argument.
bool ScriptLineReader::Count(bool ok, std::string& error) const {
  if (!ok) error = Usage();
  return ok;
}

std::string ScriptLineReader::Shown(const ScriptToken& t) {
  // Shortened before quoting, so the cut cannot split an escape that Quote adds. A bare word only
  // gets quotes around it and keeps its backslashes as typed.
  const std::string text = ScriptLexer::Shorten(t.text);
  return t.quoted ? ScriptLexer::Quote(text) : "\"" + text + "\"";
}

bool ScriptLineReader::Is(size_t i, std::string_view word) const {
  return !(*this)[i].quoted && (*this)[i].text == word;
}

bool ScriptLineReader::NonNegative(size_t i, const char* what, double& out,
                                   std::string& error) const {
  const ScriptToken& t = (*this)[i];
  // A quoted "5" is a text, not a number, so it is refused here as it is in Int and Float.
  const auto n = t.quoted ? std::nullopt : ScriptLexer::Number(t.text);
  if (!n || *n < 0) {
    error = std::string("expected ") + what + " as a number >= 0 but found " + Shown(t);
    return false;
  }
  out = *n;
  return true;
}

bool ScriptLineReader::Seconds(size_t i, double& out, std::string& error) const {
  if (!NonNegative(i, "seconds", out, error)) return false;
  // NonNegative has already stored the number, so `out` holds the refused value when this returns
  // false.
  if (out > kMaxSeconds) {
    error =
        "expected seconds from 0 to " + ScriptLexer::Format(kMaxSeconds) + " but found " + Shown(i);
    return false;
  }
  return true;
}

bool ScriptLineReader::Int(size_t i, Value& out, std::string& error) const {
  const ScriptToken& t = (*this)[i];
  const auto n = t.quoted ? std::nullopt : ScriptLexer::Integer(t.text);
  // The range is checked while the number is still 64 bits wide: 3000000000 reads as an int64 but
  // would not survive the cast to int.
  if (!n || *n < std::numeric_limits<int>::min() || *n > std::numeric_limits<int>::max()) {
    error = "expected a whole number (an int) but found " + Shown(t);
    return false;
  }
  out = static_cast<int>(*n);
  return true;
}

bool ScriptLineReader::Float(size_t i, Value& out, std::string& error) const {
  const ScriptToken& t = (*this)[i];
  const auto n = t.quoted ? std::nullopt : ScriptLexer::Number(t.text);
  // 1e39 is finite as a double but beyond a float, and casting it would be undefined, so the
  // limits are compared before the cast.
  if (!n || *n < -std::numeric_limits<float>::max() || *n > std::numeric_limits<float>::max()) {
    error = "expected a number but found " + Shown(t);
    return false;
  }
  out = static_cast<float>(*n);
  return true;
}

bool ScriptLineReader::Float(size_t i, float& out, std::string& error) const {
  Value v;
  if (!Float(i, v, error)) return false;
  out = std::get<float>(v);
  return true;
}

bool ScriptLineReader::Quoted(size_t i, const char* what, std::string& out,
                              std::string& error) const {
  const ScriptToken& t = (*this)[i];
  if (!t.quoted) {
    error = std::string("expected ") + what + " in double quotes but found " +
            ScriptLexer::Shorten(t.text);
    return false;
  }
  out = t.text;
  return true;
}

// Scans once, counting open groups and keeping the highest count: "(a(b)c)(d)" gives 2, while "\("
// and "[(]" give 0.
size_t ScriptLineReader::RegexDepth(std::string_view source) {
  size_t depth = 0, deepest = 0;
  bool inClass = false;
  for (size_t i = 0; i < source.size(); ++i) {
    const char c = source[i];
    if (c == '\\') {
      // Skips the escaped character, inside a class as well, so the escaped bracket in `[\](]`
      // does not end the class and the ( after it is not counted.
      ++i;
    } else if (inClass) {
      inClass = c != ']';
    } else if (c == '[') {
      inClass = true;
    } else if (c == '(') {
      deepest = std::max(deepest, ++depth);
    } else if (c == ')' && depth > 0) {
      --depth;
    }
  }
  return deepest;
}

bool ScriptLineReader::Regex(const std::string& source, std::shared_ptr<const std::regex>& out,
                             std::string& error) {
  // The library compiles by recursion, so a long or deeply nested pattern would overflow the
  // stack; refuse it before compiling.
  if (source.size() > kMaxRegexLength) {
    error = "a regular expression may be at most " + std::to_string(kMaxRegexLength) +
            " characters long but found " + std::to_string(source.size()) + ": " +
            ScriptLexer::Quote(ScriptLexer::Shorten(source));
    return false;
  }
  if (const size_t depth = RegexDepth(source); depth > kMaxRegexDepth) {
    error = "a regular expression may nest at most " + std::to_string(kMaxRegexDepth) +
            " groups but found " + std::to_string(depth) + ": " +
            ScriptLexer::Quote(ScriptLexer::Shorten(source));
    return false;
  }
  try {
    // The assignment happens only after the pattern has compiled, so `out` keeps its old value
    // when the constructor throws.
    out = std::make_shared<const std::regex>(source, std::regex::ECMAScript);
  } catch (const std::regex_error& e) {
    error = "bad regular expression " + ScriptLexer::Quote(ScriptLexer::Shorten(source)) + ": " +
            e.what();
    return false;
  }
  return true;
}

bool ScriptLineReader::KeyName(size_t i, Key& out, std::string& error) const {
  const ScriptToken& t = (*this)[i];
  const auto k = t.quoted ? std::nullopt : KeyFromName(t.text);
  if (!k) {
    error =
        "unknown key " + Shown(t) + " (keys: escape, return, space, up, a ... z, 0 ... 9, f1 ...)";
    return false;
  }
  out = *k;
  return true;
}

bool ScriptLineReader::Pref(size_t i, bool absentToo, PrefKind& out, std::string& error) const {
  if (Is(i, "int")) {
    out = PrefKind::Int;
  } else if (Is(i, "float")) {
    out = PrefKind::Float;
  } else if (absentToo && Is(i, "absent")) {
    out = PrefKind::Absent;
  } else {
    // The message offers `absent` only where the caller accepts it, so the list matches what this
    // line allows.
    error = std::string("expected int") + (absentToo ? ", float or absent" : " or float") +
            " after pref but found " + Shown(i);
    return false;
  }
  return true;
}

bool ScriptLineReader::Target(size_t i, ScriptTarget& out, std::string& error) const {
  return ScriptTarget::Parse((*this)[i].text, registry_, out, error);
}

bool ScriptLineReader::Field(size_t i, ScriptFieldPath& out, std::string& error) const {
  return ScriptFieldPath::Parse((*this)[i].text, registry_, out, error);
}

}  // namespace busline
