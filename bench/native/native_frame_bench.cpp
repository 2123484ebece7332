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

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace {

using namespace velm::native_session;
namespace s0 = game::section00;

constexpr std::uint32_t kRate = 144;
constexpr std::int64_t kPeriod = 6'944'445;

std::int64_t g_fake_now = 1'000'000'000;
std::int64_t fake_now() { return g_fake_now; }
bool wake_sent() { return true; }

void BM_NativeFrameHostOverhead(benchmark::State& state) {
    test_support::GuestRam ram;
    const GuestMemory mem = ram.mem();
    mem.set_u32(s0::kUpdatePassSwitch, 1);
    mem.set_u32(s0::kDrawPassSwitch, 1);
    mem.set_u32(s0::kRetracesPerStep, 2);
    native_install_presentation_services({fake_now, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr});
    NativeScheduler scheduler;
    NativePresentRegistry registry;
    scheduler.start(kRate, g_fake_now, 0);
    guest_context ctx{};
    std::uint64_t frames = 0;
    for (auto _ : state) {
        g_fake_now += kPeriod;
        benchmark::DoNotOptimize(native_select_program(ram.rdram()));
        native_scheduler_produce_wake(scheduler, g_fake_now, wake_sent);
        const std::optional<NativeFrameClaim> claim = scheduler.claim_bank(*scheduler.latch().take(), g_fake_now);
        const std::uint32_t task = s0::frame_bank(claim->bank);
        for (const auto* open :
             {&native_texture_frame_begin, &native_model_draw_frame, &native_ui_frame_begin, &native_minigame_take_draw,
              &native_cutscene_capture_participants, &native_camera_blend_begin}) {
            (*open)(ram.rdram(), &ctx, g_fake_now, task);
        }
        for (const auto* close :
             {&native_camera_blend_end, &native_cutscene_restore_participants, &native_minigame_release_draw,
              &native_ui_frame_end, &native_model_end_native_frame, &native_texture_frame_end}) {
            (*close)(ram.rdram(), &ctx);
        }
        scheduler.publish_frame(*claim);
        registry.register_request(*claim, task, claim->bank == 0 ? 0x803B5000 : 0x803DA800, task + 0xC0);
        registry.take_request(task);
        registry.guest_complete(task + 0xC0);
        registry.host_complete(claim->bank, claim->ticket.serial);
        ++frames;
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(frames));
    native_install_presentation_services({});
}
BENCHMARK(BM_NativeFrameHostOverhead);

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
    constexpr int kWakes = 1000;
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
        std::sort(lateness.begin(), lateness.end());
        state.counters["median_ns"] = static_cast<double>(lateness[lateness.size() / 2]);
        state.counters["p99_ns"] = static_cast<double>(lateness[lateness.size() * 99 / 100]);
        g_jitter = nullptr;
    }
}
BENCHMARK(BM_ProducerWakeJitter)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
