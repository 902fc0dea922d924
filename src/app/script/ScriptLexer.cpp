/*
 * Turns script text into tokens, numbers and names, and turns values back into text for scripts
 * and messages. Tokenize walks a line once, copying bare words as they stand and undoing escapes
 * inside quotes; the number readers then accept a word only if the whole of it is a number.
 * Format, Quote and Shorten go the other way, and Quote writes just the escapes that Tokenize
 * undoes. No state is kept between calls.
 */
#include "app/script/ScriptLexer.h"

#include <charconv>
#include <cmath>

namespace busline {

namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r';
}

// The shortest form that reads back exactly; plain digits rather than an exponent in the range
// scripts use ("1000000", not "1e+06").
template <class T>
std::string Shortest(T number) {
  char buf[400];
  const T size = number < 0 ? -number : number;
  // Zero is named separately because it lies below 1e-4. So 0.5 prints as "0.5", while 0.00005
  // falls outside the range and takes the exponent form, "5e-05".
  const bool plain = size == 0 || (size >= T(1e-4) && size < T(1e15));
  const auto [end, ec] =
      plain ? std::to_chars(buf, buf + sizeof buf, number, std::chars_format::fixed)
            : std::to_chars(buf, buf + sizeof buf, number);
  return ec == std::errc() ? std::string(buf, end) : std::string("?");
}

}  // namespace

bool ScriptLexer::Tokenize(std::string_view line, std::vector<ScriptToken>& tokens,
                           std::string& error) {
  tokens.clear();
  size_t i = 0;
  while (i < line.size()) {
    if (IsBlank(line[i])) {
      ++i;
      continue;
    }
    ScriptToken token;
    if (line[i] != '"') {
      const size_t start = i;
      // A quote inside a bare word is an ordinary character: `a"b c"` gives the two words `a"b`
      // and `c"`.
      while (i < line.size() && !IsBlank(line[i]))
        ++i;
      token.text = std::string(line.substr(start, i - start));
      tokens.push_back(std::move(token));
      continue;
    }
    token.quoted = true;
    ++i;
    bool closed = false;
    while (i < line.size()) {
      const char c = line[i++];
      if (c == '"') {
        closed = true;
        break;
      }
      if (c != '\\') {
        token.text += c;
        continue;
      }
      // A backslash as the last character leaves `closed` false, so the line is reported as
      // lacking its closing quote.
      if (i == line.size()) break;
      const char e = line[i++];
      if (e == 'n') {
        token.text += '\n';
      } else if (e == '"' || e == '\\') {
        token.text += e;
      } else {
        error = std::string("unknown escape \\") + e + " in a text (use \\n, \\\" or \\\\)";
        return false;
      }
    }
    if (!closed) {
      error = "a text in double quotes has no closing quote";
      return false;
    }
    if (i < line.size() && !IsBlank(line[i])) {
      error = "a closing quote must be followed by a blank or the end of the line";
      return false;
    }
    tokens.push_back(std::move(token));
  }
  return true;
}

std::optional<double> ScriptLexer::Number(std::string_view text) {
  if (text.empty()) return std::nullopt;
  // from_chars reads "inf" and "nan" too; a script value must be an ordinary number.
  for (char c : text) {
    // A leading '+' passes this filter but from_chars does not take it, so "+5" is still refused
    // below.
    const bool ok =
        (c >= '0' && c <= '9') || c == '-' || c == '.' || c == 'e' || c == 'E' || c == '+';
    if (!ok) return std::nullopt;
  }
  double value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Reading must end at the end of the text: "1-2" stops after the 1 and is refused. "1e999" fails
  // through `ec` as out of range.
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

std::optional<int64_t> ScriptLexer::Integer(std::string_view text) {
  int64_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

bool ScriptLexer::IsIdentifier(std::string_view text) {
  if (text.empty() || (text[0] >= '0' && text[0] <= '9')) return false;
  for (char c : text) {
    const bool ok =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    if (!ok) return false;
  }
  return true;
}

std::string ScriptLexer::Format(double number) {
  return Shortest(number);
}

std::string ScriptLexer::Format(const Value& value) {
  // A float is formatted as a float: widened to double first, 0.1f would print as
  // 0.10000000149011612.
  if (const float* f = std::get_if<float>(&value)) return Shortest(*f);
  if (const std::string* s = std::get_if<std::string>(&value)) return Quote(*s);
  return ValueToString(value);
}

std::string ScriptLexer::Quote(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '\n') {
      out += "\\n";
    } else if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

std::string ScriptLexer::Shorten(std::string_view text) {
  if (text.size() <= kShownLength) return std::string(text);
  return std::string(text.substr(0, kShownLength)) + "...";
}

}  // namespace busline
