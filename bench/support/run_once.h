#pragma once
// CI runs every benchmark program once, briefly, to see that it still runs and reports finite
// figures (cmake/run_benchmark_once.cmake), and says so in VELM_BENCHMARK_ONCE. Google Benchmark's
// own flags shorten only what it chooses itself; a benchmark that fixes its amount of work in code
// (a number of frames, of wakes, of program runs) takes a token amount from here in that run, and
// its full amount in every other.

#include <cstdlib>

namespace bench_support {

inline bool running_once() {
    const char* value = std::getenv("VELM_BENCHMARK_ONCE");
    return value != nullptr && value[0] != '\0' && value[0] != '0';
}

// `full` in a measuring run, `once` in CI's brief run.
template <class Count>
Count full_or_once(Count full, Count once) {
    return running_once() ? once : full;
}

}  // namespace bench_support
