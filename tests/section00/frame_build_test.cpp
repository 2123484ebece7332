// The main step's cadence and passes, and the frame build's display list and graphics task.
#include "game/section00/frame_build.h"
#include "game/section00/addresses.h"
#include "game/section00/controller_tables.h"
#include "game/section00/frame_bank.h"
#include "game/section00/frame_services.h"
#include "game/section00/process_slots.h"
#include "game/section00/scheduler.h"
#include "game/section00/screen_fade.h"
#include "game/section00/sound_interface.h"
#include "osemu/message_queue.h"
#include "runtime/os_calls.h"
#include "section00_fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace game::section00;
using section00_test::Section00Test;

constexpr std::uint32_t kUpdateEntry = 0x801C0184;
constexpr std::uint32_t kDrawEntry = 0x801C0200;
constexpr std::uint32_t kMicrocodeTable = 0x8006FAA8;

class FrameBuildTest : public Section00Test {
protected:
    FrameBuildTest() {
        stand_in(kUpdateEntry);
        // The draw entry writes `draw_commands` commands after the list's opening.
        stand_in(kDrawEntry, [this](std::uint8_t*, guest_context*) {
            for (std::uint32_t i = 0; i < draw_commands; ++i) {
                append_command(0xE7000000);
            }
        });
        call(velm_process_init_all);
        call(velm_process_fill, {0, kUpdateEntry, kUpdatePass});
        call(velm_process_release, {0});
        call(velm_process_fill, {1, kDrawEntry, kDrawPass});
        call(velm_process_release, {1});
        mem.set_u32(kUpdatePassSwitch, 1);
        mem.set_u32(kDrawPassSwitch, 1);
        mem.set_u32(kRetracesPerStep, 2);
        const velm_scheduler scheduler{mem, kScheduler};
        call(message_queue_create_runtime, {scheduler.command_queue(), scheduler.command_buffer(), 8});
        mem.set_u32(kSchedulerCommandQueueWord, scheduler.command_queue());
        mem.set_u32(kMicrocodeTable, 0x80062700);
        mem.set_u32(kMicrocodeTable + 4, 0x80063700);
        velm_frame_bank{mem, frame_bank(1)}.framebuffer = 0x803DA800;
        mem.set_u32(kScreenWidth, 320);
    }
    void append_command(std::uint32_t w0) {
        const std::uint32_t at = mem.u32(kDisplayListPointer);
        mem.set_u32(at, w0);
        mem.set_u32(at + 4, 0);
        mem.set_u32(kDisplayListPointer, at + 8);
    }
    std::size_t calls_to(std::uint32_t address) const {
        std::size_t n = 0;
        for (const auto& recorded : calls.calls()) {
            n += recorded.address == address ? 1 : 0;
        }
        return n;
    }

    std::uint32_t draw_commands = 0;
};

struct StepCase {
    std::uint32_t retraces_since;
    std::uint32_t update_switch;
    bool steps;
    std::size_t process_calls;
};

class MainStep : public FrameBuildTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(MainStep, StepsEveryNRetracesAndRunsTheUpdatePassWhileItsSwitchIsOn) {
    const StepCase c = GetParam();
    mem.set_u32(kRetracesSinceStep, c.retraces_since);
    mem.set_u32(kUpdatePassSwitch, c.update_switch);
    mem.set_u32(kDrawnFlag, 1);
    mem.set_s8(fade::kMode, fade::kFadingOut);
    mem.set_u8(fade::kStep, 16);
    const velm_sound_slot ended_sound{mem, kEffectSlots};
    ended_sound.handle = 5;
    call(velm_main_step);
    EXPECT_EQ(entries_of(fn::velm_pad_read), 1u);
    EXPECT_EQ(mem.s16(fade::kLevel), c.steps ? 16 : 0) << "the fade advanced one tick";
    EXPECT_EQ(ended_sound.handle, c.steps ? 0u : 5u) << "the sound update freed the slot of an ended sound";
    EXPECT_EQ(calls_to(kUpdateEntry), c.process_calls);
    EXPECT_EQ(mem.u32(kGameStepsRun), c.process_calls);
    EXPECT_EQ(mem.u32(kDrawnFlag), c.steps ? 0u : 1u);
    EXPECT_EQ(mem.u32(kRetracesSinceStep), c.steps ? 0u : c.retraces_since);
}

INSTANTIATE_TEST_SUITE_P(Cadence, MainStep,
                         ::testing::Values(StepCase{1, 1, false, 0}, StepCase{2, 1, true, 1},
                                           StepCase{9999, 1, true, 1}, StepCase{2, 0, true, 0}));

