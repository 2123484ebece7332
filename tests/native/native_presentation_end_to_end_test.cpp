// The native presentation with the whole runtime: the test game boots, prepares a scene with a
// native program row at 144 frames per second over its 30 Hz step and runs the game's own loop on a
// guest thread, while the runtime's threads run as the program wires them at start. The VI Thread's
// retraces reach the game loop through the game's scheduler (a stand-in here, which retires each
// task at once); the game's start gate begins the session after its first frames; the producer
// thread then wakes the game loop at the frame clock's deadlines and the Gfx Thread presents each
// native bank and hands the host completion back. The test's clock moves only to the deadline the
// producer waits for, so what is counted follows the frame clock, never the machine's speed; a
// watchdog fails a run that stalls.
#include "frame_build_stand_in.h"
#include "native_session_fixture.h"

#include "native/native_scheduler.h"
#include "native/present_registry.h"

#include "app/native_presentation.h"
#include "app/program_entry.h"
#include "game/section00/game_loop.h"
#include "game/section00/os_call_entries.h"
#include "game/section00/process_slots.h"
#include "game/section00/scheduler.h"
#include "hardware_runtime/events.h"
#include "osemu/message_queue.h"
#include "osemu/native_presentation.h"
#include "osemu/os_records.h"
#include "osemu/threads.h"
#include "runtime/guest_call.h"
#include "runtime/guest_frame.h"
#include "runtime/native_hooks/scheduler.h"
#include "runtime/runtime.h"
#include "test_support/test_game.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

namespace {

using namespace native_session_test;
using test_support::TestGame;

constexpr std::int64_t kSecond = 1'000'000'000;
constexpr std::uint32_t kMainThread = 0x80210000;
constexpr std::uint32_t kSchedulerThread = 0x80210200;
constexpr std::uint32_t kIdleThread = 0x80210400;
constexpr std::uint32_t kMainEntry = 0x80025C80;
constexpr std::uint32_t kSchedulerEntry = 0x80025D00;
constexpr std::uint32_t kIdleEntry = 0x80025E00;
constexpr std::uint32_t kSchedulerQueueBuffer = 0x80220000;
constexpr std::uint32_t kViMode = 0x80230000;
constexpr std::uint32_t kGameDataStart = TestGame::kEntryAddress + TestGame::kSection0Size;
constexpr std::uint32_t kGameDataEnd = 0x80200000;

// What the game's side built and its scheduler has yet to retire, shared with the runtime's threads.
struct EndToEndRun {
    std::mutex mutex;
    std::deque<std::uint32_t> published;
    std::atomic<int> built{0};  // native frames
    std::atomic<int> original_frames{0};
    std::atomic<int> retraces{0};

