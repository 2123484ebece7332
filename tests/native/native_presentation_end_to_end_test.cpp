// The native presentation with the whole runtime: the test game boots, prepares a scene with a
// native program row at 144 frames per second over its 30 Hz step and runs the game's own loop on a
// guest thread, while the runtime's threads run as the program wires them at start. The VI Thread's
// retraces reach the game loop through the game's scheduler (a stand-in here, which retires each
// task at once); the game's start gate begins the session after its first frames; the producer
// thread then wakes the game loop at the frame clock's deadlines and the Gfx Thread presents each
// native bank and hands the host completion back. The test's clock moves only to the deadline the
// producer waits for, so what is counted follows the frame clock, never the machine's speed; a
// watchdog fails a run that stalls.
#include "../native_preview/synthetic_world.h"
#include "frame_build_stand_in.h"
#include "native_session_fixture.h"

#include "native/model_simulation.h"
#include "native/native_scheduler.h"
#include "native/present_registry.h"
#include "native/preview/preview_boundary.h"
#include "native/preview/preview_program.h"
#include "native/simulation_scope.h"

#include "app/native_presentation.h"
#include "app/program_entry.h"
#include "game/section00/game_loop.h"
#include "game/section00/os_call_entries.h"
#include "game/section00/process_slots.h"
#include "game/section00/scheduler.h"
#include "game/section03/contact_detection.h"
#include "game/section03/object_pool.h"
#include "game/section03/player_records.h"
#include "hardware_runtime/events.h"
#include "osemu/message_queue.h"
#include "osemu/native_presentation.h"
#include "osemu/os_records.h"
#include "osemu/threads.h"
#include "runtime/guest_call.h"
#include "runtime/guest_frame.h"
#include "runtime/native_hooks/scheduler.h"
#include "runtime/runtime.h"
#include "test_support/presented_paths.h"
#include "test_support/test_game.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <cstdlib>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace {

using namespace native_session_test;
namespace s3 = game::section03;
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
    // Whether the last retrace the game's scheduler handed on is one that steps the game, and the
    // game ticks the world ran.
    std::atomic<bool> steps_at_retrace{false};
    std::atomic<bool> loop_started{false};
    std::atomic<int> ticks{0};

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

// A present the test holds, to end at the next retrace the game's scheduler hands on: the game
// loop's pass that reserved the session has polled by then (a guest thread runs only while the
// others wait), and the next pass finds no present in progress.
std::atomic<bool> g_present_ends_at_retrace{false};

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
        // A held present of the game's own frame ends here, before the game loop takes the retrace.
        if (g_present_ends_at_retrace.exchange(false)) {
            native_end_vi_present();
        }
        // The loop's start clears the count: retraces before it step nothing.
        g_run->steps_at_retrace =
            g_run->loop_started.load() && m.u32(s0::kRetracesSinceStep) + 1 >= m.u32(s0::kRetracesPerStep);
        ++g_run->retraces;
        m.set_u32(s0::kRetracesTotal, m.u32(s0::kRetracesTotal) + 1);
        m.set_u32(s0::kRetracesSinceStep, m.u32(s0::kRetracesSinceStep) + 1);
        osemu::send_message(rdram, s0::kGameLoopQueue, s0::kScheduler, osemu::kOsMesgBlock);
    }
}

// Whether the game runs the world scene (below) rather than the menu's.
bool g_world_scene = false;
void run_world_processes(std::uint8_t* rdram);

