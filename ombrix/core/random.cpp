// Mersenne twister behind the Random facade. value() uses 24 random bits so every result is an exact
// float and both 0 and 1 can come out.
#include "ombrix/core/random.h"

#include <random>

namespace ombrix {
namespace {
std::mt19937& Generator() {
  static std::mt19937 generator{std::random_device{}()};
  return generator;
}
}  // namespace

void Random::InitState(std::uint32_t seed) { Generator().seed(seed); }

float Random::value() {
  constexpr std::uint32_t kMax = (1u << 24) - 1;
  return static_cast<float>(Generator()() >> 8) / static_cast<float>(kMax);
}

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  std::uniform_int_distribution<long long> pick(minInclusive, static_cast<long long>(maxExclusive) - 1);
  return static_cast<int>(pick(Generator()));
}

float Random::Range(float min, float max) { return min + value() * (max - min); }

}  // namespace ombrix