    int frames() const { return built.load() + original_frames.load(); }
};

EndToEndRun* g_run = nullptr;

// The game's retirement of a finished task: the bank is free again, a native bank's framebuffer
// goes to the native present, and the reply to the game loop.
void retire(std::uint8_t* rdram, guest_context* ctx, std::uint32_t task) {
    const s0::velm_sc_task record{GuestMemory{rdram}, task};
    record.state = 0;
    NativeHookSite site{ctx};
    site.s0 = task;
    velm_native_release_frame_bank(rdram, ctx);
    velm_native_present_framebuffer(rdram, ctx);
    osemu::send_message(rdram, s0::kGameLoopQueue, record.reply_message, osemu::kOsMesgBlock);
}

// The game's scheduler at a retrace: each original frame the game sent is done at once and its
// framebuffer goes to the VI.
void retire_original_frames(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory m{rdram};
    const s0::velm_scheduler scheduler{m, s0::kScheduler};
    constexpr std::uint32_t kSlot = 0x80224000;
    while (osemu::receive_message(rdram, scheduler.command_queue(), kSlot, osemu::kOsMesgNoBlock) == 0) {
        const std::uint32_t task = m.u32(kSlot);
        osemu::vi_swap_buffer(s0::velm_sc_task{m, task}.framebuffer);
        retire(rdram, ctx, task);
        ++g_run->original_frames;
    }
}

// The game's scheduler at a native wake: each native task is done at once and its framebuffer goes
// to the native present.
void retire_published(std::uint8_t* rdram, guest_context* ctx) {
    for (;;) {
        std::uint32_t task = 0;
        {
            std::lock_guard lock(g_run->mutex);
            if (g_run->published.empty()) {
                return;
            }
            task = g_run->published.front();
            g_run->published.pop_front();
        }
        retire(rdram, ctx, task);
    }
}

// The game's scheduler thread: its interrupt queue carries the VI's retraces and the native
// scheduler wakes; each retrace counts towards the game's step and goes on to the game loop.
void scheduler_thread(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory m{rdram};
    const GuestStackFrame frame{ctx, 8};
    for (;;) {
        osemu::receive_message(rdram, osemu::kSchedulerInterruptQueue, frame.local(0), osemu::kOsMesgBlock);
        if (velm_native_handle_wake_message(rdram, ctx) || m.u32(frame.local(0)) != s0::kRetraceMessage) {
            continue;
        }
        retire_original_frames(rdram, ctx);
        ++g_run->retraces;
        m.set_u32(s0::kRetracesTotal, m.u32(s0::kRetracesTotal) + 1);
        m.set_u32(s0::kRetracesSinceStep, m.u32(s0::kRetracesSinceStep) + 1);
        osemu::send_message(rdram, s0::kGameLoopQueue, s0::kScheduler, osemu::kOsMesgBlock);
    }
}

// The game's main thread: it starts the idle thread, which delivers what the host threads post
// while every other thread waits, and the scheduler's, then runs the game loop.
void main_thread(std::uint8_t* rdram, guest_context* ctx) {
    GuestCall{rdram, ctx}.call(velm_process_init_all);
    osemu::create_guest_thread(rdram, kIdleThread, 1, kIdleEntry, 0, 0x80260000, 1);
    osemu::create_guest_thread(rdram, kSchedulerThread, 5, kSchedulerEntry, 0, 0x80270000, 20);
    osemu::start_guest_thread(rdram, kIdleThread);
    osemu::start_guest_thread(rdram, kSchedulerThread);
    velm_game_loop(rdram, ctx);
}

// The native presents the program hands to the Gfx Thread, counted on their way there.
std::atomic<int> g_native_presents{0};
bool (*g_program_present)(std::uint32_t, std::uint32_t, std::uint64_t) = nullptr;
bool count_native_present(std::uint32_t bank, std::uint32_t framebuffer, std::uint64_t ticket) {
    ++g_native_presents;
    return g_program_present(bank, framebuffer, ticket);
}

// The frames the Gfx Thread showed from the banks' framebuffers.
int bank_frames_shown(test_support::FakeRendererLog& log) {
    std::lock_guard lock(log.mutex);
    return static_cast<int>(
        std::count_if(log.presented_origins.begin(), log.presented_origins.end(), [](std::uint32_t origin) {
            return origin == (kBankFramebuffers[0] & 0x1FFFFFFF) || origin == (kBankFramebuffers[1] & 0x1FFFFFFF);
        }));
}

// Fails the program when the frames stop coming for 20 s.
class Watchdog {
public:
    explicit Watchdog(const EndToEndRun& run) : run_(run) {}
    void check() {
        const int frames = run_.frames();
        const auto now = std::chrono::steady_clock::now();
        if (frames != seen_) {
            seen_ = frames;
            last_ = now;
        } else if (now - last_ > std::chrono::seconds(20)) {
            ADD_FAILURE() << "no frame for 20 s after frame " << frames << ": the threads stalled";
            std::_Exit(1);
        }
        std::this_thread::yield();
    }
    template <typename Done>
    void wait_for(Done done) {
        while (!done()) {
            check();
        }
    }

private:
    const EndToEndRun& run_;
    int seen_ = -1;
    std::chrono::steady_clock::time_point last_ = std::chrono::steady_clock::now();
};

class NativePresentationEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        reset_native_session_state();
        g_run = &run_;
        app::install_native_presentation();
        NativePresentationServices services = native_presentation_services();
        services.now = test_now;
        g_native_presents = 0;
        g_program_present = services.present;
        services.present = count_native_present;
        native_install_presentation_services(services);
    }
    void TearDown() override {
        reset_native_session_state();
        osemu::install_native_presentation_hooks({});
        g_run = nullptr;
    }

    // Boots the game, which prepares the scene with the PC settings' rate mode and starts its
    // threads; `drive` runs beside the runtime on the test's clock, then the runtime quits.
    template <typename Drive>
    void run_game(std::int32_t rate_mode, Drive drive) {
        game_.set_entry([this, rate_mode](std::uint8_t* rdram, guest_context* ctx) {
            // The game's data and BSS start cleared, as its boot leaves them.
            for (std::uint32_t address = kGameDataStart; address < kGameDataEnd; address += 4) {
                GuestMemory{rdram}.set_u32(address, 0);
            }
            scene_.prepare(rdram, *ctx, s0::os_call_entries());
            install_common_ui_stand_in();
            apply_frame_rate_setting(rate_mode, 144);
            install_frame_build_stand_in([](std::uint32_t task) {
                std::lock_guard lock(g_run->mutex);
                g_run->published.push_back(task);
                ++g_run->built;
            });
            test_support::add_guest_function(s0::fn::velm_scheduler_on_retrace, retire_published);
            test_support::add_guest_function(kMainEntry, main_thread);
            test_support::add_guest_function(kSchedulerEntry, scheduler_thread);
            test_support::add_guest_function(
                kIdleEntry, [](std::uint8_t* ram, guest_context*) { osemu::park_current_thread(ram); });
            const GuestMemory m{rdram};
            const s0::velm_scheduler scheduler{m, s0::kScheduler};
            scheduler.retrace_message_type = s0::kRetraceType;
            osemu::create_message_queue(rdram, scheduler.command_queue(), scheduler.command_buffer(), 8);
            m.set_u32(s0::kSchedulerCommandQueueWord, scheduler.command_queue());
            m.set_u32(s0::kScreenWidth, 4);
            m.set_u32(s0::kScreenHeight, 2);
            for (std::uint32_t bank = 0; bank < 2; ++bank) {
                const s0::velm_frame_bank record{m, s0::frame_bank(bank)};
                record.framebuffer = kBankFramebuffers[bank];
                record.done_message_type = s0::kTaskDoneType;
            }
            osemu::vi_set_mode(rdram, kViMode);
            osemu::create_message_queue(rdram, s0::kGameLoopQueue, s0::kGameLoopQueueBuffer,
                                        s0::kGameLoopQueueCapacity);
            osemu::create_message_queue(rdram, osemu::kSchedulerInterruptQueue, kSchedulerQueueBuffer, 8);
            osemu::vi_set_event(osemu::kSchedulerInterruptQueue, s0::kRetraceMessage, 1);
            osemu::create_guest_thread(rdram, kMainThread, 3, kMainEntry, 0, 0x80280000, 10);
            osemu::start_guest_thread(rdram, kMainThread);
            started_ = true;
        });
        std::thread driver([&] {
            Watchdog watchdog(run_);
            watchdog.wait_for([&] { return started_.load(); });
            drive(watchdog);
            runtime::request_exit();
        });
        game_.run();
        driver.join();
    }

    TestGame game_;
    NativeScene scene_;
    EndToEndRun run_;
    std::atomic<bool> started_{false};
};

