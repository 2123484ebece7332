// The game loop on scripted messages: the frames built ahead into the two banks, the hold while
// both are in flight, the replies, the mode switch's point in the step and the pre-NMI state.
#include "game/section00/game_loop.h"
#include "game/section00/addresses.h"
#include "game/section00/controller_tables.h"
#include "game/section00/game_heap.h"
#include "game/section00/process_slots.h"
#include "game/section00/resource_manager.h"
#include "game/section00/scheduler.h"
#include "game/section00/sound_player.h"
#include "osemu/message_queue.h"
#include "runtime/native_hooks/game_loop.h"
#include "runtime/os_calls.h"
#include "section00_fixture.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace game::section00;
using section00_test::Section00Test;

constexpr std::uint32_t kStepEntry = 0x801C0184;
constexpr std::uint32_t kRetrace = kScheduler;  // the scheduler sends its record's address
constexpr std::uint32_t done(std::uint32_t bank) { return frame_bank(bank) + 0xC0; }
constexpr std::uint32_t kPreNmi = kScheduler + 0x20;
constexpr std::uint32_t kTypeZero = 0x80215000;

// One scripted message, with what happens in the game just before it is sent.
struct ScriptEntry {
    ScriptEntry(std::uint32_t m) : message(m) {}
    ScriptEntry(std::uint32_t m, std::function<void(GuestMemory)> b) : message(m), before(std::move(b)) {}
    std::uint32_t message;
    std::function<void(GuestMemory)> before;
};

// The loop never returns: the reset hook at the top of every pass sends the next message and
// ends the loop when the script is used up.
struct EndOfScript {};
std::vector<ScriptEntry> g_script;
std::size_t g_next = 0;

void feed_next(std::uint8_t* rdram) {
    if (g_next == g_script.size()) {
        throw EndOfScript{};
    }
    const ScriptEntry& entry = g_script[g_next++];
    const GuestMemory mem{rdram};
    if (entry.before) {
        entry.before(mem);
    }
    if (entry.message == kRetrace) {
        // The scheduler counts the retrace before it sends the message.
        mem.set_u32(kRetracesTotal, mem.u32(kRetracesTotal) + 1);
        mem.set_u32(kRetracesSinceStep, mem.u32(kRetracesSinceStep) + 1);
    }
    osemu::send_message(rdram, kGameLoopQueue, entry.message, 0);
}

class GameLoopTest : public Section00Test {
protected:
    static constexpr std::uint32_t kFramebuffer0 = 0x80380000;
    static constexpr std::uint32_t kFramebuffer1 = 0x80390000;

    GameLoopTest() {
        stand_in(kStepEntry);
        call(message_queue_create_runtime, {kGameLoopQueue, kGameLoopQueueBuffer, kGameLoopQueueCapacity});
        const velm_scheduler scheduler{mem, kScheduler};
        call(message_queue_create_runtime, {scheduler.command_queue(), scheduler.command_buffer(), 8});
        mem.set_u32(kSchedulerCommandQueueWord, scheduler.command_queue());
        scheduler.retrace_message_type = kRetraceType;
        scheduler.pre_nmi_message_type = kPreNmiType;
        for (std::uint32_t bank = 0; bank < 2; ++bank) {
            mem.set_s16(frame_bank(bank) + 0xC0, kTaskDoneType);
            mem.set_s16(frame_bank(bank) + 0xE0, kPreNmiType);
        }
        mem.set_u32(frame_bank(0) + 0x100, kFramebuffer0);
        mem.set_u32(frame_bank(1) + 0x100, kFramebuffer1);
        mem.set_u32(kScreenWidth, 4);
        mem.set_u32(kScreenHeight, 2);
        mem.set_u32(kRetracesPerStep, 2);
        mem.set_u32(kUpdatePassSwitch, 1);
        call(velm_process_init_all);
        call(velm_process_fill, {0, kStepEntry, kUpdatePass});
        call(velm_process_release, {0});
        velm_native_perform_requested_reset.install(feed_next);
    }
    void run(std::vector<ScriptEntry> script) {
        g_script = std::move(script);
        g_next = 0;
        EXPECT_THROW(call(velm_game_loop), EndOfScript);
    }
    // The graphics tasks the frame builds sent to the scheduler, in order.
    std::vector<std::uint32_t> tasks_sent() {
        std::vector<std::uint32_t> tasks;
        constexpr std::uint32_t kSlot = 0x80216000;
        while (call(message_receive_runtime, {velm_scheduler{mem, kScheduler}.command_queue(), kSlot, 0}).s_v0() == 0) {
            tasks.push_back(mem.u32(kSlot));
        }
        return tasks;
    }
    std::size_t steps() const {
        std::size_t n = 0;
        for (const auto& recorded : calls.calls()) {
            n += recorded.address == kStepEntry ? 1 : 0;
        }
        return n;
    }
    std::size_t calls_to(std::uint32_t address) const {
        std::size_t n = 0;
        for (const auto& recorded : calls.calls()) {
            n += recorded.address == address ? 1 : 0;
        }
        return n;
    }
};

