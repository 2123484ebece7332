// Message round trips between two guest threads of equal priority through two guest queues: each
// trip is two sends, two receives and two hand-overs of the run permission. Its floor is the same
// number of round trips between two host threads over two bare lightweight semaphores, the
// primitive each hand-over rests on; blocks of the two alternate, so a busy machine slows both.
#include "osemu/message_queue.h"
#include "osemu/threads.h"
#include "platform/lightweight_semaphore.h"
#include "test_support/test_game.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

constexpr std::uint32_t kPing = 0x80200000;
constexpr std::uint32_t kPong = 0x80200040;
constexpr std::uint32_t kSlots = 0x80200080;
constexpr std::uint32_t kThreadA = 0x80210000;
constexpr std::uint32_t kThreadB = 0x80210100;
constexpr int kRoundTrips = 20000;
constexpr int kBlock = 1000;

// Two host threads handing a turn back and forth, as the guest threads' hand-overs do.
class HostPingPong {
public:
    HostPingPong()
        : partner_([this] {
              for (;;) {
                  ping_.wait();
                  if (done_.load(std::memory_order_relaxed)) {
                      return;
                  }
                  pong_.signal();
              }
          }) {}
    ~HostPingPong() {
        done_.store(true, std::memory_order_relaxed);
        ping_.signal();
        partner_.join();
    }
    HostPingPong(const HostPingPong&) = delete;
    HostPingPong& operator=(const HostPingPong&) = delete;

    void round_trip() {
        ping_.signal();
        pong_.wait();
    }

private:
    platform::LightweightSemaphore ping_;
    platform::LightweightSemaphore pong_;
    std::atomic<bool> done_{false};
    std::thread partner_;
};

void BM_MessageRoundTrip(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    test_support::TestGame game;
    Clock::duration guest_time{};
    Clock::duration floor_time{};
    game.add_function(0x100, [&](std::uint8_t* rdram, guest_context*) {
        osemu::create_guest_thread(rdram, kThreadB, 2, test_support::TestGame::kEntryAddress + 0x200, 0, 0x80270000,
                                   10);
        osemu::start_guest_thread(rdram, kThreadB);
        {
            HostPingPong host;
            for (int done = 0; done < kRoundTrips; done += kBlock) {
                const auto start = Clock::now();
                for (int i = 0; i < kBlock; ++i) {
                    osemu::send_message(rdram, kPing, static_cast<std::uint32_t>(done + i), osemu::kOsMesgBlock);
                    osemu::receive_message(rdram, kPong, 0, osemu::kOsMesgBlock);
                }
                const auto between = Clock::now();
                for (int i = 0; i < kBlock; ++i) {
                    host.round_trip();
                }
                guest_time += between - start;
                floor_time += Clock::now() - between;
            }
        }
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
        state.SetIterationTime(std::chrono::duration<double>(guest_time).count());
    }
    const double seconds = std::chrono::duration<double>(guest_time).count();
    const double floor_seconds = std::chrono::duration<double>(floor_time).count();
    if (seconds <= 0 || floor_seconds <= 0) {
        state.SkipWithError("the game ran no round trip");
        return;
    }
    state.counters["round_trips_per_second"] = benchmark::Counter(kRoundTrips / seconds);
    state.counters["floor_round_trips_per_second"] = benchmark::Counter(kRoundTrips / floor_seconds);
    state.counters["floor_time_ratio"] = seconds / floor_seconds;
}
// The runtime starts once per process, so the benchmark runs its trips inside one iteration of
// one repetition, whatever the command line asks.
BENCHMARK(BM_MessageRoundTrip)->Iterations(1)->Repetitions(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
