// Firing events: a method event against a lambda kept inline and one kept in a shared box
// (allocations per call counted: none is expected for any of them).
#include <benchmark/benchmark.h>

#include "bench/AllocCount.h"
#include "host/classes/Object.h"

namespace {

using namespace vcl;

struct TTarget : TObject {
  int Hits = 0;
  void Hit(TObject*) { ++Hits; }
};

void Run(benchmark::State& state, const TNotifyEvent& event, int& hits) {
  const long long before = benchalloc::OperatorNewCount();
  for (auto _ : state) {
    event(nullptr);
    benchmark::DoNotOptimize(hits);
  }
  state.counters["allocs"] = benchmark::Counter(double(benchalloc::OperatorNewCount() - before),
                                                benchmark::Counter::kAvgIterations);
}

void BM_EventFireMethod(benchmark::State& state) {
  TTarget t;
  TNotifyEvent e(&t, &TTarget::Hit);
  Run(state, e, t.Hits);
}
BENCHMARK(BM_EventFireMethod);

void BM_EventFireLambda(benchmark::State& state) {
  TTarget t;
  TNotifyEvent e = [&t](TObject*) { ++t.Hits; };
  Run(state, e, t.Hits);
}
BENCHMARK(BM_EventFireLambda);

void BM_EventFireBoxedLambda(benchmark::State& state) {
  TTarget t;
  double pad[6] = {};
  TNotifyEvent e = [&t, pad](TObject*) { t.Hits += int(pad[0]) + 1; };
  Run(state, e, t.Hits);
}
BENCHMARK(BM_EventFireBoxedLambda);

}  // namespace
