#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace busline {

// Reads the text of a JSON asset (build.json, a scene, a prefab). It is total: a syntax error, a
// number too large for a double and nesting deeper than kMaxDepth all come back as a problem with
// the line and column; no exception leaves it. Nothing deeper than the limit is ever built, so
// copying, dumping or walking a document it gave never recurses past kMaxDepth.
class JsonReader {
 public:
  static constexpr int kMaxDepth = 256;       // arrays and objects open inside one another
  static constexpr size_t kQuoteLength = 80;  // bytes of a value quoted in a message

  // Parses `text` into `out`; false with `problem` ("parse error at line L, column C: ...").
  static bool Parse(std::string_view text, nlohmann::json& out, std::string& problem);
  // `text` as a message quotes it: whole when short, else its first kQuoteLength bytes (never
  // half a UTF-8 character), "..." and its full length.
  static std::string Excerpt(std::string_view text);
};

}  // namespace busline
