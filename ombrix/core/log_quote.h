// Outside text (native payloads, file contents, script lines) quoted in a log line: capped, and with
// control characters, line separators and bytes that are not UTF-8 escaped, so that a faulty or hostile
// source can neither flood the log nor forge lines in it. Used wherever a log line quotes such text.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "ombrix/core/ombrix_export.h"

namespace ombrix {

// Enough for any payload or line a person reads; more is cut.
constexpr std::size_t kLogQuoteMaxBytes = 512;

// `text` as it may appear in a log line: at most `maxBytes` of quoted text (never cutting a character or
// an escape), then "… (N bytes in all)" when there was more; "\n", "\r", "\t", other control characters as "\xNN", the
// Unicode line separators as "\u2028"/"\u2029", and invalid UTF-8 bytes as "\xNN". Readable text,
// Chinese included, stays as it is.
OMBRIX_API std::string QuoteForLog(std::string_view text, std::size_t maxBytes = kLogQuoteMaxBytes);

}  // namespace ombrix
