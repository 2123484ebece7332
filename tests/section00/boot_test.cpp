// The whole boot through the runtime: a synthetic cartridge whose boot segment and overlay ranges
// match the section table, section 0's own functions, and stand-ins for the systems of other
// subsystems at the addresses the kernel calls. The game boots, its threads and queues come up,
// the scheduler's retraces drive the game loop, and the first mode loads its overlays and starts.
#include "game/section00/boot.h"
#include "game/pending_functions.h"
#include "game/section.h"
#include "game/section00/addresses.h"
#include "game/section00/audio_manager.h"
#include "game/section00/functions.h"
#include "game/section00/game_modes.h"
#include "game/section00/process_slots.h"
#include "game/section00/random_angles.h"
#include "game/section00/sound_interface.h"
#include "game/section_definitions.h"
#include "osemu/message_queue.h"
#include "osemu/threads.h"
#include "runtime/guest_call.h"
#include "runtime/overlays.h"
#include "runtime/runtime.h"
#include "test_support/mode_overlays.h"
#include "test_support/test_game.h"

#include <gtest/gtest.h>

#include <atomic>
#include <bit>
#include <map>

namespace {

using namespace game::section00;
using test_support::TestGame;

constexpr std::uint32_t kFirstModeEntry = 0x801C0184;  // mode 34, in section 2

struct ThreadSeen {
    std::int32_t id;
    std::int32_t priority;
    std::uint32_t stack;
};

struct QueueSeen {
    std::int32_t capacity;
    std::uint32_t buffer;
};

struct BootSeen {
    std::map<std::uint32_t, ThreadSeen> threads;
    std::map<std::uint32_t, QueueSeen> queues;
    std::uint32_t command_queue_word = 0;
    std::uint32_t mode = 0;
    std::uint32_t slot0_entry = 0;
    std::uint32_t retraces_per_step = 0;
    std::uint32_t seed = 0;
    std::uint32_t cartridge_handle = 0;
    bool sections_loaded = false;
    std::vector<std::uint32_t> nonzero_cleared_words;
};

// Each test starts with nothing seen (BootTest's constructor).
std::atomic<bool> g_mode_entry_ran{false};
BootSeen g_seen;
// Cleared by a test that ends the run itself.
bool g_exit_at_first_mode = true;

// The audio thread as the runtime's threads run it: the command lists the synthesizer frame
// wrote and the tasks handed to the task routine.
struct AudioSeen {
    std::vector<std::vector<std::uint32_t>> lists_written;
    std::vector<std::vector<std::uint32_t>> tasks;
    std::vector<std::uint32_t> buffers;
};
AudioSeen g_audio;
constexpr std::uint32_t kAudioFramesToSee = 4;
// A test routine in the table of the audio thread, where no function of section 0 lies.
constexpr std::uint32_t kTaskRoutine = 0x8007E000;

// The synthesizer as the test's cartridge lays it out in section 0's data, already made, so the
// sound start-up keeps it: its one client and its output filter are test routines there, where no
// function of section 0 lies. Its frame then writes a segment command and whatever the output
// filter writes behind it.
constexpr std::uint32_t kTestSynth = 0x8007E100;
constexpr std::uint32_t kTestOutputFilter = 0x8007E180;
constexpr std::uint32_t kTestClient = 0x8007E1C0;
constexpr std::uint32_t kClientHandler = 0x8007E010;
constexpr std::uint32_t kOutputPull = 0x8007E020;
constexpr std::uint32_t kOutputParam = 0x8007E030;

// One second to the client's next call: once a frame is more than enough.
void client_handler(std::uint8_t*, guest_context* ctx) { guest_return(ctx, 1000000u); }

// The output filter writes 1 + n distinct commands behind frame n's segment command; the list
// seen is the whole frame's.
void output_pull(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const std::uint32_t commands = GuestArgs{rdram, ctx}.u32(4);
    const auto frame = static_cast<std::uint32_t>(g_audio.lists_written.size());
    for (std::uint32_t i = 0; i < 2 * (1 + frame); ++i) {
        mem.set_u32(commands + 4 * i, 0x07000000 + 0x100 * frame + i);
    }
    const std::uint32_t end = commands + 8 * (1 + frame);
    std::vector<std::uint32_t> words;
    for (std::uint32_t at = commands - 8; at < end; at += 4) {
        words.push_back(mem.u32(at));
    }
    g_audio.lists_written.push_back(words);
    guest_return(ctx, end);
}

// The frame points the output filter at the buffer it fills.
void output_param(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    if (args.s32(1) == kParamSetOutput) {
        g_audio.buffers.push_back(args.u32(2));
    }
}

void audio_task(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const std::uint32_t info = GuestArgs{rdram, ctx}.u32(0);
    std::vector<std::uint32_t> words;
    for (std::uint32_t i = 0; i < mem.u32(info + 4) / 4; ++i) {
        words.push_back(mem.u32(mem.u32(info) + 4 * i));
    }
    g_audio.tasks.push_back(words);
    if (g_audio.tasks.size() == kAudioFramesToSee) {
        runtime::request_exit();
    }
}

// What the first mode's entry sees when it finally runs.
void first_mode_entry(std::uint8_t* rdram, guest_context*) {
    if (g_mode_entry_ran.exchange(true)) {
        return;
    }
    const GuestMemory mem{rdram};
    for (const GameThread* thread : {&kIdleThread, &kMainThread, &kSchedulerThread}) {
        const osemu::velm_os_thread record{rdram, thread->record};
        g_seen.threads[thread->record] = {record.id, record.priority, record.stack};
    }
    for (const std::uint32_t queue : {kGameLoopQueue, kRomDmaReplyQueue, 0x801A6A10u, 0x801A6A48u}) {
        const osemu::velm_os_mesg_queue record{rdram, queue};
        g_seen.queues[queue] = {record.capacity, record.messages};
    }
    g_seen.command_queue_word = mem.u32(kSchedulerCommandQueueWord);
    g_seen.mode = mem.u32(kGameMode);
    g_seen.slot0_entry = process_slots(mem)[0].entry;
    g_seen.retraces_per_step = mem.u32(kRetracesPerStep);
    g_seen.seed = mem.u16(kRandomState);
    g_seen.cartridge_handle = mem.u32(kCartridgeHandleWord);
    g_seen.sections_loaded = native_overlay_section_is_loaded(overlay_placement(1)->rom) != 0 &&
                             native_overlay_section_is_loaded(overlay_placement(2)->rom) != 0;
    for (const std::uint32_t address : {0x8007EA80u, 0x800FECACu, 0x800FECB0u, 0x80125BFCu, 0x803FFFFCu}) {
        if (mem.u32(address) != 0) {
            g_seen.nonzero_cleared_words.push_back(address);
        }
    }
    if (g_exit_at_first_mode) {
        runtime::request_exit();
    }
}

class BootTest : public ::testing::Test {
protected:
    BootTest() {
        g_mode_entry_ran = false;
        g_seen = {};
        g_exit_at_first_mode = true;
        g_audio = {};
        const game::SectionDefinition& section0 = velm_section00_definition();
        section0_functions.assign(section0.functions.begin(), section0.functions.end());
        // Stand-ins for the functions of section 0 that are not translated yet, at their addresses.
        for (const game::PendingFunction& pending : game::kPendingFunctions) {
            if (pending.section == 0) {
                section0_stand_in(pending.address, [](std::uint8_t*, guest_context*) {});
            }
        }
        section0_stand_in(kClientHandler, client_handler);
        section0_stand_in(kOutputPull, output_pull);
        section0_stand_in(kOutputParam, output_param);
        section0_stand_in(kTaskRoutine, audio_task);
        const test_support::ModeOverlay& section1 = *test_support::mode_overlay(1);
        const test_support::ModeOverlay& section2 = *test_support::mode_overlay(2);
        section2_functions.push_back(
            {test_support::make_guest_function(first_mode_entry), kFirstModeEntry - section2.ram, 4});
        records = {
            {kRomAddress, kRamAddress, kSize, 0, section0_functions.data(), section0_functions.size(), nullptr, 0, 0},
            {section1.rom, section1.ram, section1.size, 0, nullptr, 0, nullptr, 0, 1},
            {section2.rom, section2.ram, section2.size, 0, section2_functions.data(), section2_functions.size(),
             nullptr, 0, 2},
        };
        set_sound_data();
        game.entry().entrypoint = velm_entry;
        game.entry().save_type = runtime::SaveType::Eep16k;
        // As the program's init callback does at every boot.
        game.entry().on_init_callback = [](std::uint8_t*, guest_context*) { runtime::overlay_tracking_reset(); };
    }
    void section0_stand_in(std::uint32_t address, test_support::GuestBody body) {
        section0_functions.push_back({test_support::make_guest_function(std::move(body)), address - kRamAddress, 4});
    }
    void section0_replace(std::uint32_t address, test_support::GuestBody body) {
        std::erase_if(section0_functions,
                      [&](const runtime::FunctionEntry& entry) { return entry.offset == address - kRamAddress; });
        section0_stand_in(address, std::move(body));
    }
    void set_build_variant(std::uint32_t variant) { set_data_word(kBuildVariant, variant); }
    // A word of section 0's data, where the cartridge holds it.
    void set_data_word(std::uint32_t ram, std::uint32_t value) {
        const std::uint32_t rom = ram - kRamAddress + kRomAddress;
        for (std::uint32_t i = 0; i < 4; ++i) {
            game.rom()[rom + i] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
        }
    }
    // The sound data the sound start-up reads: empty sound resources 0 to 3, and the audio
    // thread's routine table (kept after the resource offsets), with no buffer handed over yet.
    void set_sound_data() {
        constexpr std::uint32_t kRoutineTable = kSoundResourceOffsets + 16;
        for (std::uint32_t n = 0; n < 4; ++n) {
            set_data_word(kSoundResourceOffsets + 4 * n, 0);
        }
        set_data_word(kRoutineTable, fn::velm_audio_client_setup);
        set_data_word(kRoutineTable + 4, fn::velm_audio_wait_retrace);
        set_data_word(kRoutineTable + 8, fn::velm_audio_run_task);
        set_data_word(kAudioThreadRoutines, kRoutineTable);
        set_data_word(kAudioPendingBuffer, 0);
        set_test_synthesizer();
    }
    // Without a client, as outside the audio test, the synthesizer's frame writes nothing.
    void set_test_synthesizer() {
        for (std::uint32_t at = kTestSynth; at < kTestClient + 0x20; at += 4) {
            set_data_word(at, 0);
        }
        set_data_word(kSynthPointer, kTestSynth);
        // The views only name the fields' addresses here: the words go into the cartridge.
        const velm_synth synth{GuestMemory{nullptr}, kTestSynth};
        set_data_word(synth.output_rate.address(), 32000);
        set_data_word(synth.pass_length.address(), 4096);
        set_data_word(synth.output_filter.address(), kTestOutputFilter);
        const velm_audio_filter output{GuestMemory{nullptr}, kTestOutputFilter};
        set_data_word(output.pull_handler.address(), kOutputPull);
        set_data_word(output.param_handler.address(), kOutputParam);
        set_data_word(velm_synth_client(GuestMemory{nullptr}, kTestClient).handler.address(), kClientHandler);
        // The sample conversion rounds microseconds x rate / 1e6 to the nearest sample.
        set_data_double(0x8007E6A0, 1000000.0);
        set_data_double(0x8007E6A8, 0.5);
    }
    void set_data_double(std::uint32_t ram, double value) {
        const auto bits = std::bit_cast<std::uint64_t>(value);
        set_data_word(ram, static_cast<std::uint32_t>(bits >> 32));
        set_data_word(ram + 4, static_cast<std::uint32_t>(bits));
    }
    void install() {
        game.install();
        runtime::register_section_table({records.data(), records.size(), game::kSectionCount}, {nullptr, 0});
    }

