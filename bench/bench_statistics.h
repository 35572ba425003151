// Statistics the benchmarks report beside the mean when run with --benchmark_repetitions: the
// smallest and the largest repetition, so that a figure comes as min/median/max.
#pragma once
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace dreamweave::bench {

inline void WithSpread(benchmark::internal::Benchmark* b) {
  b->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); });
  b->ComputeStatistics("max", [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); });
}

}  // namespace dreamweave::bench
