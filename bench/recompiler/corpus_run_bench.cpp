// Recompiling the compiled C corpus, as a mod's code arrives, against decoding its words alone.
// Run time of the compiled C corpus per test call: recompiled here against qemu-mips running the
// same program. qemu's start-up is taken out by timing a program that runs every case once and one
// that runs them kRepeats more times. The integer loops of the corpus are also timed on their own,
// the recompiled run and qemu's alternating in pairs, several per run. The programs are built once
// per process: the repetitions of a benchmark time the same ones.

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "against_floor.h"
#include "corpus_program.h"
#include "decode_floor.h"
#include "median.h"
#include "recompiled_program.h"
#include "run_once.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr unsigned kCasesPerTest = 24;
const unsigned kRepeats = bench_support::full_or_once(200u, 20u);
// Enough runs of a loop's cases that qemu's part outweighs the noise of its start-up.
const unsigned kLoopRepeats = bench_support::full_or_once(3000u, 30u);

double seconds_since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// Every case once, compiled with -O2: what both executors run per call.
const velm_test::CorpusProgram& corpus_once() {
    static const auto corpus = velm_test::build_corpus("-O2", kCasesPerTest, 1);
    return corpus;
}

void BM_RecompileCompiledCorpus(benchmark::State& state) {
    if (!velm_test::MipsCross::available()) {
        state.SkipWithError("the MIPS cross compiler or qemu-mips is not installed");
        return;
    }
    const mipsgen::RecompilerContext context = velm_test::recompiler_context(corpus_once().program);
    std::size_t words = 0;
    for (const auto& function : context.functions)
        words += function.words.size();
    bool good = true;
    const auto seconds = bench_support::alternate_with_floor(
        state,
        [&] {
            mipsgen::LiveGenerator generator(context.functions.size(), mipsgen::LiveRuntimeLinks{});
            for (std::size_t i = 0; i < context.functions.size(); ++i) {
                std::ostringstream text;
                good = generator.translate_function(context, i, text, {}, true) && good;
            }
            mipsgen::LiveCodeBundle bundle = generator.finish();
            benchmark::DoNotOptimize(bundle.good);
        },
        [&] { recompiler_bench::decode_every_word(context); });
    if (!seconds) {
        return;
    }
    if (!good) {
        state.SkipWithError("a corpus function was refused");
        return;
    }
    const double instructions = static_cast<double>(state.iterations() * words);
    state.counters["instructions/s"] = instructions / seconds->measured;
    state.counters["decode_instructions/s"] = instructions / seconds->floor;
    state.counters["decode_time_ratio"] = seconds->measured / seconds->floor;
    state.counters["functions"] = static_cast<double>(context.functions.size());
}
BENCHMARK(BM_RecompileCompiledCorpus)->Unit(benchmark::kMillisecond);

