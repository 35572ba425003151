// UTF-8 one character at a time, through one decoder for the whole program: a sequence counts only when
// it is well formed (no overlong form, surrogate, value past U+10FFFF or cut-off sequence).
#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "ombrix/core/ombrix_export.h"

namespace ombrix {

struct Utf8Character {
  char32_t codePoint;
  std::size_t length;  // in bytes
};

// The character at the start of `text`, or none when the bytes there are not one.
OMBRIX_API std::optional<Utf8Character> DecodeUtf8(std::string_view text);

// Bytes of the character at the start of `text`: its length when well formed, else 1 (a stray byte is a
// character of its own, so a walk over broken text still moves on); 0 for an empty text.
OMBRIX_API std::size_t Utf8CharacterLength(std::string_view text);

// Bytes of the last character of `text`, counted the same way.
OMBRIX_API std::size_t LastUtf8CharacterLength(std::string_view text);

// Appends `codePoint` encoded; U+FFFD instead of a surrogate or a value past U+10FFFF.
OMBRIX_API void AppendUtf8(std::string& out, char32_t codePoint);

}  // namespace ombrix
