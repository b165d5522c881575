// TAllocCount: reports the operator-new calls per iteration of a benchmark's timed loop as its
// "allocs" counter (counted by AllocCount.cpp's replacement allocation functions).
#pragma once

#include <benchmark/benchmark.h>

#include "bench/AllocCount.h"

namespace benchalloc {

class TAllocCount {
 public:
  explicit TAllocCount(benchmark::State& state) : FState(state), FStart(OperatorNewCount()) {}
  ~TAllocCount() {
    const long long n = OperatorNewCount() - FStart;
    FState.counters["allocs"] = benchmark::Counter(double(n), benchmark::Counter::kAvgIterations);
  }
  TAllocCount(const TAllocCount&) = delete;
  TAllocCount& operator=(const TAllocCount&) = delete;

 private:
  benchmark::State& FState;
  long long FStart;
};

}  // namespace benchalloc
