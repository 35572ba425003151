// Escaping walks the text one UTF-8 sequence at a time, so a cut or an escape never splits a character.
#include "ombrix/core/log_quote.h"

#include <fmt/format.h>

#include "ombrix/core/utf8.h"

namespace ombrix {
namespace {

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
    const auto character = DecodeUtf8(text.substr(at));
    const std::size_t length = character ? character->length : 0;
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
