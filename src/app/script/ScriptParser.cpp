#include "app/script/ScriptParser.h"

#include <fstream>

#include "app/script/ScriptLineReader.h"
#include "app/script/ScriptVariables.h"
#include "platform/core/TypeRegistry.h"

namespace busline {

namespace {

// The stand-in a value set by `let` has while the script is read.
Value StandIn(const LetArgs& let) {
  const ScriptFieldPath* field = std::get_if<ScriptFieldPath>(&let.from);
  // Only the kind of value matters here: 1 reads as an int, as a float and as seconds within the
  // limit, so a line using it can pass wherever a number is expected.
  return field && field->field->kind == FieldKind::Bool ? Value(true) : Value(1);
}

}  // namespace

bool ScriptParser::ParseFile(const std::filesystem::path& file, Script& out,
                             std::string& error) const {
  std::error_code ec;
  // Given `ec`, the test reports trouble by returning false instead of throwing, and the open
  // below then fails with its own message.
  if (std::filesystem::is_directory(file, ec)) {
    error = file.string() + ": cannot be read (it is a folder)";
    return false;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in.is_open()) {
    error = file.string() + ": cannot be read (no such file, or no permission)";
    return false;
  }
  // Read by pieces up to one byte past the cap, so an endless file (a device, a pipe) stops.
  std::string text;
  char piece[1 << 16];
  // The last piece is usually short, which makes the read fail, so the loop tests gcount rather
  // than the stream and keeps those bytes.
  while (text.size() <= kMaxFileSize && in.read(piece, sizeof piece).gcount() > 0) {
    text.append(piece, static_cast<size_t>(in.gcount()));
  }
  // Reaching the end sets the eof and fail bits, which is normal; only the bad bit means a read
  // error.
  if (in.bad()) {
    error = file.string() + ": cannot be read (a read error)";
    return false;
  }
  if (text.size() > kMaxFileSize) {
    error = file.string() + ": cannot be read (larger than " + std::to_string(kMaxFileSize >> 20) +
            " MB)";
    return false;
  }
  return Parse(text, file.string(), out, error);
}

bool ScriptParser::Parse(std::string_view text, std::string file, Script& out,
                         std::string& error) const {
  out.file = std::move(file);
  // Lets `out` be reused. After an error it holds the commands read before the bad line.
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
    // Without a final newline `end` is npos: the substr above took all that was left, and the text
    // is emptied here to end the loop.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
    if (raw.size() > kMaxLineLength) {
      error = out.file + ":" + std::to_string(line) + ": a line may be at most " +
              std::to_string(kMaxLineLength) + " characters long but found " +
              std::to_string(raw.size());
      return false;
    }
    const size_t first = raw.find_first_not_of(" \t");
    // Skipped lines have already been counted, so messages give the line number an editor shows.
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
    if (const LetArgs* let = std::get_if<LetArgs>(&command.args))
      standIns[let->name] = StandIn(*let);
    out.commands.push_back(std::move(command));
  }
  return true;
}

bool ScriptParser::ParseLine(std::string_view text, ScriptCommand& out, std::string& error) const {
  std::vector<ScriptToken> tokens;
  if (!ScriptLexer::Tokenize(text, tokens, error)) return false;
  if (tokens.empty()) {
    error = "empty command";
    return false;
  }
  const ScriptToken& word = tokens[0];
  // A command word in quotes is treated as unknown, even if its text matches a row.
  const CommandEntry* entry = word.quoted ? nullptr : ScriptCommandTable::FindCommand(word.text);
  if (!entry) {
    error = "unknown command " + ScriptLineReader::Shown(word);
    return false;
  }
  if (!entry->available) {
    error = "\"" + std::string(entry->name) + "\" is not available in this build";
    return false;
  }
  out.kind = entry->kind;
  const ScriptLineReader in(tokens, 0, std::string(entry->name), std::string(entry->usage),
                            registry_, window_);
  return entry->parse(in, out, error);
}

}  // namespace busline
