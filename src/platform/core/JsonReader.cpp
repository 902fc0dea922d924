#include "platform/core/JsonReader.h"

#include <vector>

namespace busline {

using nlohmann::json;

namespace {

// "parse error at line L, column C: " for the byte just before `offset`, as the parser counts.
std::string Place(std::string_view text, size_t offset) {
  const std::string_view before = text.substr(0, offset);
  const size_t lastBreak = before.rfind('\n');
  const size_t lineStart = lastBreak == std::string_view::npos ? 0 : lastBreak + 1;
  size_t line = 1;
  for (char c : before)
    line += c == '\n';
  return "parse error at line " + std::to_string(line) + ", column " +
         std::to_string(offset - lineStart) + ": ";
}

// The offset of the bracket that opens level kMaxDepth + 1. Only asked once the parser has refused
// to go deeper, so the text before it is valid JSON and a plain count of brackets is exact.
size_t TooDeepAt(std::string_view text) {
  int depth = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') ++i;
      inString = c != '"';
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > JsonReader::kMaxDepth) return i;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return text.size();
}

// Builds the document from the parser's events with a stack of open containers (no recursion),
// and stops at the depth limit before the next level is made.
class DocumentBuilder {
 public:
  DocumentBuilder(std::string_view text, json& root) : text_(text), root_(root) {}

  bool null() { return Put(nullptr) != nullptr; }
  bool boolean(bool v) { return Put(v) != nullptr; }
  bool number_integer(json::number_integer_t v) { return Put(v) != nullptr; }
  bool number_unsigned(json::number_unsigned_t v) { return Put(v) != nullptr; }
  bool number_float(json::number_float_t v, const json::string_t&) { return Put(v) != nullptr; }
  bool string(json::string_t& v) { return Put(std::move(v)) != nullptr; }
  bool binary(json::binary_t& v) { return Put(json::binary(std::move(v))) != nullptr; }
  bool start_object(size_t) { return Open(json::object()); }
  bool key(json::string_t& k) {
    key_ = std::move(k);
    return true;
  }
  bool end_object() { return Close(); }
  bool start_array(size_t) { return Open(json::array()); }
  bool end_array() { return Close(); }
  bool parse_error(size_t offset, const std::string& token, const json::exception& e) {
    std::string what = e.what();
    if (const size_t p = what.find("] "); p != std::string::npos) what = what.substr(p + 2);
    // The parser's own text already says where; a number overflow does not.
    if (what.rfind("parse error", 0) != 0) what = Place(text_, offset) + what;
    if (const size_t p = what.find(token);
        token.size() > JsonReader::kQuoteLength && p != what.npos)
      what.replace(p, token.size(), JsonReader::Excerpt(token));
    problem_ = what;
    return false;
  }

  std::string Problem() const {
    if (!problem_.empty()) return problem_;
    return Place(text_, TooDeepAt(text_) + 1) + "nested deeper than " +
           std::to_string(JsonReader::kMaxDepth) + " levels";
  }

 private:
  json* Put(json v) {
    if (open_.empty()) {
      root_ = std::move(v);
      return &root_;
    }
    json& top = *open_.back();
    if (top.is_array()) {
      top.push_back(std::move(v));
      return &top.back();
    }
    json& slot = top[key_];
    slot = std::move(v);
    return &slot;
  }
  bool Open(json container) {
    if (open_.size() >= static_cast<size_t>(JsonReader::kMaxDepth)) return false;
    open_.push_back(Put(std::move(container)));
    return true;
  }
  bool Close() {
    open_.pop_back();
    return true;
  }

  std::string_view text_;
  json& root_;
  std::vector<json*> open_;  // the containers being filled, innermost last
  std::string key_;          // the key of the next value of the innermost object
  std::string problem_;      // the parser's complaint, if it had one
};

}  // namespace

bool JsonReader::Parse(std::string_view text, json& out, std::string& problem) {
  json doc;
  DocumentBuilder builder(text, doc);
  if (!json::sax_parse(text.data(), text.data() + text.size(), &builder)) {
    problem = builder.Problem();
    return false;
  }
  out = std::move(doc);
  return true;
}

std::string JsonReader::Excerpt(std::string_view text) {
  if (text.size() <= kQuoteLength) return std::string(text);
  size_t cut = kQuoteLength;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
    --cut;
  return std::string(text.substr(0, cut)) + "... (" + std::to_string(text.size()) + " bytes)";
}

}  // namespace busline