TEST_F(FrameBuildTest, TheFirstStepCounterCountsOnceAndStops) {
    mem.set_u32(kFirstStepCounter, 1);
    call(velm_main_step);
    EXPECT_EQ(mem.u32(kFirstStepCounter), 0u);
    mem.set_u32(kFirstStepCounter, 3);
    call(velm_main_step);
    EXPECT_EQ(mem.u32(kFirstStepCounter), 4u);
}

TEST_F(FrameBuildTest, TheGraphicsTaskNamesTheBanksDisplayListAndRepliesWithItsDoneRecord) {
    const std::uint32_t bank = frame_bank(1);
    call(velm_frame_build, {bank});
    const std::uint32_t display_list = velm_frame_bank{mem, bank}.display_list();
    const velm_sc_task task{mem, bank};
    EXPECT_EQ(task.os_task.type, 1u);
    EXPECT_EQ(task.os_task.flags, 6u);
    EXPECT_EQ(task.flags, 0x63u);
    EXPECT_EQ(task.os_task.ucode, 0x80062700u);
    EXPECT_EQ(task.os_task.ucode_data, 0x80063700u);
    EXPECT_EQ(task.os_task.ucode_boot, 0x80062620u);
    EXPECT_EQ(task.os_task.data_ptr, display_list);
    EXPECT_EQ(task.os_task.data_size, (3u + 2u) * 8u);
    EXPECT_EQ(task.os_task.yield_data_size, 0xC00u);
    EXPECT_EQ(task.reply_queue, kGameLoopQueue);
    EXPECT_EQ(task.reply_message, bank + 0xC0);
    EXPECT_EQ(task.framebuffer, 0x803DA800u);
    EXPECT_EQ(ram.read_words(display_list + 3 * 8, 4), (std::vector<std::uint32_t>{0xE9000000, 0, 0xDF000000, 0}));
    EXPECT_EQ(mem.u32(kLongestDisplayList), 5u);
    EXPECT_EQ(mem.u32(kCurrentWorkArea), bank + 0x108);
    constexpr std::uint32_t kSlot = 0x80216000;
    ASSERT_EQ(call(message_receive_runtime, {velm_scheduler{mem, kScheduler}.command_queue(), kSlot, 0}).s_v0(), 0);
    EXPECT_EQ(mem.u32(kSlot), bank);
}

TEST_F(FrameBuildTest, TheLongestDisplayListOnlyGrows) {
    // Three opening commands, the draw pass's, the full sync and the end.
    draw_commands = 4;
    call(velm_frame_build, {frame_bank(0)});
    draw_commands = 0;
    call(velm_frame_build, {frame_bank(1)});
    EXPECT_EQ(mem.u32(kLongestDisplayList), 9u);
    draw_commands = 10;
    call(velm_frame_build, {frame_bank(0)});
    EXPECT_EQ(mem.u32(kLongestDisplayList), 15u);
}

TEST_F(FrameBuildTest, TheFirstTwoFramesAreDrawnWithoutTheDrawPass) {
    mem.set_u32(kDrawPassDelay, 1);
    const std::vector<std::uint32_t> delays{2, 0, 0, 0};
    const std::vector<std::size_t> draws{0, 0, 1, 2};
    for (std::size_t frame = 0; frame < delays.size(); ++frame) {
        call(velm_frame_build, {frame_bank(frame & 1)});
        EXPECT_EQ(mem.u32(kDrawPassDelay), delays[frame]) << "frame " << frame;
        EXPECT_EQ(calls_to(kDrawEntry), draws[frame]) << "frame " << frame;
    }
    mem.set_u32(kDrawPassSwitch, 0);
    call(velm_frame_build, {frame_bank(0)});
    EXPECT_EQ(calls_to(kDrawEntry), 2u);
}

using FrameServices = Section00Test;

TEST_F(FrameServices, TheBanksGetTheirReplyRecordsAndOppositeFramebuffers) {
    mem.set_u32(kFramebufferA, 0x803B5000);
    mem.set_u32(kFramebufferB, 0x803DA800);
    mem.set_u32(kLongestDisplayList, 99);
    call(velm_frame_banks_init);
    EXPECT_EQ(mem.s16(frame_bank(0) + 0xC0), kTaskDoneType);
    EXPECT_EQ(mem.s16(frame_bank(1) + 0xE0), kPreNmiType);
    EXPECT_EQ(ram.read_words(frame_bank(0) + 0x100, 2), (std::vector<std::uint32_t>{0x803B5000, 0x803DA800}));
    EXPECT_EQ(ram.read_words(frame_bank(1) + 0x100, 2), (std::vector<std::uint32_t>{0x803DA800, 0x803B5000}));
    EXPECT_EQ(mem.u32(kLongestDisplayList), 0u);
}

}  // namespace