// Program start fills the common UI gate: a menu screen's scene is taken by its UI row, with no
// stand-in in the slot.
class ProgramStartGates : public ::testing::Test {
protected:
    void SetUp() override {
        reset_native_session_state();
        app::install_hooks();
        guest_context_clear(&ctx_);
        scene_.prepare(ram_.rdram(), ctx_);
    }
    void TearDown() override {
        app::uninstall_hooks();
        reset_native_session_state();
    }
    void run_scene(std::uint32_t update, std::uint32_t draw) const {
        for (std::uint32_t slot = 0; slot < 2; ++slot) {
            ram_.mem().set_u32(s0::kProcessSlots + 20 * slot, 2);
            ram_.mem().set_u32(s0::kProcessSlots + 20 * slot + 12, slot);
            ram_.mem().set_u32(s0::kProcessSlots + 20 * slot + 16, slot == 0 ? update : draw);
        }
    }

    test_support::GuestRam ram_;
    guest_context ctx_{};
    NativeScene scene_;
};

TEST_F(ProgramStartGates, AMenuScreenSelectsTheCommonUiRow) {
    EXPECT_EQ(native_select_program(ram_.rdram()), nullptr) << "no screen runs yet";
    run_scene(0x801C0BBC, 0x801C0C88);  // the title screen
    const NativeProgram* row = native_select_program(ram_.rdram());
    ASSERT_NE(row, nullptr);
    EXPECT_STREQ(row->name, "reviewed-common-ui-30");
    ram_.mem().set_u32(s0::kRetracesPerStep, 3);
    row = native_select_program(ram_.rdram());
    ASSERT_NE(row, nullptr);
    EXPECT_STREQ(row->name, "reviewed-common-ui-20");
}

