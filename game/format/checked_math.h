// Integer conversions and arithmetic that never overflow into undefined behaviour: values read from the
// save file can be anything, and the game's float arithmetic can reach any magnitude.
// Header-only; relies on the compiler's overflow builtins (g++ and clang, every target we ship).
#pragma once
#include <cmath>
#include <cstdint>
#include <limits>

namespace dreamweave {

// Truncates toward zero; out-of-range values saturate and NaN gives 0.
inline std::int64_t SaturatingToInt64(double value) {
  if (std::isnan(value)) return 0;
  if (value >= 9223372036854775808.0) return std::numeric_limits<std::int64_t>::max();
  if (value < -9223372036854775808.0) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(value);
}
inline std::int64_t SaturatingToInt64(float value) { return SaturatingToInt64(static_cast<double>(value)); }

// Nearest whole number, ties to even, independent of the floating-point rounding mode; saturating.
inline std::int64_t RoundHalfEvenToInt64(float value) {
  if (!std::isfinite(value)) return SaturatingToInt64(value);
  double exact = value;  // a float's digits fit a double, so the steps below are exact
  double whole = std::floor(exact);
  double rest = exact - whole;
  if (rest > 0.5 || (rest == 0.5 && std::fmod(whole, 2.0) != 0.0)) whole += 1.0;
  return SaturatingToInt64(whole);
}

template <class Int>
Int SaturatingAdd(Int a, Int b) {
  Int sum;
  if (!__builtin_add_overflow(a, b, &sum)) return sum;
  return b > 0 ? std::numeric_limits<Int>::max() : std::numeric_limits<Int>::min();
}

template <class Int>
Int SaturatingSub(Int a, Int b) {
  Int difference;
  if (!__builtin_sub_overflow(a, b, &difference)) return difference;
  return b < 0 ? std::numeric_limits<Int>::max() : std::numeric_limits<Int>::min();
}

}  // namespace dreamweave