void BM_RecompiledCorpusCall(benchmark::State& state) {
    if (!velm_test::MipsCross::available()) {
        state.SkipWithError("the MIPS cross compiler or qemu-mips is not installed");
        return;
    }
    const velm_test::CorpusProgram& corpus = corpus_once();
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
    const velm_test::CorpusProgram& once = corpus_once();
    static const auto repeated = velm_test::build_corpus("-O2", kCasesPerTest, kRepeats + 1);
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
BENCHMARK(BM_QemuCorpusCall)
    ->UseManualTime()
    ->Unit(benchmark::kNanosecond)
    ->Iterations(bench_support::full_or_once<benchmark::IterationCount>(5, 1));

// Processor time, so that a busy machine does not count the time the two executors wait: this
// thread's for the recompiled code, the finished child processes' for qemu.
double thread_seconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

double children_seconds() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + 1e-6 * t.tv_usec; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double qemu_seconds_of(const velm_test::MipsProgram& program) {
    const double start = children_seconds();
    velm_test::MipsCross::run(program, velm_test::MipsAbi::O32);
    return children_seconds() - start;
}

// The loops' cases run once and repeats + 1 times, built once per process.
struct LoopPrograms {
    velm_test::CorpusProgram once;
    velm_test::CorpusProgram repeated;
};

const LoopPrograms& loop_programs(const std::vector<std::string>& loops, unsigned repeats) {
    static std::map<std::pair<std::vector<std::string>, unsigned>, LoopPrograms> built;
    auto found = built.find({loops, repeats});
    if (found == built.end()) {
        LoopPrograms programs{
            velm_test::build_corpus("-O2", kCasesPerTest, 1, velm_test::DivisionChecks::Off, loops),
            velm_test::build_corpus("-O2", kCasesPerTest, repeats + 1, velm_test::DivisionChecks::Off, loops)};
        found = built.emplace(std::make_pair(loops, repeats), std::move(programs)).first;
    }
    return found->second;
}

// Alternated pairs of runs per iteration: the recompiled run, then qemu's. One pair is a fraction
// of a second, and one slow pair on a busy machine would move a figure of one pair alone.
const unsigned kPairs = bench_support::full_or_once(15u, 1u);

// Loops of the corpus, in processor time, the recompiled run and qemu's alternating in pairs. Both
// run the program whose run_cases repeats the cases itself, so the recompiled side too times the
// program's own loop and its calls, not the harness's entry into it.
// Reports the median pair's recompiled and qemu time per call and the median of the pairs' ratios
// of qemu's time over the recompiled time, with the least and greatest ratio.
void loops_against_qemu(benchmark::State& state, const std::vector<std::string>& loops, unsigned repeats) {
    if (!velm_test::MipsCross::available()) {
        state.SkipWithError("the MIPS cross compiler or qemu-mips is not installed");
        return;
    }
    const LoopPrograms& programs = loop_programs(loops, repeats);
    const velm_test::CorpusProgram& once = programs.once;
    const velm_test::CorpusProgram& repeated = programs.repeated;
    velm_test::RecompiledProgram recompiled(repeated.program);
    const double recompiled_calls = static_cast<double>(repeats + 1) * repeated.case_count;
    const double qemu_calls = static_cast<double>(repeats) * once.case_count;
    std::vector<double> recompiled_per_call;
    std::vector<double> qemu_per_call;
    std::vector<double> ratios;
    for (auto _ : state) {
        for (unsigned pair = 0; pair < kPairs; ++pair) {
            const double start = thread_seconds();
            recompiled.call("run_cases");
            const double recompiled_call = (thread_seconds() - start) / recompiled_calls;
            const double single = qemu_seconds_of(once.program);
            const double qemu_call = std::max(0.0, qemu_seconds_of(repeated.program) - single) / qemu_calls;
            recompiled_per_call.push_back(recompiled_call);
            qemu_per_call.push_back(qemu_call);
            ratios.push_back(qemu_call / recompiled_call);
        }
    }
    state.counters["recompiled_ns_per_call"] = 1e9 * bench_support::median(recompiled_per_call);
    state.counters["qemu_ns_per_call"] = 1e9 * bench_support::median(qemu_per_call);
    state.counters["qemu_time_ratio"] = bench_support::median(ratios);
    state.counters["qemu_time_ratio_least"] = *std::min_element(ratios.begin(), ratios.end());
    state.counters["qemu_time_ratio_greatest"] = *std::max_element(ratios.begin(), ratios.end());
}

void BM_IntegerLoopsAgainstQemu(benchmark::State& state) {
    loops_against_qemu(state, {"t_loop_sum", "t_collatz", "t_fib", "t_fill_bytes", "t_reverse_bits"}, kLoopRepeats);
}
BENCHMARK(BM_IntegerLoopsAgainstQemu)->Unit(benchmark::kMillisecond)->Iterations(1);

// Code whose time goes into function entries, returns and the registers kept across them: a
// recursive function, a leaf taking and giving 64-bit values, a switch through a jump table, and
// Takeuchi's function with nine arguments a call, three calls a step (non-leaf code whose frame
// words and stack arguments go through sp at every call). A call of the two short ones takes a
// thousandth of fib's, so they run that many more times for qemu's part to outweigh the noise of
// its start-up.
void BM_CallHeavyLoopAgainstQemu(benchmark::State& state, const char* loop, unsigned full_repeats) {
    loops_against_qemu(state, {loop}, bench_support::full_or_once(full_repeats, 30u));
}
BENCHMARK_CAPTURE(BM_CallHeavyLoopAgainstQemu, fib, "t_fib", 3000u)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_CallHeavyLoopAgainstQemu, tak, "t_tak", 3000u)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_CallHeavyLoopAgainstQemu, mul64, "t_mul64", 300000u)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_CallHeavyLoopAgainstQemu, switch, "t_dense_switch", 300000u)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