// The game's main thread: it starts the idle thread, which delivers what the host threads post
// while every other thread waits, and the scheduler's, then runs the game loop.
void main_thread(std::uint8_t* rdram, guest_context* ctx) {
    GuestCall{rdram, ctx}.call(velm_process_init_all);
    if (g_world_scene) {
        run_world_processes(rdram);
    }
    osemu::create_guest_thread(rdram, kIdleThread, 1, kIdleEntry, 0, 0x80260000, 1);
    osemu::create_guest_thread(rdram, kSchedulerThread, 5, kSchedulerEntry, 0, 0x80270000, 20);
    osemu::start_guest_thread(rdram, kIdleThread);
    osemu::start_guest_thread(rdram, kSchedulerThread);
    g_run->loop_started = true;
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

// The world scene: the world module's processes, the player as the preview's running test wants
// it, and a world object of kind 2 moving along x; the world's updates are the synthetic world's.
constexpr std::uint32_t kWorldUpdate = 0x801BB730;
constexpr std::uint32_t kWorldDraw = 0x801BB848;
constexpr std::uint32_t kPlayerParams = 0x80380000;
constexpr std::uint32_t kPlayerWork = 0x80381000;
constexpr std::uint32_t kPlayerCharacter = 0x80382000;
constexpr std::uint32_t kPartyPair = 0x80383000;
const std::uint32_t kMovingObject = s3::object_record_address(s3::kFirstWorldObjectSlot + 17);
constexpr std::uint32_t kMovingWork = 0x80300000 + 0x100 * 17;
constexpr std::uint32_t kMovingModel = 0x80340000 + 0x100 * 17;
constexpr float kWorldStartX = 3000.3f;
constexpr float kWorldVelocityX = 0.7f;

// A game tick the world ran or a native frame the game built, in the game thread's order: the
// preview's time (the clock's at a tick before the preview began) and the moving object's x.
struct WorldEvent {
    bool tick;
    std::int64_t time;
    float x;
};
std::mutex g_world_log_mutex;
std::vector<WorldEvent> g_world_log;

void log_world_event(std::uint8_t* rdram, bool tick) {
    const std::int64_t time = velm::native_preview::native_gameplay_preview_last_time().value_or(g_now.load());
    std::lock_guard lock(g_world_log_mutex);
    g_world_log.push_back({tick, time, GuestMemory{rdram}.f32(kMovingObject + 0x9C)});
}

std::vector<WorldEvent> take_world_log() {
    std::lock_guard lock(g_world_log_mutex);
    return std::exchange(g_world_log, {});
}

std::size_t world_log_size() {
    std::lock_guard lock(g_world_log_mutex);
    return g_world_log.size();
}

using WorldEvents = std::vector<WorldEvent>::const_iterator;

// The game tick a session began after: the last before the first native frame from `from` on (the
// log's end without one).
WorldEvents session_start_tick(const std::vector<WorldEvent>& log, WorldEvents from) {
    const auto first_frame = std::find_if(from, log.end(), [](const WorldEvent& e) { return !e.tick; });
    for (auto e = first_frame; e != from;) {
        if ((--e)->tick) {
            return e;
        }
    }
    return log.end();
}

// Judges the ticks and frames from the game tick `start` on: at each tick the game's own sum, two
// retraces after the last; between ticks, on the shared check, the game's step at the share of a
// tick the clock has reached since. Returns the frames each tick got.
std::vector<int> judge_world_frames(WorldEvents start, WorldEvents end) {
    const WorldEvent* tick = &*start;
    float game_x = tick->x;
    std::vector<std::vector<std::uint32_t>> game{{std::bit_cast<std::uint32_t>(game_x)}};
    test_support::PresentedPaths paths{{{kMovingObject + 0x9C}}};
    paths.fixed_step(kMovingObject + 0x9C, kWorldVelocityX);
    int frames = 0;
    std::vector<int> frames_per_tick;
    for (auto e = start + 1; e != end; ++e) {
        if (e->tick) {
            game_x = game_x + kWorldVelocityX;
            game.push_back({std::bit_cast<std::uint32_t>(game_x)});
            EXPECT_EQ(std::bit_cast<std::uint32_t>(e->x), std::bit_cast<std::uint32_t>(game_x))
                << "game tick at " << e->time;
            // Two retraces on: a thirtieth of a second in the clock's whole nanoseconds.
            const std::int64_t apart = e->time - tick->time;
            EXPECT_TRUE(apart == kSecond / 30 || apart == kSecond / 30 + 1) << "game tick at " << e->time;
            frames_per_tick.push_back(frames);
            frames = 0;
            tick = &*e;
            continue;
        }
        ++frames;
        const std::uint64_t since =
            std::min<std::uint64_t>(60 * static_cast<std::uint64_t>(e->time - tick->time), 2'000'000'000ull);
        paths.frame(game.size() - 1, {std::bit_cast<std::uint32_t>(e->x)}, static_cast<double>(since) / 2e9);
    }
    test_support::PresentedFaults faults;
    const test_support::PathCounts counts = paths.judge(game, faults);
    test_support::expect_no_faults(faults);
    EXPECT_EQ(counts.moving, counts.intervals);
    return frames_per_tick;
}

preview_test::SyntheticWorld g_world;

// The world module's two processes, running, as the game's process set-up leaves them.
void run_world_processes(std::uint8_t* rdram) {
    const GuestMemory m{rdram};
    for (std::uint32_t slot = 0; slot < 2; ++slot) {
        m.set_u32(s0::kProcessSlots + 20 * slot, 2);
        m.set_u32(s0::kProcessSlots + 20 * slot + 12, slot);
        m.set_u32(s0::kProcessSlots + 20 * slot + 16, slot == 0 ? kWorldUpdate : kWorldDraw);
    }
}

void plant_world(std::uint8_t* rdram) {
    namespace player = s3::velm_player_globals;
    const GuestMemory m{rdram};
    m.set_u32(player::kObject, s3::object_record_address(1));
    m.set_u32(player::kFloatObject, s3::object_record_address(2));
    m.set_u32(player::kParamsPointer, kPlayerParams);
    m.set_u32(player::kWork, kPlayerWork);
    m.set_u32(player::kCharacter, kPlayerCharacter);
    m.set_u32(player::kPartyPair, kPartyPair);
    m.set_s32(s3::object_record_address(1) + 0x94, 1);
    m.set_u32(s3::object_record_address(1) + 0x98, kPlayerWork);
    m.set_s32(s3::object_record_address(2) + 0x94, 1);
    m.set_s32(kMovingObject + 0x94, 1);
    m.set_u32(kMovingObject + 0x98, kMovingWork);
    m.set_u32(kMovingObject + 0x74, kMovingModel);
    m.set_f32(kMovingObject + 0x9C, kWorldStartX);
    m.set_s16(kMovingWork + 0x20, 2);
    m.set_f32(kMovingWork + 0x10, kWorldVelocityX);
    m.set_u32(s3::object_kind_address(2) + 4, preview_test::SyntheticWorld::kCommonRoutine);
    velm::native_model::native_model_simulation().records[kMovingModel].registration_serial = 117;
    const auto world = [](void (preview_test::SyntheticWorld::*update)(std::uint8_t*, guest_context*) const) {
        return [update](std::uint8_t* ram, guest_context* c) { (g_world.*update)(ram, c); };
    };
    test_support::add_guest_function(kWorldUpdate, [](std::uint8_t* ram, guest_context* c) {
        g_world.world_main_update(ram, c);
        log_world_event(ram, true);
        ++g_run->ticks;
    });
    test_support::add_guest_function(kWorldDraw, [](std::uint8_t*, guest_context*) {});
    test_support::add_guest_function(s3::fn::velm_objects_update, world(&preview_test::SyntheticWorld::objects_update));
    // The preview finds a tick's contacts in its first slice, as the world's tick does first.
    test_support::add_guest_function(s3::fn::velm_contacts_clear, [](std::uint8_t* ram, guest_context*) {
        preview_test::SyntheticWorld::contacts_clear(ram);
    });
    test_support::add_guest_function(s3::fn::velm_contacts_detect, [](std::uint8_t* ram, guest_context*) {
        preview_test::SyntheticWorld::contacts_detect(ram);
    });
    test_support::add_guest_function(s3::fn::velm_player_update, world(&preview_test::SyntheticWorld::player_update));
    test_support::add_guest_function(s3::fn::velm_projectiles_update,
                                     world(&preview_test::SyntheticWorld::projectiles_update));
    test_support::add_guest_function(s3::fn::velm_s3_801DBD58, world(&preview_test::SyntheticWorld::camera_update));
    test_support::add_guest_function(s3::fn::velm_view_point_set, [](std::uint8_t*, guest_context*) {});
    test_support::add_guest_function(s0::fn::velm_camera_orbit_position, [](std::uint8_t*, guest_context*) {});
    test_support::add_guest_function(preview_test::SyntheticWorld::kCommonRoutine,
                                     preview_test::SyntheticWorld::common_routine);
}

// The VI Thread's retraces on the test clock: each waits until the test releases it.
std::atomic<std::int64_t> g_retraces_due{0};
std::atomic<std::int64_t> g_retraces_run{0};
void wait_for_retrace() {
    while (g_retraces_run.load() >= g_retraces_due.load() && !runtime::exit_requested()) {
        std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
    ++g_retraces_run;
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

// Waits for `done` five seconds at most: what the game's threads may also leave undone (a tick the
// session holds back, a wake that claims no bank). A run meets such a wait about once; a second
// was too short for what does come on a loaded machine under ThreadSanitizer, which then moved
// the clock on before a frame was built and counted it to the next tick.
template <typename Done>
void wait_briefly(Watchdog& watchdog, Done done) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done() && std::chrono::steady_clock::now() < until) {
        watchdog.check();
    }
}

// A session begun while the Gfx Thread still shows a frame of the game's own: the present stays in
// progress until the session reserved at a game tick's gate and ends at the next retrace, so that
// the session reaches its entry boundary only in that retrace's pass, which the clock waits for.
class StartBehindAPresent {
public:
    StartBehindAPresent() = default;
    StartBehindAPresent(const StartBehindAPresent&) = delete;
    StartBehindAPresent& operator=(const StartBehindAPresent&) = delete;
    ~StartBehindAPresent() {
        if (holding_ || g_present_ends_at_retrace.exchange(false)) {
            native_end_vi_present();
        }
    }

    // The present begins; false while a session holds the presentation.
    bool hold() {
        holding_ = native_begin_vi_present();
        entered_ = false;
        return holding_;
    }
    // After each retrace of the run. The gate begins after the first tick from the game's two
    // first frames on, which the game's scheduler has retired at the tick's retrace.
    void after_retrace(Watchdog& watchdog, const EndToEndRun& run) {
        if (holding_ && run.steps_at_retrace.load() && run.original_frames.load() >= 2) {
            wait_briefly(watchdog, [] { return native_presentation_pending(); });
            if (native_presentation_pending()) {
                holding_ = false;
                g_present_ends_at_retrace = true;
                ending_ = true;
            }
        } else if (ending_) {
            wait_briefly(watchdog, [] { return native_scheduler().producer_deadline().has_value(); });
            ending_ = false;
            entered_ = true;
        }
    }
    bool entered() const { return entered_; }

private:
    bool holding_ = false;
    bool ending_ = false;
    bool entered_ = false;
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
        g_retraces_due = g_retraces_run = 0;
        g_present_ends_at_retrace = false;
        take_world_log();
        g_program_present = services.present;
        services.present = count_native_present;
        native_install_presentation_services(services);
    }
    void TearDown() override {
        if (world_) {
            velm::native_preview::native_gameplay_preview_flush_shadows(nullptr);
            velm::native_preview::uninstall_gameplay_preview_hooks();
            uninstall_native_hooks();
            velm::native_model::native_model_simulation_reset(velm::native_model::native_model_simulation());
        }
        osemu::install_retrace_pacing(nullptr);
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
            g_world_scene = world_;
            if (world_) {
                scene_.load_world();
                plant_world(rdram);
                velm::native_time::install_simulation_hooks();
                velm::native_preview::install_gameplay_preview_hooks();
            } else {
                install_common_ui_stand_in();
            }
            apply_frame_rate_setting(rate_mode, 144);
            install_frame_build_stand_in([rdram, world = world_](std::uint32_t task) {
                if (world) {
                    log_world_event(rdram, false);
                }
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
            // The runtime's start waits for a retrace, which the test clock hands out as the VI
            // Thread asks.
            watchdog.wait_for([&] {
                if (paced_ && g_retraces_run.load() == g_retraces_due.load()) {
                    ++g_retraces_due;
                }
                return started_.load();
            });
            drive(watchdog);
            runtime::request_exit();
        });
        game_.run();
        driver.join();
    }

    // The world scene with the preview until the world ran `ticks` game ticks, on one test clock:
    // the VI Thread's retraces and the producer's deadlines come from it, and it moves to whichever
    // is next; a game tick's retrace is handed on only once the game ran the tick.
    // `after_retrace` runs once each retrace is handed on, before the clock moves.
    void run_paced_world(
        int ticks, const std::function<void(Watchdog&)>& after_retrace = [](Watchdog&) {}) {
        world_ = paced_ = true;
        osemu::install_retrace_pacing(wait_for_retrace);
        const std::int64_t origin = g_now.load();
        std::int64_t retrace = 0;
        const auto retrace_time = [&](std::int64_t r) { return origin + r * kSecond / 60; };
        run_game(2, [&](Watchdog& watchdog) {
            // The retraces count from the game loop's start, so that its ticks fall on the same ones
            // in every run.
            watchdog.wait_for([&] { return run_.loop_started.load(); });
            NativeScheduler& scheduler = native_scheduler();
            // Each retrace at its instant; one that steps the game goes on only once the game ran it.
            const auto release_retrace = [&] {
                g_now = std::max(g_now.load(), retrace_time(++retrace));
                const int ticks_run = run_.ticks.load();
                const int handed_on = run_.retraces.load();
                ++g_retraces_due;
                watchdog.wait_for([&] { return run_.retraces.load() > handed_on; });
                // Before the session runs, a stepping retrace may be held back.
                if (run_.steps_at_retrace.load()) {
                    wait_briefly(watchdog, [&] { return run_.ticks.load() > ticks_run; });
                }
                after_retrace(watchdog);
            };
            std::optional<std::int64_t> released;
            while (run_.ticks.load() < ticks) {
                // Once the session runs, the producer takes its next deadline when the last frame is
                // done: the clock waits for it, unless the session has ended.
                if (released) {
                    wait_briefly(watchdog, [&] {
                        const std::optional<std::int64_t> next = scheduler.producer_deadline();
                        return !scheduler.is_active() || (next && next != released);
                    });
                }
                const std::optional<std::int64_t> deadline = scheduler.producer_deadline();
                if (deadline && deadline != released && *deadline < retrace_time(retrace + 1)) {
                    released = deadline;
                    g_now = std::max(g_now.load(), *deadline);
                    const int built = run_.built.load();
                    const int shown = bank_frames_shown(game_.renderer());
                    scheduler.notify_producer();
                    // The frame is built at the deadline's time and shown before the clock moves on; a
                    // wake that ends the session builds none.
                    wait_briefly(watchdog, [&] { return run_.built.load() > built || !scheduler.is_active(); });
                    wait_briefly(watchdog, [&] {
                        return run_.built.load() == built || bank_frames_shown(game_.renderer()) > shown;
                    });
                } else {
                    release_retrace();
                }
            }
        });
    }

    TestGame game_;
    NativeScene scene_;
    EndToEndRun run_;
    std::atomic<bool> started_{false};
    // The world scene with the preview, and its retraces on the test clock.
    bool world_ = false;
    bool paced_ = false;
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

// The world scene on the game's own loop, with the preview over the synthetic world: the VI Thread's
// retraces and the producer's deadlines come from the one test clock, which moves to whichever is
// next; a game tick's retrace is handed on only once the game ran the tick. The game thread logs
// each tick and each native frame as it runs them, with the preview's time and a moving object's
// x: four or five frames a tick, as the clock has them; at each tick the game's own sum; between
// ticks, from the tick the session began after on, the game's step at the share of a tick the
// clock has reached since (the shared check of presented paths), so the frames move evenly in time
// and never back.
TEST_F(NativePresentationEndToEnd, At144HzEveryGameTickOf30HzPresentsFourOrFiveFramesOfTheGamesMotion) {
    constexpr int kTicks = 60;
    run_paced_world(kTicks);
    const std::vector<WorldEvent> log = take_world_log();

    // From the game tick the session began after on, in the game thread's order.
    const auto first_tick = session_start_tick(log, log.begin());
    ASSERT_NE(first_tick, log.end()) << "no game tick before the first native frame";
    const std::vector<int> frames_per_tick = judge_world_frames(first_tick, log.end());
    ASSERT_GT(frames_per_tick.size(), 20u);
    // The session began within the first of them.
    for (std::size_t t = 1; t < frames_per_tick.size(); ++t) {
        EXPECT_TRUE(frames_per_tick[t] == 4 || frames_per_tick[t] == 5)
            << "tick " << t << ": " << frames_per_tick[t] << " frames";
    }
}

// A session's first frames: the session begins after a game tick while the Gfx Thread still shows
// a frame of the game's own, so that it reaches its entry boundary, and its first frame deadline,
// only at the next retrace. The frames of that first tick lie on its step from the tick's instant
// on, as every later tick's do. The session begins after the game's second tick, x 3001.7 (the
// gate waits for the game's two first frames, drawn without the draw pass); the step is 0.7 a
// tick (two fields); the first frames come 23,611,112 and 30,555,556 ns after the tick (one
// retrace and one and two frame periods), shares 0.70833336 and 0.91666668, and show 3002.1958
// and 3002.3416 (a timeline begun at the activation showed 3001.8457 and 3001.9917, half a tick's
// step behind). Every value is the float sum worked by hand: x + (float)(0.7f x share),
// share = 60 x (frame - tick) / 2e9, from the game's value x at the tick before the frame.
TEST_F(NativePresentationEndToEnd, ASessionsFirstFramesLieOnTheStepOfTheTickItBeganAfter) {
    struct Shown {
        bool tick;
        std::uint32_t x;
    };
    const Shown expected[] = {
        {true, 0x453B9B33},   // 3001.7, the tick the session began after
        {false, 0x453BA322},  // 3002.1958
        {false, 0x453BA577},  // 3002.3416
        {true, 0x453BA666},   // 3002.4
        {false, 0x453BA7CC},  // 3002.4873
        {false, 0x453BAA22},  // 3002.6333
        {false, 0x453BAC77},  // 3002.7791
        {false, 0x453BAECC},  // 3002.9248
        {false, 0x453BB122},  // 3003.0708
        {true, 0x453BB199},   // 3003.1
    };
    StartBehindAPresent start_behind;
    ASSERT_TRUE(start_behind.hold());
    run_paced_world(5, [&](Watchdog& watchdog) { start_behind.after_retrace(watchdog, run_); });
    const std::vector<WorldEvent> log = take_world_log();
    const auto start = session_start_tick(log, log.begin());
    ASSERT_NE(start, log.end()) << "no game tick before the first native frame";
    ASSERT_GE(log.end() - start, std::ssize(expected)) << "the session's first ticks were not logged";
    // The entry boundary one retrace after the tick: the first frame one frame period later.
    const std::int64_t retrace = kSecond / 60;
    const std::int64_t first_wait = start[1].time - start->time;
    EXPECT_TRUE(first_wait == retrace + 6'944'445 || first_wait == retrace + 1 + 6'944'445) << first_wait;
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const WorldEvent& e = start[static_cast<std::ptrdiff_t>(i)];
        SCOPED_TRACE(testing::Message() << "event " << i << ", " << e.time - start->time << " ns after the tick");
        EXPECT_EQ(e.tick, expected[i].tick);
        EXPECT_EQ(std::bit_cast<std::uint32_t>(e.x), expected[i].x);
    }
}

// A session that ends and begins again (the setting Original for a while, then Manual again, as a
// new area's resources or a reset end one and the next tick's gate begins the next): the restarted
// session's first frames lie on the step of the tick it began after, as the first session's do.
TEST_F(NativePresentationEndToEnd, ARestartedSessionsFirstFramesLieOnTheStepOfTheTickItBeganAfter) {
    StartBehindAPresent start_behind;
    ASSERT_TRUE(start_behind.hold());
    int sessions = 1;
    std::size_t restart = 0;  // the log's length when the second session may begin
    int retired = 0;          // the game's own frames its scheduler had retired at the last retrace
    run_paced_world(12, [&](Watchdog& watchdog) {
        const int retired_now = run_.original_frames.load();
        if (sessions == 1 && start_behind.entered() && run_.ticks.load() >= 4) {
            apply_frame_rate_setting(0, 0);
            sessions = 0;
        } else if (sessions == 0 && !run_.steps_at_retrace.load() && retired_now > retired &&
                   !native_presentation_pending() && start_behind.hold()) {
            // Between two ticks, once the last tick's pass has built its frame (past its gate), so
            // that the next tick's gate begins the session.
            restart = world_log_size();
            apply_frame_rate_setting(2, 144);
            sessions = 2;
        } else {
            start_behind.after_retrace(watchdog, run_);
        }
        retired = retired_now;
    });
    ASSERT_EQ(sessions, 2) << "the first session did not end";
    const std::vector<WorldEvent> log = take_world_log();
    const auto start = session_start_tick(log, log.begin() + static_cast<std::ptrdiff_t>(restart));
    ASSERT_NE(start, log.end()) << "no native frame after the restart";
    ASSERT_TRUE(start_behind.entered()) << "the second session began otherwise";
    // The second session's entry boundary one retrace after the tick, as the first's.
    const std::int64_t first_wait = start[1].time - start->time;
    EXPECT_TRUE(first_wait == kSecond / 60 + 6'944'445 || first_wait == kSecond / 60 + 1 + 6'944'445) << first_wait;
    const std::vector<int> frames_per_tick = judge_world_frames(start, log.end());
    ASSERT_GE(frames_per_tick.size(), 3u);
    EXPECT_EQ(frames_per_tick[0], 2) << "the first tick's frames after the entry boundary";
}

// The same world on the host's clock, for the record rather than as a test (run it with
// --gtest_also_run_disabled_tests): the VI Thread's retraces and the producer's deadlines at their
// real instants for ten seconds of game ticks; it prints how many frames each tick got and the
// gaps between the frames' times, the 99th percentile among them.
TEST_F(NativePresentationEndToEnd, DISABLED_OnTheHostClockPrintsFramesPerTickAndTheFrameGaps) {
    constexpr int kTicks = 300;
    world_ = true;
    NativePresentationServices services = native_presentation_services();
    services.now = nullptr;
    native_install_presentation_services(services);
    run_game(2, [&](Watchdog& watchdog) { watchdog.wait_for([&] { return run_.ticks.load() >= kTicks; }); });
    const std::vector<WorldEvent> log = take_world_log();
    std::map<int, int> ticks_with;  // frames a tick got -> ticks
    std::vector<std::int64_t> gaps;
    std::optional<std::int64_t> last_frame;
    int frames = -1;  // until the first tick after the first frame
    for (const WorldEvent& e : log) {
        if (e.tick) {
            if (frames >= 0) {
                ++ticks_with[frames];
            }
            frames = last_frame ? 0 : -1;
            continue;
        }
        if (last_frame) {
            gaps.push_back(e.time - *last_frame);
        }
        last_frame = e.time;
        if (frames >= 0) {
            ++frames;
        }
    }
    ASSERT_FALSE(gaps.empty()) << "no native frames";
    std::ranges::sort(gaps);
    const auto percentile = [&](double p) {
        return gaps[std::min(gaps.size() - 1, static_cast<std::size_t>(p * static_cast<double>(gaps.size())))];
    };
    for (const auto& [count, ticks] : ticks_with) {
        std::printf("%d frames: %d ticks\n", count, ticks);
    }
    std::printf("%zu frame gaps: median %.3f ms, p99 %.3f ms, largest %.3f ms\n", gaps.size(),
                static_cast<double>(percentile(0.5)) / 1e6, static_cast<double>(percentile(0.99)) / 1e6,
                static_cast<double>(gaps.back()) / 1e6);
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