TEST_F(GameLoopTest, FramesAreBuiltAheadIntoAlternateBanksAndTheStepWaitsForAFreeOne) {
    run({{kRetrace}, {kRetrace}, {kRetrace}, {kRetrace}});
    EXPECT_EQ(tasks_sent(), (std::vector<std::uint32_t>{frame_bank(0), frame_bank(1)}));
    EXPECT_EQ(mem.u32(kFramesInFlight), 2u);
    EXPECT_EQ(steps(), 2u) << "the first frame is built before any step; steps at retraces 2 and 4";
    EXPECT_EQ(mem.u32(kHoldFlag), 1u) << "the fourth step's state waits for a bank";
}

TEST_F(GameLoopTest, AReplyFreesABankForTheStateNotYetDrawn) {
    run({{kRetrace}, {kRetrace}, {kRetrace}, {kRetrace}, {kRetrace}, {done(0)}, {kRetrace}});
    EXPECT_EQ(tasks_sent(), (std::vector<std::uint32_t>{frame_bank(0), frame_bank(1), frame_bank(0)}));
    EXPECT_EQ(steps(), 2u) << "held retraces skip the main step";
    EXPECT_EQ(mem.u32(kFramesInFlight), 2u);
    EXPECT_EQ(mem.u32(kHoldFlag), 0u);
    EXPECT_EQ(mem.u32(kNextBankIndex), 1u);
}

TEST_F(GameLoopTest, MessagesOfOtherTypesChangeNothing) {
    mem.set_s16(kTypeZero, 0);
    run({{kRetrace}, {kPreNmi}, {kTypeZero}});
    EXPECT_EQ(tasks_sent().size(), 1u);
    EXPECT_EQ(mem.u32(kFramesInFlight), 1u);
    EXPECT_EQ(mem.u32(kDrawnFlag), 1u);
    EXPECT_EQ(entries_of(fn::velm_pad_read), 1u);
}

TEST_F(GameLoopTest, ThePreNmiStateDropsEveryMessageAndStopsTheSound) {
    constexpr std::uint32_t kPlayers = 0x803A0000;
    mem.set_u32(kPlayerArray, kPlayers);
    mem.set_s32(kPlayerCount, 1);
    const velm_sound_player music{mem, kPlayers};
    music.stream = 0x803B0000;
    music.fade = -1;
    run({{kRetrace, [](GuestMemory mem) { mem.set_u32(kPreNmiFlag, 1); }}, {done(0)}, {kRetrace}});
    EXPECT_TRUE(tasks_sent().empty());
    EXPECT_EQ(mem.u32(kFramesInFlight), 0u);
    EXPECT_EQ(music.fade, 0) << "the sound stops";
    EXPECT_EQ(entries_of(fn::velm_pad_read), 0u);
}

TEST_F(GameLoopTest, APendingSwitchWaitsForTheReplyThenCopiesThePictureAndStepsAtOnce) {
    ram.write_words(kFramebuffer0, {0x11112222, 0x33334444, 0x55556666, 0x77778888});
    const auto install = [](GuestMemory mem) {
        const velm_process_slot slot = process_slots(mem)[0];
        slot.entry = kStepEntry;
        slot.state = kProcessHeld;
        mem.set_u32(kPendingSwitch, kSwitch);
    };
    // What the game shows just before each message, from the reply on.
    static std::vector<std::uint32_t> pending_seen;
    static std::vector<std::uint32_t> first_pixel_seen;
    pending_seen.clear();
    first_pixel_seen.clear();
    const auto observe = [](GuestMemory mem) {
        pending_seen.push_back(mem.u32(kPendingSwitch));
        first_pixel_seen.push_back(mem.u32(kFramebuffer1));
    };
    run({{kRetrace}, {kRetrace, install}, {done(0), observe}, {kRetrace, observe}, {kRetrace, observe}});
    // With a frame in flight the switch waited; the first retrace after the reply took it.
    EXPECT_EQ(pending_seen, (std::vector<std::uint32_t>{kSwitch, kSwitch, kNoSwitch}));
    EXPECT_EQ(first_pixel_seen, (std::vector<std::uint32_t>{0, 0, 0x11112222}));
    EXPECT_EQ(ram.read_words(kFramebuffer1, 4), ram.read_words(kFramebuffer0, 4));
    EXPECT_EQ(process_slots(mem)[0].state, kProcessRunning);
    EXPECT_EQ(steps(), 1u) << "the new mode stepped at the retrace after the switch";
    EXPECT_EQ(tasks_sent(), (std::vector<std::uint32_t>{frame_bank(0), frame_bank(1)}));
}

struct SwitchKind {
    std::uint32_t pending;
    bool scene_released;
};

class GameLoopSwitchKind : public GameLoopTest, public ::testing::WithParamInterface<SwitchKind> {};

TEST_P(GameLoopSwitchKind, OnlyASwitchOfTwoReleasesTheScene) {
    call(velm_heap_init, {0x80300000, 0x10000});
    const velm_asset_record record = asset_records(mem)[0];
    record.data = call(velm_heap_alloc, {64}).v0();
    record.id = 5;
    record.references = 1;
    const std::uint32_t pending = GetParam().pending;
    run({{kRetrace, [pending](GuestMemory mem) { mem.set_u32(kPendingSwitch, pending); }}});
    EXPECT_EQ(record.data == 0, GetParam().scene_released);
}

INSTANTIATE_TEST_SUITE_P(Kinds, GameLoopSwitchKind,
                         ::testing::Values(SwitchKind{kSwitch, false}, SwitchKind{kSwitchReleasingScene, true}));

}  // namespace
