// The game's number and text formats: "{0}" insertion with True/False booleans, fixed decimals rounded
// half away from zero after rounding to the type's significant digits (15 for double, 7 for float),
// zero-padded integers, 24-hour clock times and the default text of a float; time spans and counts in
// the player's language (from ombrix::StringTable). Relies on {fmt}.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include <fmt/format.h>

#include "ombrix/core/wall_clock.h"

namespace dreamweave {

// "F<n>" / "0.00": n decimals. The float overload rounds to 7 significant digits first, the double one
// to 15, so 1.125 → "1.13" and 2.675 → "2.68" (printf gives 1.12 and 2.67).
std::string FormatFixed(double value, int decimals);
std::string FormatFixed(float value, int decimals);
inline std::string FormatF2(double value) { return FormatFixed(value, 2); }
inline std::string FormatF2(float value) { return FormatFixed(value, 2); }

// "D2": at least two digits, zero-padded ("-05" for −5).
std::string FormatD2(std::int64_t value);

// "HH:mm:ss".
std::string FormatClock(const ombrix::LocalDateTime& time);

// The default text of a float: at most 7 significant digits, no trailing zeros, the scientific form
// from 10^7 up and below 10^-4 ("1E+07", "1.677722E+07", "1E-05").
std::string FormatFloat(float value);
// The same for a double, with 15 significant digits.
std::string FormatDouble(double value);

// A time span for the player in the current language, its two largest units: "45秒", "12分钟", "2小时5分钟",
// "3天4小时"; "1 second", "2 hours 5 minutes", "3 days 4 hours" (negative spans count as 0).
std::string FormatDuration(std::int64_t seconds);

// A count for the player: thousands grouped by the current language's separator ("12,345" in English,
// plain digits in Chinese).
std::string FormatCount(std::int64_t value);

// UTF-8 text without the white space at both ends: every character with the Unicode White_Space
// property (tabs and line ends, the space, NEL, the no-break space, the typographic spaces, the line
// and paragraph separators and the full-width space U+3000 of Chinese input methods). Bytes that are
// not valid UTF-8 are kept.
std::string_view TrimWhiteSpace(std::string_view text);

// The text one value takes when inserted at "{0}".
template <class T>
std::string ToText(const T& value) {
  if constexpr (std::is_same_v<T, bool>) {
    return value ? "True" : "False";
  } else if constexpr (std::is_same_v<T, float>) {
    return FormatFloat(value);
  } else if constexpr (std::is_same_v<T, double>) {
    return FormatDouble(value);
  } else if constexpr (std::is_integral_v<T>) {
    return std::to_string(value);
  } else {
    return std::string(value);
  }
}

// Inserts the values at "{0}", "{1}", … of a pattern of our own (a malformed pattern is a programming
// error and throws fmt::format_error).
template <class... Args>
std::string FormatText(std::string_view pattern, const Args&... args) {
  return fmt::format(fmt::runtime(pattern), ToText(args)...);
}

}  // namespace dreamweave
