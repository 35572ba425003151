// The game's formulas are defined in IEEE single precision with every operation rounded on its own, so
// that a phone's processor gives the same numbers as a desktop's. Every file that computes them includes
// this header: it refuses fast math at compile time, and MultiplyThenAdd lets the tests see contraction,
// which no macro reveals.
#pragma once
#include <cfloat>

#if defined(__FAST_MATH__) || (defined(__FINITE_MATH_ONLY__) && __FINITE_MATH_ONLY__) || \
    (defined(__GCC_IEC_559) && __GCC_IEC_559 == 0)
#error "the game's formulas need IEEE float arithmetic: compile them without -ffast-math, -Ofast, -ffinite-math-only or -funsafe-math-optimizations"
#endif

static_assert(FLT_EVAL_METHOD == 0, "float arithmetic must be evaluated in single precision");

namespace dreamweave {

// a * b + c as the formulas write it, compiled with the game's flags: two roundings unless the build
// fuses multiply-adds.
float MultiplyThenAdd(float a, float b, float c);

}  // namespace dreamweave
