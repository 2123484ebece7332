// The native presentation's threads together, under ThreadSanitizer: the real producer thread, a
// game loop that handles its wakes and builds frames, the game scheduler's retirement, and the
// game's and the Gfx Thread's completions arriving in a random order. A bank is never claimed again
// before both completions of its last frame are in, each wake claims at most one bank, and nothing
// deadlocks: a watchdog fails the program when the frames stop coming.
#include "native/native_hooks_internal.h"
#include "native/native_scheduler.h"
#include "native/present_registry.h"
#include "native/presentation_producer.h"
#include "native/presentation_services.h"

#include "game/section00/addresses.h"
#include "runtime/guest_context.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <optional>
#include <random>
#include <thread>

namespace {

using namespace velm::native_session;
namespace s0 = game::section00;

constexpr int kFrames = 10'000;
constexpr std::uint32_t kRate = 360;
constexpr std::uint32_t kFramebuffers[2] = {0x803B5000, 0x803DA800};

// Every read moves the clock on by more than a frame at 360 per second, so the producer never
// sleeps on a deadline: the threads' hand-offs alone set the pace.
std::atomic<std::int64_t> g_clock{1'000'000'000};
std::int64_t racing_clock() { return g_clock.fetch_add(3'000'000) + 3'000'000; }

// A queue of claims between two of the test's threads.
class Handoff {
public:
    void push(const NativeFrameClaim& claim) {
        {
            std::lock_guard lock(mutex_);
            claims_.push_back(claim);
        }
        ready_.notify_one();
    }
    std::optional<NativeFrameClaim> pop(const std::atomic<bool>& done) {
        std::unique_lock lock(mutex_);
        ready_.wait_for(lock, std::chrono::milliseconds(20), [&] { return !claims_.empty(); });
        if (claims_.empty() || done.load()) {
            return std::nullopt;
        }
        const NativeFrameClaim claim = claims_.front();
        claims_.pop_front();
        return claim;
    }

private:
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<NativeFrameClaim> claims_;
};

struct ThreadsRun {
    std::atomic<int> wakes_posted{0};
    std::atomic<int> frames{0};
    std::atomic<int> builds_in_this_wake{0};
    std::atomic<bool> done{false};
    // Set before the completion is handed to the registry: the slot cannot be free before both.
    std::atomic<bool> guest_done[2] = {true, true};
    std::atomic<bool> host_done[2] = {true, true};
    Handoff to_scheduler;
    Handoff to_guest;
    Handoff to_host;
    std::mutex wake_mutex;
    std::condition_variable wake;
    int pending_wakes = 0;
};

ThreadsRun* g_run = nullptr;

bool post_wake() {
    {
        std::lock_guard lock(g_run->wake_mutex);
        ++g_run->pending_wakes;
    }
    ++g_run->wakes_posted;
    g_run->wake.notify_one();
    return true;
}

std::uint32_t build_frame(std::uint8_t*, guest_context*, const NativeFrameClaim& claim, NativeScheduler& scheduler) {
    EXPECT_EQ(++g_run->builds_in_this_wake, 1) << "one claim per wake";
    EXPECT_TRUE(g_run->guest_done[claim.bank].load() && g_run->host_done[claim.bank].load())
        << "bank " << claim.bank << " claimed before both completions of its last frame";
    g_run->guest_done[claim.bank] = false;
    g_run->host_done[claim.bank] = false;
    EXPECT_TRUE(scheduler.publish_frame(claim));
    const std::uint32_t task = s0::frame_bank(claim.bank);
    native_present_registry().register_request(claim, task, kFramebuffers[claim.bank], task + 0xC0);
    g_run->to_scheduler.push(claim);
    g_run->to_guest.push(claim);
    ++g_run->frames;
    return claim.bank ^ 1;
}

void tick(std::uint8_t*, guest_context*, std::int64_t) {}

void jitter(std::minstd_rand& random) {
    for (unsigned i = random() % 4; i > 0; --i) {
        std::this_thread::yield();
    }
}

TEST(PresentationThreads, TenThousandFramesWithCompletionsInRandomOrder) {
    ThreadsRun run;
    g_run = &run;
    native_install_presentation_services({racing_clock, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr});
    NativeScheduler& scheduler = native_scheduler();
    ASSERT_TRUE(scheduler.activate(kRate, racing_clock(), 0, build_frame, tick));

    std::thread watchdog([&] {
        int seen = -1;
        auto last_progress = std::chrono::steady_clock::now();
        while (!run.done.load()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            const int frames = run.frames.load();
            if (frames != seen) {
                seen = frames;
                last_progress = std::chrono::steady_clock::now();
            } else if (std::chrono::steady_clock::now() - last_progress > std::chrono::seconds(20)) {
                ADD_FAILURE() << "no native frame for 20 s after frame " << frames << ": deadlock";
                std::_Exit(1);
            }
        }
    });
    // The game's scheduler thread: retires the task, which takes its present for the Gfx Thread.
    std::thread retirement([&] {
        std::minstd_rand random(1);
        while (!run.done.load()) {
            if (const std::optional<NativeFrameClaim> claim = run.to_scheduler.pop(run.done)) {
                jitter(random);
                EXPECT_TRUE(native_present_registry().take_request(s0::frame_bank(claim->bank)));
                run.to_host.push(*claim);
            }
        }
    });
    std::thread guest([&] {
        std::minstd_rand random(2);
        while (!run.done.load()) {
            if (const std::optional<NativeFrameClaim> claim = run.to_guest.pop(run.done)) {
                jitter(random);
                run.guest_done[claim->bank] = true;
                native_present_registry().guest_complete(s0::frame_bank(claim->bank) + 0xC0);
            }
        }
    });
    std::thread host([&] {
        std::minstd_rand random(3);
        while (!run.done.load()) {
            if (const std::optional<NativeFrameClaim> claim = run.to_host.pop(run.done)) {
                jitter(random);
                run.host_done[claim->bank] = true;
                native_present_registry().host_complete(claim->bank, claim->ticket.serial);
            }
        }
    });

    native_presentation_producer_start_with(post_wake);
    guest_context ctx{};
    while (run.frames.load() < kFrames) {
        {
            std::unique_lock lock(run.wake_mutex);
            run.wake.wait(lock, [&] { return run.pending_wakes > 0; });
            --run.pending_wakes;
        }
        run.builds_in_this_wake = 0;
        native_scheduler_handle_wake(nullptr, &ctx, racing_clock());
    }
    native_presentation_producer_stop();
    run.done = true;
    retirement.join();
    guest.join();
    host.join();
    watchdog.join();

    EXPECT_EQ(run.frames.load(), kFrames);
    EXPECT_GE(run.wakes_posted.load(), kFrames);
    scheduler.reset(racing_clock());
    native_present_registry().clear();
    native_install_presentation_services({});
    g_run = nullptr;
}

}  // namespace
