#include "fast_ticks.h"

#include "game/section00/addresses.h"
#include "hardware_runtime/events.h"
#include "road_wait.h"
#include "runtime/runtime.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>

namespace road_test {

namespace {

std::atomic<std::uint8_t*> g_fast_rdram{nullptr};
std::atomic<bool> g_held{false};
// While held: the count of update passes run from which the game may run one more.
constexpr std::uint64_t kNoStepAllowed = ~std::uint64_t{0};
std::atomic<std::uint64_t> g_step_from{kNoStepAllowed};

std::uint32_t steps_run(GuestMemory mem) { return mem.u32(game::section00::kGameStepsRun); }

// Before each retrace: a step's worth of retraces go at once; the next only once the game has run
// a step on them. A screen that runs no steps (a load, a fade the kernel waits out) still gets a
// retrace every few milliseconds, four times the console's pace.
void next_fast_retrace() {
    static std::uint32_t retraces_since_step = 0;
    static std::uint32_t last_steps = 0;
    const GuestMemory mem{g_fast_rdram.load()};
    const std::uint32_t per_step = std::max<std::uint32_t>(1, mem.u32(game::section00::kRetracesPerStep));
    if (++retraces_since_step <= per_step) {
        return;
    }
    constexpr auto kLongest = std::chrono::milliseconds(4);
    const auto since = std::chrono::steady_clock::now();
    while (steps_run(mem) == last_steps && !runtime::exit_requested() &&
           std::chrono::steady_clock::now() - since < kLongest) {
        std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
    last_steps = steps_run(mem);
    retraces_since_step = 1;
}

// Before each retrace while held: none comes until the pace is set again or the program ends, but
// for the retraces of a step run_steps allows, which come at the console's pace: the game makes its
// sound as its retraces come, and a device plays it no faster.
void held_retrace() {
    constexpr auto kConsolesRetrace = std::chrono::microseconds(1000000 / 60);
    while (g_held.load() && !runtime::exit_requested()) {
        const std::uint64_t from = g_step_from.load();
        if (from != kNoStepAllowed && steps_run(GuestMemory{g_fast_rdram.load()}) == from) {
            std::this_thread::sleep_for(kConsolesRetrace);
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

}  // namespace

void run_ticks_fast(GuestMemory mem) {
    g_fast_rdram = mem.rdram();
    g_held = false;
    osemu::install_retrace_pacing(next_fast_retrace);
}

void run_ticks_at_the_consoles_pace() {
    g_held = false;
    osemu::install_retrace_pacing(nullptr);
}

void hold_ticks() {
    g_held = true;
    osemu::install_retrace_pacing(held_retrace);
}

bool run_steps(GuestMemory mem, std::uint64_t count) {
    g_fast_rdram = mem.rdram();
    bool ran = true;
    for (std::uint64_t step = 0; step < count && ran; ++step) {
        g_step_from = steps_run(mem);
        ran = lets_pass(in_steps(mem, 1));
        g_step_from = kNoStepAllowed;
    }
    return ran;
}

}  // namespace road_test
