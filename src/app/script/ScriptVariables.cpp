/*
 * Expands `$` references in a script line from values looked up by name. The static Substitute
 * scans the text once from left to right, copying plain characters and leaving `$(...)` to
 * Evaluate. What it inserts is not scanned again, so a value cannot bring in further references.
 * The member overload runs the same scan over the names kept by Set, with arithmetic on.
 */
#include "app/script/ScriptVariables.h"

#include <cmath>
#include <limits>

#include "app/script/ScriptLexer.h"

namespace busline {

namespace {

// A digit cannot start a name, so "$5" stays as written.
bool NameChar(char c, bool first) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' ||
         (!first && c >= '0' && c <= '9');
}

// Lets spaces and tabs stand around the name and the number, as in "$( n + 1 )".
std::string Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
    s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
    s.remove_suffix(1);
  return std::string(s);
}

bool FindValue(const ScriptVariables::Lookup& lookup, std::string_view name, Value& value,
               std::string& error) {
  if (auto v = lookup(name)) {
    value = *v;
    return true;
  }
  error = "unknown name $" + std::string(name) + " (set it with an earlier \"let " +
          std::string(name) + " VALUE\")";
  return false;
}

// "$(NAME+X)": `inner` is what stands between the parentheses.
bool Evaluate(std::string_view inner, const ScriptVariables::Lookup& lookup, bool arithmetic,
              std::string& out, std::string& error) {
  const std::string whole = "$(" + std::string(inner) + ")";
  // Splits at the first sign. Without one, both name and operand stay empty for the check below to
  // refuse, which must happen before inner[op] is read.
  const size_t op = inner.find_first_of("+-");
  const std::string name = op == std::string_view::npos ? "" : Trim(inner.substr(0, op));
  const std::string operand = op == std::string_view::npos ? "" : Trim(inner.substr(op + 1));
  const std::optional<double> x = ScriptLexer::Number(operand);
  if (!ScriptLexer::IsIdentifier(name) || !x) {
    error = "expected $(NAME+X) or $(NAME-X) with a number X, found " + whole;
    return false;
  }
  Value value;
  if (!FindValue(lookup, name, value, error)) return false;
  const double sign = inner[op] == '+' ? 1.0 : -1.0;
  // A bool goes on to the error at the end, so a check without arithmetic still reports it.
  if (!arithmetic && !std::holds_alternative<bool>(value)) {
    out += ScriptLexer::Format(value);
    return true;
  }
  if (const int* i = std::get_if<int>(&value)) {
    if (ScriptLexer::Integer(operand)) {
      // The sum is made in double, where int overflow cannot occur, and tested before the cast:
      // 2147483647 + 1 gives 2147483648 and fails.
      const double sum = *i + sign * *x;
      if (sum < std::numeric_limits<int>::min() || sum > std::numeric_limits<int>::max()) {
        error = "expected " + whole + " within the range of an int but found " +
                ScriptLexer::Format(sum);
        return false;
      }
      out += std::to_string(static_cast<int>(sum));
      return true;
    }
    // An int with a fractional X gives a fraction: 3 and +0.5 make 3.5.
    out += ScriptLexer::Format(*i + sign * *x);
    return true;
  }
  if (const float* f = std::get_if<float>(&value)) {
    // Narrowed back to float, so the result is written as a float like the value it came from.
    out += ScriptLexer::Format(static_cast<float>(*f + sign * *x));
    return true;
  }
  error = whole + ": " + name + " holds a bool, not a number";
  return false;
}

}  // namespace

bool ScriptVariables::Substitute(std::string_view text, const Lookup& lookup, bool arithmetic,
                                 std::string& out, bool& found, std::string& error) {
  // `text` must not be a view of `out`, which is emptied here. On failure `out` holds the part
  // done so far.
  out.clear();
  found = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char next = i + 1 < text.size() ? text[i + 1] : '\0';
    if (text[i] != '$' || (next != '$' && next != '(' && !NameChar(next, true))) {
      out += text[i];
      continue;
    }
    // Set for "$$" as well, since that also changes the text.
    found = true;
    if (next == '$') {
      out += '$';
      // Skips the second `$`, so "$$n" becomes "$n" and not the value of n.
      ++i;
    } else if (next == '(') {
      // The first ')' closes the reference. For "$(n+2)" at position 0, `close` is 5 and the inner
      // text is "n+2".
      const size_t close = text.find(')', i);
      if (close == std::string_view::npos) {
        error = "a $( has no closing )";
        return false;
      }
      if (!Evaluate(text.substr(i + 2, close - i - 2), lookup, arithmetic, out, error)) {
        return false;
      }
      i = close;
    } else {
      size_t end = i + 1;
      // Takes the longest name: "$n2" means n2, not n followed by 2.
      while (end < text.size() && NameChar(text[end], false))
        ++end;
      Value value;
      if (!FindValue(lookup, text.substr(i + 1, end - i - 1), value, error)) return false;
      out += ScriptLexer::Format(value);
      // The loop's ++i then lands on the first character after the name.
      i = end - 1;
    }
  }
  return true;
}

std::optional<Value> ScriptVariables::Get(std::string_view name) const {
  auto it = values_.find(name);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

bool ScriptVariables::Substitute(std::string_view text, std::string& out,
                                 std::string& error) const {
  bool found = false;
  return Substitute(
      text, [this](std::string_view n) { return Get(n); }, true, out, found, error);
}

}  // namespace busline
