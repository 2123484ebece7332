// Run time of the compiled C corpus per test call: recompiled here against qemu-mips running the
// same program. qemu's start-up is taken out by timing a program that runs every case once and one
// that runs them kRepeats more times. The integer loops of the corpus are also timed on their own,
// the recompiled run and qemu's alternating in every iteration.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "corpus_program.h"
#include "recompiled_program.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr unsigned kCasesPerTest = 24;
constexpr unsigned kRepeats = 200;
// Enough runs of a loop's cases that qemu's part outweighs the noise of its start-up.
constexpr unsigned kLoopRepeats = 3000;

double seconds_since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

void BM_RecompiledCorpusCall(benchmark::State& state) {
    if (!velm_test::MipsCross::available()) {
        state.SkipWithError("the MIPS cross compiler or qemu-mips is not installed");
        return;
    }
    const auto corpus = velm_test::build_corpus("-O2", kCasesPerTest, 1);
    velm_test::RecompiledProgram recompiled(corpus.program);
    for (auto _ : state) {
        const auto start = Clock::now();
        recompiled.call("run_cases");
        state.SetIterationTime(seconds_since(start) / corpus.case_count);
    }
}
BENCHMARK(BM_RecompiledCorpusCall)->UseManualTime()->Unit(benchmark::kNanosecond)->Iterations(2000);

void BM_QemuCorpusCall(benchmark::State& state) {
    if (!velm_test::MipsCross::available()) {
        state.SkipWithError("the MIPS cross compiler or qemu-mips is not installed");
        return;
    }
    const auto once = velm_test::build_corpus("-O2", kCasesPerTest, 1);
    const auto repeated = velm_test::build_corpus("-O2", kCasesPerTest, kRepeats + 1);
    for (auto _ : state) {
        auto start = Clock::now();
        velm_test::MipsCross::run(once.program, velm_test::MipsAbi::O32);
        const double single = seconds_since(start);
        start = Clock::now();
        velm_test::MipsCross::run(repeated.program, velm_test::MipsAbi::O32);
        const double many = seconds_since(start);
        state.SetIterationTime(std::max(0.0, many - single) / (kRepeats * once.case_count));
    }
}
BENCHMARK(BM_QemuCorpusCall)->UseManualTime()->Unit(benchmark::kNanosecond)->Iterations(5);

// The corpus's integer loops. Reports the recompiled and qemu's time per call and qemu's time over
// the recompiled time.
void BM_IntegerLoopsAgainstQemu(benchmark::State& state) {
    if (!velm_test::MipsCross::available()) {
        state.SkipWithError("the MIPS cross compiler or qemu-mips is not installed");
        return;
    }
    const std::vector<std::string> loops = {"t_loop_sum", "t_collatz", "t_fib", "t_fill_bytes", "t_reverse_bits"};
    const auto once = velm_test::build_corpus("-O2", kCasesPerTest, 1, velm_test::DivisionChecks::Off, loops);
    const auto repeated =
        velm_test::build_corpus("-O2", kCasesPerTest, kLoopRepeats + 1, velm_test::DivisionChecks::Off, loops);
    velm_test::RecompiledProgram recompiled(once.program);
    double recompiled_seconds = 0;
    double qemu_seconds = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        for (unsigned r = 0; r < kLoopRepeats; ++r)
            recompiled.call("run_cases");
        recompiled_seconds += seconds_since(start);
        start = Clock::now();
        velm_test::MipsCross::run(once.program, velm_test::MipsAbi::O32);
        const double single = seconds_since(start);
        start = Clock::now();
        velm_test::MipsCross::run(repeated.program, velm_test::MipsAbi::O32);
        qemu_seconds += std::max(0.0, seconds_since(start) - single);
    }
    const double calls = static_cast<double>(state.iterations()) * kLoopRepeats * once.case_count;
    state.counters["recompiled_ns_per_call"] = 1e9 * recompiled_seconds / calls;
    state.counters["qemu_ns_per_call"] = 1e9 * qemu_seconds / calls;
    state.counters["qemu_time_ratio"] = qemu_seconds / recompiled_seconds;
}
BENCHMARK(BM_IntegerLoopsAgainstQemu)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
