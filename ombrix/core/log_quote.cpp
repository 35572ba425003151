// Escaping walks the text one UTF-8 sequence at a time, so a cut or an escape never splits a character.
#include "ombrix/core/log_quote.h"

#include <fmt/format.h>

namespace ombrix {
namespace {

// Length of the valid UTF-8 sequence at the start of `text`, or 0 when it is not one (overlong forms,
// surrogates and values past U+10FFFF included).
std::size_t Utf8SequenceLength(std::string_view text) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
  if (length == 0 || length > text.size()) return 0;
  char32_t value = length == 1 ? lead : lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
    value = (value << 6) | (byte(i) & 0x3F);
  }
  static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (value < kSmallest[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
  return length;
}

// The escape of one character, or empty when it may stand as it is.
std::string EscapeOf(std::string_view sequence) {
  const auto lead = static_cast<unsigned char>(sequence[0]);
  if (sequence.size() == 1) {
    if (lead == '\n') return "\\n";
    if (lead == '\r') return "\\r";
    if (lead == '\t') return "\\t";
    if (lead < 0x20 || lead == 0x7F) return fmt::format("\\x{:02X}", lead);
    return {};
  }
  if (sequence == "\u2028") return "\\u2028";
  if (sequence == "\u2029") return "\\u2029";
  if (lead == 0xC2 && static_cast<unsigned char>(sequence[1]) < 0xA0)  // C1 controls, NEL among them
    return fmt::format("\\u{:04X}", static_cast<unsigned char>(sequence[1]));
  return {};
}

}  // namespace

std::string QuoteForLog(std::string_view text, std::size_t maxBytes) {
  std::string quoted;
  quoted.reserve(std::min(text.size(), maxBytes) + 32);
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t length = Utf8SequenceLength(text.substr(at));
    const std::string_view sequence = text.substr(at, length ? length : 1);
    std::string escape = length ? EscapeOf(sequence) : fmt::format("\\x{:02X}", static_cast<unsigned char>(sequence[0]));
    const std::string_view piece = escape.empty() ? sequence : std::string_view(escape);
    if (quoted.size() + piece.size() > maxBytes) break;
    quoted += piece;
    at += sequence.size();
  }
  if (at < text.size()) quoted += fmt::format("… ({} bytes in all)", text.size());
  return quoted;
}

}  // namespace ombrix