TEST_F(NativePresentationEndToEnd, At144HzEveryGameTickOf30HzPresentsFourOrFiveFrames) {
    std::vector<std::int64_t> released;
    std::int64_t origin = 0;
    int original_frames = 0;
    int shown = 0;
    run_game(2, [&](Watchdog& watchdog) {
        // The running session's frame clock gives the producer its first deadline.
        NativeScheduler& scheduler = native_scheduler();
        watchdog.wait_for([&] { return scheduler.producer_deadline().has_value(); });
        original_frames = run_.original_frames.load();
        // From here the Gfx Thread drops the VI's screen updates: what it shows is native.
        const int shown_before = bank_frames_shown(game_.renderer());
        origin = g_now;
        for (;;) {
            const std::optional<std::int64_t> deadline = scheduler.producer_deadline();
            if (!deadline || (!released.empty() && *deadline == released.back())) {
                watchdog.check();
                continue;
            }
            // The frame on the second's last instant belongs to the next tick.
            if (*deadline >= origin + kSecond) {
                break;
            }
            released.push_back(*deadline);
            g_now = std::max(g_now.load(), *deadline);
            scheduler.notify_producer();
        }
        const int frames = static_cast<int>(released.size());
        watchdog.wait_for([&] { return bank_frames_shown(game_.renderer()) - shown_before == frames; });
        shown = bank_frames_shown(game_.renderer()) - shown_before;
    });
    // The game's first frames, built on the retraces before its start gate began the session.
    EXPECT_GT(original_frames, 0);
    EXPECT_EQ(run_.built.load(), 143);
    EXPECT_EQ(g_native_presents.load(), 143);
    EXPECT_EQ(shown, 143);
    std::map<std::int64_t, int> per_tick;
    for (const std::int64_t t : released) {
        ++per_tick[(t - origin) * 30 / kSecond];
    }
    EXPECT_EQ(per_tick.size(), 30u);
    for (const auto& [tick, frames] : per_tick) {
        EXPECT_TRUE(frames == 4 || frames == 5) << "tick " << tick << ": " << frames << " frames";
    }
}

TEST_F(NativePresentationEndToEnd, WithTheSettingOriginalTheGameKeepsToTheConsoleRate) {
    constexpr int kFrames = 20;
    int frames = 0;
    int retraces = 0;
    run_game(0, [&](Watchdog& watchdog) {
        watchdog.wait_for([&] { return run_.original_frames.load() >= kFrames; });
        frames = run_.original_frames.load();
        retraces = run_.retraces.load();
    });
    // The loop's first retrace draws at once; from then on a frame follows each game step, which
    // comes every second retrace.
    EXPECT_LE(frames, 1 + retraces / 2) << retraces << " retraces";
    EXPECT_EQ(native_session().state, kIdle);
    EXPECT_EQ(run_.built.load(), 0);
    EXPECT_EQ(g_native_presents.load(), 0);
    EXPECT_FALSE(native_presentation_pending());
    EXPECT_GT(bank_frames_shown(game_.renderer()), 0) << "the VI shows the game's frames";
}

}  // namespace