    TestGame game;
    test_support::RegisteredModeOverlays modes{{&velm_section00_definition()}, {1, 2}};
    std::vector<runtime::FunctionEntry> section0_functions;
    std::vector<runtime::FunctionEntry> section2_functions;
    std::vector<runtime::SectionRecord> records;
};

TEST_F(BootTest, TheGameBootsItsThreadsAndQueuesAndStartsTheFirstMode) {
    set_build_variant(0);  // made for the runtime's TV type 1
    install();
    runtime::start_runtime(game.configuration());

    ASSERT_TRUE(g_mode_entry_ran.load());
    EXPECT_EQ(g_seen.threads[kIdleThread.record].id, 1);
    EXPECT_EQ(g_seen.threads[kIdleThread.record].priority, 0) << "the idle thread lowered itself";
    EXPECT_EQ(g_seen.threads[kIdleThread.record].stack, kIdleThread.stack_top - 16);
    EXPECT_EQ(g_seen.threads[kMainThread.record].id, 6);
    EXPECT_EQ(g_seen.threads[kMainThread.record].priority, 90);
    EXPECT_EQ(g_seen.threads[kMainThread.record].stack, kMainThread.stack_top - 16);
    EXPECT_EQ(g_seen.threads[kSchedulerThread.record].id, 4);
    EXPECT_EQ(g_seen.threads[kSchedulerThread.record].priority, 120);
    EXPECT_EQ(g_seen.threads[kSchedulerThread.record].stack, kSchedulerThread.stack_top - 16);

    EXPECT_EQ(g_seen.queues[kGameLoopQueue].capacity, 8);
    EXPECT_EQ(g_seen.queues[kGameLoopQueue].buffer, kGameLoopQueueBuffer);
    EXPECT_EQ(g_seen.queues[kRomDmaReplyQueue].capacity, 1);
    EXPECT_EQ(g_seen.queues[kRomDmaReplyQueue].buffer, kRomDmaReplyBuffer);
    EXPECT_EQ(g_seen.queues[0x801A6A10].capacity, 8);
    EXPECT_EQ(g_seen.queues[0x801A6A10].buffer, 0x801A6A28u);
    EXPECT_EQ(g_seen.queues[0x801A6A48].capacity, 8);
    EXPECT_EQ(g_seen.queues[0x801A6A48].buffer, 0x801A6A60u);
    EXPECT_EQ(g_seen.command_queue_word, 0x801A6A48u);
    EXPECT_NE(g_seen.cartridge_handle, 0u);

    EXPECT_EQ(g_seen.mode, 34u);
    EXPECT_EQ(g_seen.slot0_entry, kFirstModeEntry);
    EXPECT_TRUE(g_seen.sections_loaded);
    EXPECT_EQ(g_seen.retraces_per_step, 2u);
    EXPECT_EQ(g_seen.seed, 0x4210u);
    EXPECT_TRUE(g_seen.nonzero_cleared_words.empty());
    EXPECT_GE(game.renderer().tasks.load(), 1) << "frames were built and sent as graphics tasks";
}

struct VideoStandardCase {
    std::uint32_t variant;
    bool boots;
};

class BootVideoStandard : public BootTest, public ::testing::WithParamInterface<VideoStandardCase> {};

// The runtime's TV type is 1: only a build for it (or a variant the check does not know) boots.
TEST_P(BootVideoStandard, AMismatchedBuildNeverStartsTheGame) {
    set_build_variant(GetParam().variant);
    static std::atomic<int> threads_after_entry;
    threads_after_entry = -1;
    game.entry().entrypoint = test_support::make_guest_function([](std::uint8_t* rdram, guest_context* ctx) {
        velm_entry(rdram, ctx);
        threads_after_entry = static_cast<int>(osemu::guest_thread_count());
        if (threads_after_entry == 0) {
            runtime::request_exit();
        }
    });
    install();
    runtime::start_runtime(game.configuration());
    EXPECT_EQ(threads_after_entry.load() > 0, GetParam().boots);
    EXPECT_EQ(g_mode_entry_ran.load(), GetParam().boots);
}

INSTANTIATE_TEST_SUITE_P(Variants, BootVideoStandard,
                         ::testing::Values(VideoStandardCase{1, false}, VideoStandardCase{2, false},
                                           VideoStandardCase{7, true}),
                         [](const auto& info) { return "Variant" + std::to_string(info.param.variant); });

// The audio thread wakes at every retrace the game's scheduler sends and hands each command list
// the synthesizer frame wrote to its task routine, once per retrace.
TEST_F(BootTest, TheAudioThreadHandsOneTaskPerRetraceWithTheListTheSynthesizerWrote) {
    g_exit_at_first_mode = false;
    set_data_word(kSoundResourceOffsets + 16 + 8, kTaskRoutine);
    set_data_word(velm_synth(GuestMemory{nullptr}, kTestSynth).first_client.address(), kTestClient);
    set_build_variant(0);
    install();
    runtime::start_runtime(game.configuration());

    ASSERT_GE(g_audio.tasks.size(), kAudioFramesToSee);
    ASSERT_GE(g_audio.lists_written.size(), kAudioFramesToSee);
    for (std::uint32_t frame = 0; frame < kAudioFramesToSee; ++frame) {
        EXPECT_EQ(g_audio.tasks[frame], g_audio.lists_written[frame]) << "frame " << frame;
    }
    // The three output buffers rotate, given to the synthesizer as physical addresses.
    EXPECT_NE(g_audio.buffers[0], g_audio.buffers[1]);
    EXPECT_NE(g_audio.buffers[1], g_audio.buffers[2]);
    EXPECT_EQ(g_audio.buffers[3], g_audio.buffers[0]);
    EXPECT_EQ(g_audio.buffers[0] & 0xE0000000, 0u);
}

}  // namespace
