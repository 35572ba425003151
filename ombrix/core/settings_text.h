// Number readers for `NAME=VALUE,...` settings text (command-line switches of the simulated services):
// a value counts only when the whole of it is the number, in range. Pure functions, any thread.
#pragma once
#include <charconv>
#include <cstdint>
#include <optional>
#include <string_view>
#include <type_traits>

#include "ombrix/core/ombrix_export.h"

namespace ombrix {

// A whole number of type Int written in decimal with nothing around it ("12", "-3"); none for an empty
// text, a trailing character ("12s"), a fraction or a value outside Int's range.
template <typename Int>
std::optional<Int> ReadSettingInteger(std::string_view text) {
  static_assert(std::is_integral_v<Int>);
  Int out{};
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  if (text.empty() || ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return out;
}

// Seconds from 0 to maxSeconds ("0.25", "3"); none for anything else, including infinities and NaN.
OMBRIX_API std::optional<double> ReadSettingSeconds(std::string_view text, double maxSeconds);

}  // namespace ombrix
