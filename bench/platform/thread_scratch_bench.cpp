// A per-thread scratch array used as the render interface's recording uses one (cleared, filled
// with a few entries, read), reached through platform::ThreadScratch against a plain thread_local
// vector: the holder's pointer check against the plain one's guard of its destructor's registration.
#include "platform/thread_scratch.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int kEntries = 4;

constinit thread_local platform::ThreadScratch<std::vector<int>> t_held;
thread_local std::vector<int> t_plain;

template <class Scratch>
[[gnu::noinline]] const int* fill(Scratch& scratch) {
    scratch.clear();
    for (int i = 0; i < kEntries; ++i) {
        scratch.push_back(i);
    }
    return scratch.data();
}

[[gnu::noinline]] const int* use_held() { return fill(*t_held); }
[[gnu::noinline]] const int* use_plain() { return fill(t_plain); }

void BM_ThreadScratchUse(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(use_held());
    }
}
BENCHMARK(BM_ThreadScratchUse);

void BM_PlainThreadLocalUse(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(use_plain());
    }
}
BENCHMARK(BM_PlainThreadLocalUse);

}  // namespace
