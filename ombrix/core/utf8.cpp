/*
 * Reads and writes UTF-8 one character at a time on top of the utf8 library. Both length functions
 * ask DecodeUtf8, so one test of well-formedness serves forward and backward walks alike.
 */
#include "ombrix/core/utf8.h"

#include <utf8.h>

#include <algorithm>
#include <iterator>

namespace ombrix {

std::optional<Utf8Character> DecodeUtf8(std::string_view text) {
  constexpr std::size_t kLongestSequence = 4;
  const char* begin = text.data();
  const char* end = begin + std::min(text.size(), kLongestSequence);
  // The first invalid byte lies past the start exactly when the first sequence is well formed.
  if (begin == end || utf8::find_invalid(begin, end) == begin) return std::nullopt;
  const char* next = begin;
  const auto codePoint = static_cast<char32_t>(utf8::unchecked::next(next));
  return Utf8Character{codePoint, static_cast<std::size_t>(next - begin)};
}

std::size_t Utf8CharacterLength(std::string_view text) {
  if (text.empty()) return 0;
  const auto character = DecodeUtf8(text);
  return character ? character->length : 1;
}

std::size_t LastUtf8CharacterLength(std::string_view text) {
  constexpr std::size_t kLongestSequence = 4;
  // Tries the shortest tail first. The length must equal n, or "a" followed by a stray 0x80 would
  // count as one character of two bytes.
  for (std::size_t n = 1; n <= std::min(text.size(), kLongestSequence); ++n) {
    const auto character = DecodeUtf8(text.substr(text.size() - n));
    if (character && character->length == n) return n;
  }
  return text.empty() ? 0 : 1;
}

void AppendUtf8(std::string& out, char32_t codePoint) {
  constexpr char32_t kReplacement = 0xFFFD;
  // The unchecked encoder tests nothing, so bad values must be replaced before it.
  if (codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) codePoint = kReplacement;
  utf8::unchecked::append(static_cast<std::uint32_t>(codePoint), std::back_inserter(out));
}

}  // namespace ombrix
