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

void AppendUtf8(std::string& out, char32_t codePoint) {
  constexpr char32_t kReplacement = 0xFFFD;
  if (codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) codePoint = kReplacement;
  utf8::unchecked::append(static_cast<std::uint32_t>(codePoint), std::back_inserter(out));
}

}  // namespace ombrix
