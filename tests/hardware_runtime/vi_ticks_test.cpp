// The VI Thread's retraces, driven one tick at a time with the Gfx Thread's handling run in between:
// retrace and audio messages, the framebuffer swap shown one retrace late, blanking, the default
// screen before the game runs, and the single screen update in flight.
#include "hardware_runtime/events.h"
#include "osemu/message_queue.h"
#include "osemu/native_presentation.h"
#include "osemu/runtime_services.h"
#include "test_support/guest_ram.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

namespace {

constexpr std::uint32_t kRetraceQueue = 0x80100000;
constexpr std::uint32_t kRetraceSlots = 0x80100020;
constexpr std::uint32_t kAudioQueue = 0x80100100;
constexpr std::uint32_t kAudioSlots = 0x80100120;
constexpr std::uint32_t kReboundQueue = 0x80100300;
constexpr std::uint32_t kReboundSlots = 0x80100320;
constexpr std::uint32_t kDestination = 0x80100200;
constexpr std::uint32_t kTicksMode = 0x80110000;
constexpr std::uint32_t kRetraceMessage = 0x7E7A;
constexpr std::uint32_t kAudioMessage = 0xA0D1;
constexpr std::uint32_t kEventAi = 6;
constexpr std::int32_t kSlots = 32;

std::atomic<bool> g_game_running{true};
std::atomic<bool> g_native_pending{false};
std::atomic<std::uint64_t> g_wake_generation{0};
std::atomic<int> g_vi_callbacks{0};

// What the screen showed at each present: the registers the Gfx Thread handed over.
class RecordingContext : public osemu::renderer::RendererContext {
public:
    bool is_valid() override { return true; }
    osemu::renderer::SetupResult get_setup_result() override { return osemu::renderer::SetupResult::Success; }
    osemu::renderer::GraphicsApi get_graphics_api() override { return osemu::renderer::GraphicsApi::Vulkan; }
    bool apply_config(const osemu::renderer::GraphicsConfig&, const osemu::renderer::GraphicsConfig&) override {
        return true;
    }
    void process_task(const osemu::OSTask&) override {}
    void dummy_workload(std::uint32_t framebuffer) override { dummy_framebuffers.push_back(framebuffer); }
    void present_vi_screen(bool) override {
        const std::uint32_t* regs = osemu::get_presented_vi_registers();
        presented.emplace_back();
        std::copy(regs, regs + formats::vi::kRegisterCount, presented.back().begin());
    }
    void on_game_reset() override {}
    void shut_down() override {}
    std::uint32_t display_refresh_rate() override { return 60; }
    float resolution_scale() override { return 1.0f; }

    std::vector<formats::vi::Registers> presented;
    std::vector<std::uint32_t> dummy_framebuffers;
};

class ViTicks : public ::testing::Test {
protected:
    void SetUp() override {
        g_game_running = true;
        g_native_pending = false;
        g_wake_generation = 0;
        g_vi_callbacks = 0;
        osemu::RuntimeServices services;
        services.is_game_started = [] { return g_game_running.load(); };
        osemu::install_runtime_services(services);
        osemu::NativePresentationHooks hooks;
        hooks.pending = [] { return g_native_pending.load(); };
        hooks.wake_generation = [] { return g_wake_generation.load(); };
        osemu::install_native_presentation_hooks(std::move(hooks));
        osemu::EventCallbacks callbacks;
        callbacks.vi = [] { ++g_vi_callbacks; };
        osemu::install_events_callbacks(callbacks);

        osemu::create_message_queue(ram_.rdram(), kRetraceQueue, kRetraceSlots, kSlots);
        osemu::create_message_queue(ram_.rdram(), kAudioQueue, kAudioSlots, kSlots);
        osemu::create_message_queue(ram_.rdram(), kReboundQueue, kReboundSlots, kSlots);
        // A mode record with a distinct word everywhere, so each register shows where it came from.
        const auto mem = ram_.mem();
        for (std::uint32_t word = 0; word < 20; ++word) {
            mem.set_u32(kTicksMode + 4 * word, 0x5000 + word);
        }
    }

    // The VI state, the screen shown and the messages posted go with the fixture, and so do the
    // callbacks that read its flags.
    void TearDown() override {
        osemu::reset_graphics_state();
        osemu::discard_posted_messages();
        osemu::install_events_callbacks({});
        osemu::install_native_presentation_hooks({});
        osemu::install_runtime_services({});
    }

