// Message round trips between two guest threads of equal priority through two guest queues: each
// trip is two sends, two receives and two hand-overs of the run permission.
#include "osemu/message_queue.h"
#include "osemu/threads.h"
#include "test_support/test_game.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

constexpr std::uint32_t kPing = 0x80200000;
constexpr std::uint32_t kPong = 0x80200040;
constexpr std::uint32_t kSlots = 0x80200080;
constexpr std::uint32_t kThreadA = 0x80210000;
constexpr std::uint32_t kThreadB = 0x80210100;
constexpr int kRoundTrips = 20000;

void BM_MessageRoundTrip(benchmark::State& state) {
    test_support::TestGame game;
    double seconds = 0;
    game.add_function(0x100, [&](std::uint8_t* rdram, guest_context*) {
        osemu::create_guest_thread(rdram, kThreadB, 2, test_support::TestGame::kEntryAddress + 0x200, 0, 0x80270000,
                                   10);
        osemu::start_guest_thread(rdram, kThreadB);
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kRoundTrips; ++i) {
            osemu::send_message(rdram, kPing, static_cast<std::uint32_t>(i), osemu::kOsMesgBlock);
            osemu::receive_message(rdram, kPong, 0, osemu::kOsMesgBlock);
        }
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        runtime::request_exit();
        osemu::park_current_thread(rdram);
    });
    game.add_function(0x200, [](std::uint8_t* rdram, guest_context*) {
        for (;;) {
            osemu::receive_message(rdram, kPing, 0, osemu::kOsMesgBlock);
            osemu::send_message(rdram, kPong, 0, osemu::kOsMesgBlock);
        }
    });
    game.set_entry([](std::uint8_t* rdram, guest_context*) {
        osemu::create_message_queue(rdram, kPing, kSlots, 1);
        osemu::create_message_queue(rdram, kPong, kSlots + 4, 1);
        osemu::create_guest_thread(rdram, kThreadA, 1, test_support::TestGame::kEntryAddress + 0x100, 0, 0x80280000,
                                   10);
        osemu::start_guest_thread(rdram, kThreadA);
    });
    for (auto _ : state) {
        game.run();
        state.SetIterationTime(seconds);
    }
    if (seconds <= 0) {
        state.SkipWithError("the game ran no round trip");
        return;
    }
    state.counters["round_trips_per_second"] = benchmark::Counter(kRoundTrips / seconds);
}
// The runtime starts once per process, so the benchmark runs its trips inside one iteration of
// one repetition, whatever the command line asks.
BENCHMARK(BM_MessageRoundTrip)->Iterations(1)->Repetitions(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
