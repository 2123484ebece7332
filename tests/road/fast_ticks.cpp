#include "fast_ticks.h"

#include "game/section00/addresses.h"
#include "hardware_runtime/events.h"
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
    while (mem.u32(game::section00::kGameStepsRun) == last_steps && !runtime::exit_requested() &&
           std::chrono::steady_clock::now() - since < kLongest) {
        std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
    last_steps = mem.u32(game::section00::kGameStepsRun);
    retraces_since_step = 1;
}

// Before each retrace while held: none comes until the pace is set again or the program ends.
void held_retrace() {
    while (g_held.load() && !runtime::exit_requested()) {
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

}  // namespace road_test