    // One retrace, then everything the Gfx Thread has been handed.
    void tick_and_draw() {
        osemu::run_vi_tick();
        draw();
    }
    void draw() {
        osemu::GraphicsAction action;
        while (osemu::take_graphics_action(action, std::chrono::milliseconds(0))) {
            osemu::handle_graphics_action(context_, action, applied_);
        }
    }
    std::vector<std::uint32_t> messages(std::uint32_t queue) {
        osemu::deliver_posted_messages(ram_.rdram());
        std::vector<std::uint32_t> received;
        while (osemu::receive_message(ram_.rdram(), queue, kDestination, 0) == 0) {
            received.push_back(ram_.mem().u32(kDestination));
        }
        return received;
    }
    std::vector<std::uint32_t> presented_origins() const {
        std::vector<std::uint32_t> origins;
        for (const auto& regs : context_.presented) {
            origins.push_back(regs[formats::vi::kOrigin]);
        }
        return origins;
    }

    test_support::GuestRam ram_;
    RecordingContext context_;
    osemu::renderer::GraphicsConfig applied_{};
};

TEST_F(ViTicks, RetraceCountGivesOneMessageEveryThatManyTicksAndAudioEveryTick) {
    struct Case {
        std::uint32_t retrace_count;
        int ticks;
        std::size_t retrace_messages;
    };
    // The countdown starts at 1: the first tick posts, then every count-th tick after it.
    for (const Case& c : {Case{1, 6, 6}, Case{2, 6, 3}, Case{3, 7, 3}, Case{4, 6, 2}, Case{0, 6, 1}}) {
        {
            std::lock_guard lock(osemu::get_events_context().events_mutex);
            osemu::reset_vi_state_locked();
        }
        osemu::set_event_message(kEventAi, kAudioQueue, kAudioMessage);
        osemu::vi_set_event(kRetraceQueue, kRetraceMessage, c.retrace_count);
        for (int i = 0; i < c.ticks; ++i) {
            tick_and_draw();
        }
        EXPECT_EQ(messages(kRetraceQueue), std::vector<std::uint32_t>(c.retrace_messages, kRetraceMessage))
            << "count " << c.retrace_count;
        EXPECT_EQ(messages(kAudioQueue), std::vector<std::uint32_t>(c.ticks, kAudioMessage))
            << "count " << c.retrace_count;
    }
    EXPECT_EQ(osemu::vi_state().retrace_countdown, 0);  // a count of 0 leaves it resting, not running down
}

// The boot binds retraces to a queue in a stack frame and returns; the retrace posted meanwhile must
// not be delivered there once the scheduler has bound the event to its own queue.
TEST_F(ViTicks, MessagesStillUndeliveredWhenAnEventIsReboundNeverReachTheOldQueue) {
    osemu::set_event_message(kEventAi, kAudioQueue, kAudioMessage);
    osemu::vi_set_event(kRetraceQueue, kRetraceMessage, 1);
    tick_and_draw();  // posts one retrace and one audio message, delivered to nobody yet
    osemu::vi_set_event(kReboundQueue, kRetraceMessage + 1, 1);
    osemu::set_event_message(kEventAi, kReboundQueue, kAudioMessage + 1);
    tick_and_draw();
    EXPECT_TRUE(messages(kRetraceQueue).empty());
    EXPECT_TRUE(messages(kAudioQueue).empty());
    EXPECT_EQ(messages(kReboundQueue), (std::vector<std::uint32_t>{kRetraceMessage + 1, kAudioMessage + 1}));
}

TEST_F(ViTicks, NoRetraceOrAudioMessageWhileTheGameIsNotRunning) {
    g_game_running = false;
    osemu::set_event_message(kEventAi, kAudioQueue, kAudioMessage);
    osemu::vi_set_event(kRetraceQueue, kRetraceMessage, 1);
    tick_and_draw();
    tick_and_draw();
    EXPECT_TRUE(messages(kRetraceQueue).empty());
    EXPECT_TRUE(messages(kAudioQueue).empty());
    EXPECT_EQ(g_vi_callbacks.load(), 2);
}

TEST_F(ViTicks, ASwappedFramebufferIsShownByTheNextTicksScreenUpdate) {
    osemu::vi_set_mode(ram_.rdram(), kTicksMode);
    osemu::vi_swap_buffer(0x80200000);
    tick_and_draw();  // shows the snapshot taken before the swap: none yet
    tick_and_draw();  // the swapped framebuffer
    osemu::vi_swap_buffer(0xA0300000);
    tick_and_draw();  // still the first one
    tick_and_draw();
    tick_and_draw();  // unchanged without a new swap
    // Physical framebuffer address plus the first field group's origin offset (word 10).
    EXPECT_EQ(presented_origins(), (std::vector<std::uint32_t>{0, 0x20500A, 0x20500A, 0x30500A, 0x30500A}));
    EXPECT_EQ(osemu::vi_current_framebuffer(), 0xA0300000u);
}

TEST_F(ViTicks, BlankingZeroesOnlyTheHorizontalStartAndLastsUntilCleared) {
    osemu::vi_set_mode(ram_.rdram(), kTicksMode);
    osemu::vi_swap_buffer(0x80200000);
    tick_and_draw();
    tick_and_draw();
    osemu::vi_blank(1);
    tick_and_draw();
    tick_and_draw();
    tick_and_draw();  // the flag is carried into every following entry
    osemu::vi_blank(0);
    tick_and_draw();
    tick_and_draw();
    ASSERT_EQ(context_.presented.size(), 7u);
    const formats::vi::Registers shown = context_.presented[1];
    EXPECT_EQ(shown[formats::vi::kHStart], 0x5007u);
    for (std::size_t i : {3u, 4u, 5u}) {
        formats::vi::Registers expected = shown;
        expected[formats::vi::kHStart] = 0;
        EXPECT_EQ(context_.presented[i], expected) << "present " << i;
    }
    EXPECT_EQ(context_.presented[2], shown);  // blanked on the tick after the call
    EXPECT_EQ(context_.presented[6], shown);
}

TEST_F(ViTicks, BeforeTheGameRunsTheDefaultScreensAlternate) {
    g_game_running = false;
    for (int i = 0; i < 4; ++i) {
        tick_and_draw();
    }
    EXPECT_EQ(context_.dummy_framebuffers,
              (std::vector<std::uint32_t>{0x80700000, 0x80725800, 0x80700000, 0x80725800}));
    // The default mode's field origin is 640 bytes in; each default screen is shown one tick late.
    EXPECT_EQ(presented_origins(), (std::vector<std::uint32_t>{0, 0x700280, 0x725A80, 0x700280}));
}

TEST_F(ViTicks, AnUpdateIsNotPostedWhileTheLastOneIsInFlight) {
    osemu::vi_set_mode(ram_.rdram(), kTicksMode);
    osemu::vi_swap_buffer(0x80200000);
    osemu::run_vi_tick();
    osemu::run_vi_tick();  // the first update still waits for the Gfx Thread
    osemu::run_vi_tick();
    draw();
    EXPECT_EQ(context_.presented.size(), 1u);
    tick_and_draw();  // handled, so the next tick posts again, with the latest snapshot
    EXPECT_EQ(presented_origins(), (std::vector<std::uint32_t>{0, 0x20500A}));
}

TEST_F(ViTicks, AnUpdateFromAnOlderNativeGenerationIsDroppedAndTheNextTickPostsAgain) {
    osemu::vi_set_mode(ram_.rdram(), kTicksMode);
    osemu::vi_swap_buffer(0x80200000);
    osemu::run_vi_tick();
    g_wake_generation = 1;  // native presentation woke between the post and its handling
    draw();
    EXPECT_TRUE(context_.presented.empty());
    tick_and_draw();
    EXPECT_EQ(presented_origins(), (std::vector<std::uint32_t>{0x20500A}));

    g_native_pending = true;  // native presentation holds the screen: no VI updates at all
    tick_and_draw();
    g_native_pending = false;
    tick_and_draw();
    EXPECT_EQ(presented_origins(), (std::vector<std::uint32_t>{0x20500A, 0x20500A}));
}

TEST_F(ViTicks, DuringAResetATickOnlyKeepsTime) {
    osemu::set_event_message(kEventAi, kAudioQueue, kAudioMessage);
    osemu::vi_set_event(kRetraceQueue, kRetraceMessage, 1);
    osemu::vi_swap_buffer(0x80200000);
    {
        std::lock_guard lock(osemu::get_events_context().vi_thread_mutex);
        osemu::get_events_context().reset_in_progress = true;
    }
    tick_and_draw();
    tick_and_draw();
    EXPECT_TRUE(context_.presented.empty());
    EXPECT_TRUE(messages(kRetraceQueue).empty());
    EXPECT_TRUE(messages(kAudioQueue).empty());
    EXPECT_EQ(g_vi_callbacks.load(), 0);
    EXPECT_EQ(osemu::vi_current_framebuffer(), 0x80700000u);  // the entries were not flipped
    osemu::end_reset_barrier();
    tick_and_draw();
    EXPECT_EQ(messages(kRetraceQueue).size(), 1u);
    EXPECT_EQ(g_vi_callbacks.load(), 1);
}

}  // namespace
