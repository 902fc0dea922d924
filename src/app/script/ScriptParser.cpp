#include "app/script/ScriptParser.h"

#include <fstream>
#include <limits>
#include <sstream>

#include "app/script/ScriptVariables.h"
#include "platform/core/TypeRegistry.h"

namespace busline {

namespace {

// Longer waits are mistakes; the limit also keeps frame counts far inside an int64.
constexpr double kMaxSeconds = 1e6;
constexpr double kDefaultDragSeconds = 0.25;
constexpr double kDefaultAutopilotSeconds = 120;  // game seconds

std::string Usage(std::string_view usage) {
  return "wrong number of arguments; usage: " + std::string(usage);
}

std::string Shown(const ScriptToken& t) {
  return t.quoted ? ScriptLexer::Quote(t.text) : "\"" + t.text + "\"";
}

bool NonNegative(const ScriptToken& t, const char* what, double& out, std::string& error) {
  const auto n = t.quoted ? std::nullopt : ScriptLexer::Number(t.text);
  if (!n || *n < 0) {
    error = std::string("expected ") + what + " as a number >= 0 but found " + Shown(t);
    return false;
  }
  out = *n;
  return true;
}

bool Seconds(const ScriptToken& t, double& out, std::string& error) {
  if (!NonNegative(t, "seconds", out, error)) return false;
  if (out > kMaxSeconds) {
    error =
        "expected seconds from 0 to " + ScriptLexer::Format(kMaxSeconds) + " but found " + Shown(t);
    return false;
  }
  return true;
}

bool IntValue(const ScriptToken& t, Value& out, std::string& error) {
  const auto n = t.quoted ? std::nullopt : ScriptLexer::Integer(t.text);
  if (!n || *n < std::numeric_limits<int>::min() || *n > std::numeric_limits<int>::max()) {
    error = "expected a whole number (an int) but found " + Shown(t);
    return false;
  }
  out = static_cast<int>(*n);
  return true;
}

bool FloatValue(const ScriptToken& t, Value& out, std::string& error) {
  const auto n = t.quoted ? std::nullopt : ScriptLexer::Number(t.text);
  if (!n || *n < -std::numeric_limits<float>::max() || *n > std::numeric_limits<float>::max()) {
    error = "expected a number but found " + Shown(t);
    return false;
  }
  out = static_cast<float>(*n);
  return true;
}

bool Quoted(const ScriptToken& t, const char* what, std::string& out, std::string& error) {
  if (!t.quoted) {
    error = std::string("expected ") + what + " in double quotes but found " + t.text;
    return false;
  }
  out = t.text;
  return true;
}

bool Regex(const std::string& source, std::shared_ptr<const std::regex>& out, std::string& error) {
  try {
    out = std::make_shared<const std::regex>(source, std::regex::ECMAScript);
  } catch (const std::regex_error& e) {
    error = "bad regular expression " + ScriptLexer::Quote(source) + ": " + e.what();
    return false;
  }
  return true;
}

bool KeyOf(const ScriptToken& t, Key& key, std::string& error) {
  const auto k = t.quoted ? std::nullopt : KeyFromName(t.text);
  if (!k) {
    error =
        "unknown key " + Shown(t) + " (keys: escape, return, space, up, a ... z, 0 ... 9, f1 ...)";
    return false;
  }
  key = *k;
  return true;
}

bool PrefKindOf(const ScriptToken& t, bool absentToo, PrefKind& out, std::string& error) {
  if (t.text == "int" && !t.quoted) {
    out = PrefKind::Int;
  } else if (t.text == "float" && !t.quoted) {
    out = PrefKind::Float;
  } else if (absentToo && t.text == "absent" && !t.quoted) {
    out = PrefKind::Absent;
  } else {
    error = std::string("expected int") + (absentToo ? ", float or absent" : " or float") +
            " after pref but found " + Shown(t);
    return false;
  }
  return true;
}

// The stand-in a value set by `let` has while the script is read.
Value StandIn(const ScriptCommand& let) {
  const bool isBool = let.letSource == LetSource::Field && let.field.field->kind == FieldKind::Bool;
  return isBool ? Value(true) : Value(1);
}

}  // namespace

bool ScriptParser::ParseFile(const std::filesystem::path& file, Script& out,
                             std::string& error) const {
  std::error_code ec;
  if (std::filesystem::is_directory(file, ec)) {
    error = file.string() + ": cannot be read (it is a folder)";
    return false;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in.is_open()) {
    error = file.string() + ": cannot be read (no such file, or no permission)";
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  if (in.bad()) {
    error = file.string() + ": cannot be read (a read error)";
    return false;
  }
  return Parse(text.str(), file.string(), out, error);
}

bool ScriptParser::Parse(std::string_view text, std::string file, Script& out,
                         std::string& error) const {
  out.file = std::move(file);
  out.commands.clear();
  std::map<std::string, Value, std::less<>> standIns;  // names set by the `let` lines so far
  const auto lookup = [&](std::string_view name) -> std::optional<Value> {
    auto it = standIns.find(name);
    return it == standIns.end() ? std::nullopt : std::optional<Value>(it->second);
  };
  int line = 0;
  while (!text.empty()) {
    ++line;
    const size_t end = text.find('\n');
    std::string_view raw = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
    const size_t first = raw.find_first_not_of(" \t");
    if (first == std::string_view::npos || raw[first] == '#') continue;

    ScriptCommand command;
    std::string substituted;
    bool found = false;
    std::string what;
    if (!ScriptVariables::Substitute(raw, lookup, false, substituted, found, what) ||
        !ParseLine(substituted, command, what)) {
      error = out.file + ":" + std::to_string(line) + ": " + what;
      return false;
    }
    command.line = line;
    command.source = std::string(raw);
    command.substituted = found;
    if (command.kind == CommandKind::Let) standIns[command.name] = StandIn(command);
    out.commands.push_back(std::move(command));
  }
  return true;
}

bool ScriptParser::ParseLine(std::string_view text, ScriptCommand& out, std::string& error) const {
  Tokens tokens;
  if (!ScriptLexer::Tokenize(text, tokens, error)) return false;
  if (tokens.empty()) {
    error = "empty command";
    return false;
  }
  return ParseCommand(tokens, out, error);
}

bool ScriptParser::Target(const ScriptToken& token, ScriptTarget& out, std::string& error) const {
  return ScriptTarget::Parse(token.text, registry_, out, error);
}

bool ScriptParser::ParseCommand(const Tokens& t, ScriptCommand& out, std::string& error) const {
  const CommandEntry* entry = t[0].quoted ? nullptr : ScriptCommandTable::FindCommand(t[0].text);
  if (!entry) {
    error = "unknown command " + Shown(t[0]);
    return false;
  }
  if (!entry->available) {
    error = "\"" + std::string(entry->name) + "\" is not available in this build";
    return false;
  }
  out.kind = entry->kind;
  const size_t args = t.size() - 1;
  const auto count = [&](bool ok) {
    if (!ok) error = Usage(entry->usage);
    return ok;
  };
  switch (entry->kind) {
    case CommandKind::Wait:
      return count(args == 1) && Seconds(t[1], out.seconds, error);
    case CommandKind::Frames: {
      if (!count(args == 1)) return false;
      const auto n = t[1].quoted ? std::nullopt : ScriptLexer::Integer(t[1].text);
      if (!n || *n < 0) {
        error = "expected a whole number of frames >= 0 but found " + Shown(t[1]);
        return false;
      }
      out.frames = *n;
      return true;
    }
    case CommandKind::Until:
      return count(args >= 2) && Seconds(t[1], out.seconds, error) &&
             ParseCheck(t, 2, true, out.check, error);
    case CommandKind::Key:
    case CommandKind::Hold:
    case CommandKind::Letgo:
      return count(args == 1) && KeyOf(t[1], out.key, error);
    case CommandKind::Pref:
      if (!count(args == 3) || !PrefKindOf(t[1], false, out.pref, error)) return false;
      out.storedKey = t[2].text;
      return out.pref == PrefKind::Int ? IntValue(t[3], out.value, error)
                                       : FloatValue(t[3], out.value, error);
    case CommandKind::Let:
      return ParseLet(t, out, error);
    case CommandKind::Mark:
      return count(args == 0);
    case CommandKind::Expect:
      return count(args >= 1) && ParseCheck(t, 1, false, out.check, error);
    case CommandKind::Tap:
    case CommandKind::Press:
    case CommandKind::Release:
      return count(args == 1) && Target(t[1], out.target, error);
    case CommandKind::Drag: {
      Value dx;
      Value dy;
      if (!count(args == 3 || args == 4) || !Target(t[1], out.target, error) ||
          !FloatValue(t[2], dx, error) || !FloatValue(t[3], dy, error)) {
        return false;
      }
      out.delta = {std::get<float>(dx), std::get<float>(dy)};
      out.seconds = kDefaultDragSeconds;
      return args == 3 || Seconds(t[4], out.seconds, error);
    }
    case CommandKind::Ads:
      return ParseAds(t, out, error);
    case CommandKind::Screenshot:
      return ParseScreenshot(t, out, error);
    case CommandKind::DriveTo:
    case CommandKind::WalkTo:
      out.seconds = kDefaultAutopilotSeconds;
      return count(args == 1 || args == 2) && Target(t[1], out.target, error) &&
             (args == 1 || Seconds(t[2], out.seconds, error));
    default:
      break;
  }
  error = "\"" + std::string(entry->name) + "\" is not available in this build";
  return false;
}

// Headless there is no frame to capture, so the line is refused before anything runs.
bool ScriptParser::ParseScreenshot(const Tokens& t, ScriptCommand& out, std::string& error) const {
  if (!window_) {
    error = "\"screenshot\" needs the window; run the script without --headless";
    return false;
  }
  if (t.size() != 2) {
    error = Usage(ScriptCommandTable::Of(CommandKind::Screenshot).usage);
    return false;
  }
  if (t[1].text.empty()) {
    error = "expected a file name for the PNG but found \"\"";
    return false;
  }
  out.file = t[1].text;
  return true;
}

bool ScriptParser::ParseAds(const Tokens& t, ScriptCommand& out, std::string& error) const {
  const std::string_view usage = ScriptCommandTable::Of(CommandKind::Ads).usage;
  const size_t args = t.size() - 1;
  if (args == 0) {
    error = Usage(usage);
    return false;
  }
  const ScriptToken& what = t[1];
  if (!what.quoted && (what.text == "close" || what.text == "watch")) {
    out.ads = what.text == "close" ? AdsAction::Close : AdsAction::Watch;
    if (args == 1) return true;
    error = Usage(usage);
    return false;
  }
  if (what.quoted || (what.text != "primary" && what.text != "secondary")) {
    error = "expected primary, secondary, close or watch after ads but found " + Shown(what);
    return false;
  }
  out.ads = AdsAction::SetFill;
  out.network = what.text == "primary" ? AdNetworkId::Primary : AdNetworkId::Secondary;
  if (args < 2 || args > 3) {
    error = Usage(usage);
    return false;
  }
  const auto mode = t[2].quoted ? std::nullopt : ParseFillMode(t[2].text);
  if (!mode) {
    error = "expected fill, nofill or fail after ads " + what.text + " but found " + Shown(t[2]);
    return false;
  }
  out.fill = *mode;
  if (args == 3 && !Quoted(t[3], "the message", out.message, error)) return false;
  // A failure always carries a message; the script's own must say something.
  if (out.fill != FillMode::Fill && out.message.empty()) {
    const std::string line = "ads " + what.text + " " + t[2].text;
    error = line + " needs its failures' message in double quotes (not empty), as in: " + line +
            " \"No ad right now\"";
    return false;
  }
  return true;
}

bool ScriptParser::ParseLet(const Tokens& t, ScriptCommand& out, std::string& error) const {
  const std::string_view usage = ScriptCommandTable::Of(CommandKind::Let).usage;
  if (t.size() < 3) {
    error = Usage(usage);
    return false;
  }
  if (t[1].quoted || !ScriptLexer::IsIdentifier(t[1].text)) {
    error = "expected a name of letters, digits and _ after let but found " + Shown(t[1]);
    return false;
  }
  out.name = t[1].text;
  const ScriptToken& source = t[2];
  if (!source.quoted && source.text == "field") {
    out.letSource = LetSource::Field;
    if (t.size() != 4) {
      error = Usage(usage);
      return false;
    }
    if (!ScriptFieldPath::Parse(t[3].text, registry_, out.field, error)) return false;
    if (out.field.field->kind == FieldKind::String) {
      error = "let keeps numbers and bools; " + out.field.text + " is a text field";
      return false;
    }
    return true;
  }
  if (!source.quoted && source.text == "pref") {
    PrefKind kind = PrefKind::Int;
    if (t.size() != 5 || !PrefKindOf(t[3], false, kind, error)) {
      if (error.empty()) error = Usage(usage);
      return false;
    }
    out.letSource = kind == PrefKind::Int ? LetSource::PrefInt : LetSource::PrefFloat;
    out.storedKey = t[4].text;
    return true;
  }
  if (t.size() != 3) {
    error = Usage(usage);
    return false;
  }
  out.letSource = LetSource::Number;
  if (ScriptLexer::Integer(source.text) && !source.quoted)
    return IntValue(source, out.value, error);
  if (!FloatValue(source, out.value, error)) {
    error = "expected a number, \"field @Type.field\" or \"pref int|float KEY\" after let " +
            out.name + " but found " + Shown(source);
    return false;
  }
  return true;
}

bool ScriptParser::ParseCheck(const Tokens& t, size_t first, bool inUntil, ScriptCheck& out,
                              std::string& error) const {
  const CheckEntry* entry =
      first < t.size() && !t[first].quoted ? ScriptCommandTable::FindCheck(t[first].text) : nullptr;
  if (!entry) {
    const bool expectWord = first < t.size() && t[first].text == "expect";
    error = inUntil && expectWord
                ? "until takes a check without the word expect, as in: until 10 scene NAME"
                : "unknown check " + (first < t.size() ? Shown(t[first]) : std::string("(none)"));
    return false;
  }
  const std::string name = (inUntil ? "" : "expect ") + std::string(entry->name);
  if (!entry->available) {
    error = "\"" + name + "\" is not available in this build";
    return false;
  }
  out.kind = entry->kind;
  const size_t args = t.size() - first - 1;
  const size_t a = first + 1;  // the first argument
  const auto count = [&](bool ok) {
    if (!ok) error = Usage((inUntil ? "until SECONDS " : "expect ") + std::string(entry->usage));
    return ok;
  };
  switch (entry->kind) {
    case CheckKind::Scene:
      if (!count(args == 1)) return false;
      out.text = t[a].text;
      return true;
    case CheckKind::Active:
    case CheckKind::Inactive:
      return count(args == 1) && Target(t[a], out.target, error);
    case CheckKind::Enabled:
    case CheckKind::Disabled:
      if (!count(args == 2) || !Target(t[a], out.target, error)) return false;
      out.type = t[a + 1].quoted ? nullptr : registry_.Find(t[a + 1].text);
      if (!out.type) {
        error = "unknown component type " + Shown(t[a + 1]);
        return false;
      }
      return true;
    case CheckKind::Field:
      return count(args == 2 || args == 3) && ParseFieldCheck(t, a, out, error);
    case CheckKind::Pref:
      return count(args >= 2 && args <= 4) && ParsePrefCheck(t, a, out, error);
    case CheckKind::Log:
    case CheckKind::NoLog:
      return count(args == 1) && Quoted(t[a], "the log line", out.text, error);
    case CheckKind::LogLike:
      return count(args == 1) && Quoted(t[a], "a regular expression", out.text, error) &&
             Regex(out.text, out.regex, error);
    case CheckKind::Timescale: {
      double scale = 0;
      if (!count(args == 1) || !NonNegative(t[a], "the time scale", scale, error)) return false;
      out.value = static_cast<float>(scale);
      return true;
    }
    case CheckKind::Near:
      return count(args == 3) && Target(t[a], out.target, error) &&
             Target(t[a + 1], out.other, error) &&
             NonNegative(t[a + 2], "metres", out.tolerance, error);
    case CheckKind::Text:
      return count(args == 2) && Target(t[a], out.target, error) &&
             Quoted(t[a + 1], "the text", out.text, error);
    case CheckKind::TextLike:
      return count(args == 2) && Target(t[a], out.target, error) &&
             Quoted(t[a + 1], "a regular expression", out.text, error) &&
             Regex(out.text, out.regex, error);
    case CheckKind::Fill:
    case CheckKind::Slider:
      out.tolerance = ScriptCheck::kDefaultTolerance;
      return count(args == 2 || args == 3) && Target(t[a], out.target, error) &&
             FloatValue(t[a + 1], out.value, error) &&
             (args == 2 || NonNegative(t[a + 2], "the tolerance", out.tolerance, error));
    case CheckKind::Ad: {
      if (!count(args == 1)) return false;
      const ScriptToken& kind = t[a];
      for (FullScreenKind k :
           {FullScreenKind::Interstitial, FullScreenKind::Rewarded, FullScreenKind::Secondary}) {
        if (!kind.quoted && kind.text == kFullScreenKindNames[static_cast<size_t>(k)]) {
          out.ad = k;
          return true;
        }
      }
      error = "expected interstitial, rewarded or secondary after " + name + " but found " +
              Shown(kind);
      return false;
    }
    case CheckKind::NoAd:
      return count(args == 0);
    case CheckKind::Toast:
      return count(args == 1) && Quoted(t[a], "the toast's text", out.text, error);
    default:
      break;
  }
  error = "\"" + name + "\" is not available in this build";
  return false;
}

bool ScriptParser::ParseFieldCheck(const Tokens& t, size_t a, ScriptCheck& out,
                                   std::string& error) const {
  if (!ScriptFieldPath::Parse(t[a].text, registry_, out.field, error)) return false;
  const ScriptToken& v = t[a + 1];
  const bool hasTolerance = t.size() > a + 2;
  const FieldInfo& f = *out.field.field;
  bool ok = false;
  switch (f.kind) {
    case FieldKind::Bool:
      ok = !v.quoted && (v.text == "true" || v.text == "false");
      if (!ok) error = "expected true or false for " + out.field.text + " but found " + Shown(v);
      out.value = v.text == "true";
      break;
    case FieldKind::String: {
      std::string text;
      ok = Quoted(v, "the text", text, error);
      out.value = text;
      break;
    }
    case FieldKind::Float:
      ok = FloatValue(v, out.value, error);
      out.tolerance = ScriptCheck::kDefaultTolerance;
      break;
    default:  // int and enum fields read as ints
      ok = IntValue(v, out.value, error);
      break;
  }
  if (!ok) return false;
  if (!hasTolerance) return true;
  if (f.kind == FieldKind::Bool || f.kind == FieldKind::String) {
    error = out.field.text + " is a " + (f.kind == FieldKind::Bool ? "bool" : "text") +
            " field; a tolerance is only for numbers";
    return false;
  }
  return NonNegative(t[a + 2], "the tolerance", out.tolerance, error);
}

bool ScriptParser::ParsePrefCheck(const Tokens& t, size_t a, ScriptCheck& out,
                                  std::string& error) const {
  if (!PrefKindOf(t[a], true, out.pref, error)) return false;
  const size_t args = t.size() - a;  // including the kind
  const std::string_view usage = ScriptCommandTable::Of(CheckKind::Pref).usage;
  const bool countOk = out.pref == PrefKind::Absent ? args == 2
                       : out.pref == PrefKind::Int  ? args == 3
                                                    : args == 3 || args == 4;
  if (!countOk) {
    error = Usage("expect " + std::string(usage));
    return false;
  }
  out.text = t[a + 1].text;
  if (out.pref == PrefKind::Absent) return true;
  if (out.pref == PrefKind::Int) return IntValue(t[a + 2], out.value, error);
  out.tolerance = ScriptCheck::kDefaultTolerance;
  return FloatValue(t[a + 2], out.value, error) &&
         (args == 3 || NonNegative(t[a + 3], "the tolerance", out.tolerance, error));
}

}  // namespace busline
