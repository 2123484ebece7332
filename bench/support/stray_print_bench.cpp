// A benchmark program whose report a line on standard output spoils, printed before its main
// takes standard output for the report: the single runs' check must refuse it
// (bench/CMakeLists.txt).
#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

const int kStrayLine = std::printf("Device Name: stray\n");

void BM_Nothing(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(kStrayLine);
    }
}
BENCHMARK(BM_Nothing);

}  // namespace
