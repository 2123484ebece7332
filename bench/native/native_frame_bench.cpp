// A native frame's host overhead with empty programs (the gates, the ticket, the claim, the frame
// bracket, the publication and both completions), and the producer thread's wake jitter against the
// frame clock's deadline on an idle machine.

#include "native/native_program.h"
#include "native/native_scheduler.h"
#include "native/present_registry.h"
#include "native/presentation_producer.h"
#include "native/presentation_services.h"

#include "game/section00/addresses.h"
#include "runtime/native_hooks/native_programs.h"
#include "test_support/guest_ram.h"

#include "run_once.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

namespace native_frame_bench {

using namespace velm::native_session;
namespace s0 = game::section00;

constexpr std::uint32_t kRate = 144;
constexpr std::int64_t kPeriod = 6'944'445;

std::int64_t g_fake_now = 1'000'000'000;
std::int64_t fake_now() { return g_fake_now; }
bool wake_sent() { return true; }

// A running session on a synthetic scene, and one presented frame's host work on it.
class NativeFrameRig {
public:
    NativeFrameRig() {
        const GuestMemory mem = ram_.mem();
        mem.set_u32(s0::kUpdatePassSwitch, 1);
        mem.set_u32(s0::kDrawPassSwitch, 1);
        mem.set_u32(s0::kRetracesPerStep, 2);
        native_install_presentation_services({fake_now, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr});
        scheduler_.start(kRate, g_fake_now, 0);
    }
    ~NativeFrameRig() { native_install_presentation_services({}); }
    NativeFrameRig(const NativeFrameRig&) = delete;
    NativeFrameRig& operator=(const NativeFrameRig&) = delete;

    void frame() {
        g_fake_now += kPeriod;
        benchmark::DoNotOptimize(native_select_program(ram_.rdram()));
        native_scheduler_produce_wake(scheduler_, g_fake_now, wake_sent);
        const std::optional<NativeFrameClaim> claim = scheduler_.claim_bank(*scheduler_.latch().take(), g_fake_now);
        const std::uint32_t task = s0::frame_bank(claim->bank);
        for (const auto* open :
             {&native_texture_frame_begin, &native_model_draw_frame, &native_ui_frame_begin, &native_minigame_take_draw,
              &native_cutscene_capture_participants, &native_camera_blend_begin}) {
            (*open)(ram_.rdram(), &ctx_, g_fake_now, task);
        }
        for (const auto* close :
             {&native_camera_blend_end, &native_cutscene_restore_participants, &native_minigame_release_draw,
              &native_ui_frame_end, &native_model_end_native_frame, &native_texture_frame_end}) {
            (*close)(ram_.rdram(), &ctx_);
        }
        scheduler_.publish_frame(*claim);
        registry_.register_request(*claim, task, claim->bank == 0 ? 0x803B5000 : 0x803DA800, task + 0xC0);
        registry_.take_request(task);
        registry_.guest_complete(task + 0xC0);
        registry_.host_complete(claim->bank, claim->ticket.serial);
    }

private:
    test_support::GuestRam ram_;
    NativeScheduler scheduler_;
    NativePresentRegistry registry_;
    guest_context ctx_{};
};

void BM_NativeFrameHostOverhead(benchmark::State& state) {
    NativeFrameRig rig;
    std::uint64_t frames = 0;
    for (auto _ : state) {
        rig.frame();
        ++frames;
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(frames));
}
BENCHMARK(BM_NativeFrameHostOverhead);

void add_percentiles(benchmark::State& state, const char* prefix, std::vector<std::int64_t>& samples) {
    std::sort(samples.begin(), samples.end());
    state.counters[std::string(prefix) + "median_ns"] = static_cast<double>(samples[samples.size() / 2]);
    state.counters[std::string(prefix) + "p99_ns"] = static_cast<double>(samples[samples.size() * 99 / 100]);
}

// The same frames one by one, for the spread a frame's deadline sees: each frame's time between
// two clock reads, alternated with the floor, two clock reads with nothing between them.
void BM_NativeFrameHostOverheadPercentiles(benchmark::State& state) {
    constexpr std::size_t kFrames = 100'000;
    NativeFrameRig rig;
    std::vector<std::int64_t> frame_ns;
    std::vector<std::int64_t> floor_ns;
    frame_ns.reserve(kFrames);
    floor_ns.reserve(kFrames);
    const auto now = [] {
        return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    };
    for (auto _ : state) {
        for (std::size_t i = 0; i < kFrames; ++i) {
            const std::int64_t before = now();
            rig.frame();
            const std::int64_t after = now();
            frame_ns.push_back(after - before);
            floor_ns.push_back(now() - after);
        }
    }
    add_percentiles(state, "", frame_ns);
    add_percentiles(state, "floor_", floor_ns);
}
BENCHMARK(BM_NativeFrameHostOverheadPercentiles)->Iterations(1)->Unit(benchmark::kMillisecond);

// The real producer thread at 144 frames per second: how late each wake is posted after its
// deadline, while a stand-in game loop claims and completes every frame at once.
struct JitterRun {
    std::mutex mutex;
    std::condition_variable wake;
    int pending = 0;
    std::vector<std::int64_t> lateness;
};
JitterRun* g_jitter = nullptr;

bool record_wake() {
    const std::int64_t now = native_steady_now();
    const std::optional<std::int64_t> deadline = native_scheduler().frame_deadline();
    {
        std::lock_guard lock(g_jitter->mutex);
        g_jitter->lateness.push_back(deadline ? now - *deadline : 0);
        ++g_jitter->pending;
    }
    g_jitter->wake.notify_one();
    return true;
}

void BM_ProducerWakeJitter(benchmark::State& state) {
    // At 144 wakes a second: seven seconds, a fifth of one in CI's brief run.
    const int kWakes = bench_support::full_or_once(1000, 30);
    for (auto _ : state) {
        JitterRun run;
        g_jitter = &run;
        native_install_presentation_services({});
        NativeScheduler& scheduler = native_scheduler();
        scheduler.start(kRate, native_steady_now(), 0);
        native_presentation_producer_start_with(record_wake);
        for (int i = 0; i < kWakes; ++i) {
            {
                std::unique_lock lock(run.mutex);
                run.wake.wait(lock, [&] { return run.pending > 0; });
                --run.pending;
            }
            if (const std::optional<NativeWakeTicket> ticket = scheduler.latch().take()) {
                if (const std::optional<NativeFrameClaim> claim = scheduler.claim_bank(*ticket, native_steady_now())) {
                    scheduler.publish_frame(*claim);
                    scheduler.complete_bank(*claim, NativeCompletion::Guest);
                    scheduler.complete_bank(*claim, NativeCompletion::Host);
                }
            }
        }
        native_presentation_producer_stop();
        scheduler.reset(native_steady_now());
        std::vector<std::int64_t> lateness;
        {
            std::lock_guard lock(run.mutex);
            lateness = run.lateness;
        }
        add_percentiles(state, "", lateness);
        g_jitter = nullptr;
    }
}
BENCHMARK(BM_ProducerWakeJitter)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace native_frame_bench
