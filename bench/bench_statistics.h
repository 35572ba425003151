// Statistics the benchmarks report beside the mean when run with --benchmark_repetitions: the
// smallest and the largest repetition, so that a figure comes as min/median/max; and the calling
// thread's CPU time, for a cost measured inside a loop.
#pragma once
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <vector>

namespace dreamweave::bench {

inline void WithSpread(benchmark::internal::Benchmark* b) {
  b->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); });
  b->ComputeStatistics("max", [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); });
}

// Microseconds of CPU the calling thread has used.
inline double ThreadMicros() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e6 + double(t.tv_nsec) / 1e3;
}

}  // namespace dreamweave::bench
