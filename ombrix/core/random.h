// The game's random source: one seeded generator, so that a run with a given seed repeats exactly.
// Main thread.
#pragma once
#include <cstdint>

#include "ombrix/core/ombrix_export.h"

namespace ombrix {

class OMBRIX_API Random {
 public:
  static void InitState(std::uint32_t seed);
  // Uniform in [0, 1], both ends included.
  static float value();
  // A whole number in [minInclusive, maxExclusive); minInclusive when the range is empty.
  static int Range(int minInclusive, int maxExclusive);
  // Uniform in [min, max], both ends included.
  static float Range(float min, float max);
};

}  // namespace ombrix
