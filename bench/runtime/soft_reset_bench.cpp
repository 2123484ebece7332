// Soft reset of the whole runtime with the game's usual shape at a reset: an idle thread that ran
// and parked, one thread waiting to receive, and the thread that asks for the reset, woken by a
// retrace the parked idle thread delivered (the threads' host stacks have all been used by then);
// timed from the request to the entry of the next boot, kResets times in one run. Beside each
// reset its floor, alternated with it: what no reset can skip, a host thread started and joined
// and the boot's 1 MiB copy of the cartridge. Also the memory the process holds more after the
// last reset than after the first.
#include "hardware_runtime/events.h"
#include "osemu/message_queue.h"
#include "osemu/threads.h"
#include "runtime/runtime.h"
#include "test_support/test_game.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using test_support::TestGame;

constexpr std::uint32_t kPing = 0x80200000;
constexpr std::uint32_t kSlots = 0x80200080;
constexpr std::uint32_t kRetrace = 0x80200100;
constexpr std::uint32_t kRetraceSlots = 0x80200180;
constexpr std::uint32_t kMain = 0x80210000;
constexpr std::uint32_t kReceiver = 0x80210100;
constexpr std::uint32_t kIdle = 0x80210200;
constexpr std::uint32_t kStackTop = 0x80280000;
constexpr int kResets = 40;

constexpr std::uint32_t entry_at(std::uint32_t offset) { return TestGame::kEntryAddress + offset; }

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The process's resident memory in bytes.
double residentBytes() {
    std::ifstream statm("/proc/self/statm");
    double size = 0;
    double resident = 0;
    statm >> size >> resident;
    return resident * static_cast<double>(sysconf(_SC_PAGESIZE));
}

// A host thread started and joined, and a copy as large as the boot's.
double floorSeconds(std::vector<std::uint8_t>& from, std::vector<std::uint8_t>& to) {
    const auto start = Clock::now();
    std::thread([&] { std::memcpy(to.data(), from.data(), to.size()); }).join();
    benchmark::ClobberMemory();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void BM_SoftReset(benchmark::State& state) {
    std::vector<double> resets;
    std::vector<double> floors;
    double residentAfterFirst = 0;
    double residentAfterLast = 0;
    std::vector<std::uint8_t> bootFrom(runtime::kBootCopySize, 0x5A);
    std::vector<std::uint8_t> bootTo(runtime::kBootCopySize);
    Clock::time_point requested;
    TestGame game;
    game.add_function(0x100, [&](std::uint8_t* rdram, guest_context*) {
        osemu::start_guest_thread(rdram, kReceiver);  // blocks receiving at once
        osemu::start_guest_thread(rdram, kIdle);
        osemu::vi_set_event(kRetrace, 0x77, 1);
        osemu::receive_message(rdram, kRetrace, 0, osemu::kOsMesgBlock);  // the idle thread parks meanwhile
        requested = Clock::now();
        runtime::request_reset(rdram);
    });
    game.add_function(0x200, [](std::uint8_t* rdram, guest_context*) {
        osemu::receive_message(rdram, kPing, 0, osemu::kOsMesgBlock);
    });
    game.add_function(0x300, [](std::uint8_t* rdram, guest_context*) { osemu::park_current_thread(rdram); });
    int boots = 0;
    game.set_entry([&](std::uint8_t* rdram, guest_context*) {
        if (++boots > 1) {
            resets.push_back(std::chrono::duration<double>(Clock::now() - requested).count());
            floors.push_back(floorSeconds(bootFrom, bootTo));
            (boots == 2 ? residentAfterFirst : residentAfterLast) = residentBytes();
        }
        if (boots > kResets) {
            runtime::request_exit();
            return;
        }
        osemu::create_message_queue(rdram, kPing, kSlots, 1);
        osemu::create_message_queue(rdram, kRetrace, kRetraceSlots, 1);
        osemu::create_guest_thread(rdram, kMain, 1, entry_at(0x100), 0, kStackTop, 10);
        osemu::create_guest_thread(rdram, kReceiver, 2, entry_at(0x200), 0, kStackTop - 0x1000, 20);
        osemu::create_guest_thread(rdram, kIdle, 3, entry_at(0x300), 0, kStackTop - 0x2000, 1);
        osemu::start_guest_thread(rdram, kMain);
    });
    for (auto _ : state) {
        game.run();
        double total = 0;
        for (const double seconds : resets) {
            total += seconds;
        }
        state.SetIterationTime(total);
    }
    if (resets.size() != kResets) {
        state.SkipWithError("the game did not reset as often as asked");
        return;
    }
    const double reset = median(resets);
    const double floor = median(floors);
    state.counters["reset_median_ms"] = 1000.0 * reset;
    state.counters["floor_median_ms"] = 1000.0 * floor;
    state.counters["floor_time_ratio"] = reset / floor;
    state.counters["resident_growth_kib"] = (residentAfterLast - residentAfterFirst) / 1024.0;
}
// One run of the game is kResets resets; a repetition starts the runtime afresh.
BENCHMARK(BM_SoftReset)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
