// Size and depth checks before handing text to the parser, so hostile input can neither exhaust the
// stack nor throw.
#include "ombrix/core/json_safe.h"

namespace ombrix {
namespace {

// The deepest nesting of arrays and objects, ignoring brackets inside strings.
int NestingDepth(std::string_view text, int cap) {
  int depth = 0, deepest = 0;
  bool inString = false, escaped = false;
  for (char c : text) {
    if (inString) {
      if (escaped) escaped = false;
      else if (c == '\\') escaped = true;
      else if (c == '"') inString = false;
      continue;
    }
    if (c == '"') inString = true;
    else if (c == '[' || c == '{') {
      deepest = std::max(deepest, ++depth);
      if (deepest > cap) return deepest;
    } else if (c == ']' || c == '}') --depth;
  }
  return deepest;
}

template <class Json>
std::optional<Json> Parse(std::string_view text, std::string* error, std::size_t maxBytes, int maxDepth) {
  auto fail = [&](const char* why) -> std::optional<Json> {
    if (error) *error = why;
    return std::nullopt;
  };
  if (text.size() > maxBytes) return fail("text too large");
  if (NestingDepth(text, maxDepth) > maxDepth) return fail("nesting too deep");
  // The parser takes a NUL byte for the end of the text, so "123\0GARBAGE" would read as 123. No valid
  // JSON holds one (a string must escape it), so it is refused wherever it stands.
  if (text.find('\0') != std::string_view::npos) return fail("a NUL byte in the text");
  Json value = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
  if (value.is_discarded()) return fail("not valid JSON");
  return value;
}

}  // namespace

std::optional<nlohmann::json> ParseJson(std::string_view text, std::string* error, std::size_t maxBytes,
                                        int maxDepth) {
  return Parse<nlohmann::json>(text, error, maxBytes, maxDepth);
}

std::optional<nlohmann::ordered_json> ParseOrderedJson(std::string_view text, std::string* error,
                                                       std::size_t maxBytes, int maxDepth) {
  return Parse<nlohmann::ordered_json>(text, error, maxBytes, maxDepth);
}

}  // namespace ombrix
