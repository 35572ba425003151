// The game's float arithmetic is plain IEEE single precision however the program was built: no multiply-add
// fused into one rounding, no tiny values flushed to zero. Each failure names the flag that caused it.
#include "game/format/strict_float.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>

namespace dreamweave {
namespace {

TEST(StrictFloat, MultiplyAndAddAreRoundedApart) {
  // (1 + 2^-12)^2 = 1 + 2^-11 + 2^-24: the product rounds to 1 + 2^-11, so the sum is 0; a fused
  // multiply-add keeps the 2^-24.
  const float a = 1.0f + std::ldexp(1.0f, -12);
  EXPECT_EQ(MultiplyThenAdd(a, a, -(1.0f + std::ldexp(1.0f, -11))), 0.0f)
      << "a * b + c was computed with one rounding: the game was compiled with multiply-add contraction "
         "(g++'s default on arm64 and with -mfma); its formulas need -ffp-contract=off";
}

TEST(StrictFloat, TinyValuesAreNotFlushedToZero) {
  // Compared by their bits: a processor that flushes tiny results also takes tiny operands of a
  // comparison as 0.
  EXPECT_EQ(std::bit_cast<std::uint32_t>(MultiplyThenAdd(FLT_MIN, 0.5f, 0.0f)), 0x00400000u)  // 2^-127
      << "a subnormal result became 0: the program was linked with -ffast-math, -Ofast or "
         "-funsafe-math-optimizations, which bring in crtfastmath.o and flush tiny values to zero";
}

}  // namespace
}  // namespace dreamweave
