// Whether a text holds Chinese: a CJK ideograph, a CJK symbol or punctuation mark ("。", "【"), or a
// full-width form ("：", "！", "（"). What the English screens and the English table must not show.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "ombrix/core/utf8.h"

namespace dreamweave::testing {

inline bool IsChineseCharacter(char32_t c) {
  return (c >= 0x3000 && c <= 0x303F)      // CJK symbols and punctuation, the ideographic space
         || (c >= 0x3400 && c <= 0x4DBF)   // extension A
         || (c >= 0x4E00 && c <= 0x9FFF)   // unified ideographs
         || (c >= 0xF900 && c <= 0xFAFF)   // compatibility ideographs
         || (c >= 0xFE30 && c <= 0xFE4F)   // compatibility forms (vertical punctuation)
         || (c >= 0xFF00 && c <= 0xFFEF)   // full-width and half-width forms
         || (c >= 0x20000 && c <= 0x3FFFF);  // the supplementary ideographic planes
}

// The first Chinese character in text, as UTF-8; none when there is none.
inline std::optional<std::string> FirstChineseCharacter(std::string_view text) {
  while (!text.empty()) {
    const std::size_t length = ombrix::Utf8CharacterLength(text);
    if (auto character = ombrix::DecodeUtf8(text); character && IsChineseCharacter(character->codePoint))
      return std::string(text.substr(0, length));
    text.remove_prefix(length);
  }
  return std::nullopt;
}

}  // namespace dreamweave::testing
