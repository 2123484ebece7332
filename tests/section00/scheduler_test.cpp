// The scheduler: filing tasks, the selection's rules, the swap and the replies, the yield that
// never happens, and the thread's pre-NMI path.
#include "game/section00/scheduler.h"
#include "game/section00/addresses.h"
#include "game/section00/sound_player.h"
#include "game/section00/strings.h"
#include "hardware_runtime/events.h"
#include "osemu/controllers.h"
#include "osemu/message_queue.h"
#include "runtime/native_hooks/scheduler.h"
#include "runtime/os_calls.h"
#include "section00_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace game::section00;
using section00_test::Section00Test;

constexpr std::uint32_t kAudioTask = 0x80210000;
constexpr std::uint32_t kGraphicsTask = 0x80210100;
constexpr std::uint32_t kSecondGraphicsTask = 0x80210200;
constexpr std::uint32_t kReplyQueue = 0x80211000;
constexpr std::uint32_t kReplyBuffer = 0x80211020;
constexpr std::uint32_t kClientA = 0x80212000;
constexpr std::uint32_t kClientB = 0x80212010;
constexpr std::uint32_t kClientQueue = 0x80212100;
constexpr std::uint32_t kClientBuffer = 0x80212120;
constexpr std::uint32_t kChosen = 0x80213000;
constexpr std::uint32_t kFramebuffer = 0x803B5000;
constexpr std::uint32_t kReplyMessage = 0x8010E3D0;

class SchedulerTest : public Section00Test {
protected:
    SchedulerTest() : scheduler(mem, kScheduler) {
        call(message_queue_create_runtime, {scheduler.interrupt_queue(), scheduler.interrupt_buffer(), 8});
        call(message_queue_create_runtime, {scheduler.command_queue(), scheduler.command_buffer(), 8});
        call(message_queue_create_runtime, {kReplyQueue, kReplyBuffer, 8});
        call(message_queue_create_runtime, {kClientQueue, kClientBuffer, 8});
        // No swap pending: the picture shown is the one asked for.
        call(vi_swap_buffer_runtime, {osemu::vi_current_framebuffer()});
    }
    void task(std::uint32_t address, std::uint32_t type, std::uint32_t flags) {
        const velm_sc_task t{mem, address};
        t.os_task.type = type;
        t.flags = flags;
        t.framebuffer = kFramebuffer;
        t.reply_queue = kReplyQueue;
        t.reply_message = kReplyMessage;
    }
    void append(std::uint32_t t) { call(velm_scheduler_append_task, {kScheduler, t}); }
    std::uint32_t select(std::uint32_t free) {
        mem.set_u32(kChosen, 0);
        mem.set_u32(kChosen + 4, 0);
        return call(velm_scheduler_select, {kScheduler, kChosen, kChosen + 4, free}).v0();
    }
    std::uint32_t chosen_rsp() const { return mem.u32(kChosen); }
    std::uint32_t chosen_rdp() const { return mem.u32(kChosen + 4); }
    // The next message on a queue, or nothing.
    std::int64_t next_message(std::uint32_t queue) {
        constexpr std::uint32_t kSlot = 0x80214000;
        if (call(message_receive_runtime, {queue, kSlot, 0}).s_v0() != 0) {
            return -1;
        }
        return mem.u32(kSlot);
    }

    velm_scheduler scheduler;
};

TEST_F(SchedulerTest, TasksAreFiledByType) {
    task(kAudioTask, osemu::kTaskTypeAudio, 0x2);
    task(kGraphicsTask, osemu::kTaskTypeGraphics, 0x63);
    task(kSecondGraphicsTask, osemu::kTaskTypeGraphics, 0x62);
    append(kGraphicsTask);
    append(kAudioTask);
    append(kSecondGraphicsTask);
    EXPECT_EQ(scheduler.first_audio, kAudioTask);
    EXPECT_EQ(scheduler.audio_pending, 1u);
    EXPECT_EQ(scheduler.first_graphics, kGraphicsTask);
    EXPECT_EQ(velm_sc_task(mem, kGraphicsTask).next, kSecondGraphicsTask);
    EXPECT_EQ(scheduler.last_graphics, kSecondGraphicsTask);
    EXPECT_EQ(velm_sc_task(mem, kGraphicsTask).state, 3u);
    EXPECT_EQ(velm_sc_task(mem, kSecondGraphicsTask).state, 2u);
}

struct SelectCase {
    std::string name;
    bool audio;
    std::uint32_t graphics_flags;  // 0: no graphics task
    std::uint32_t free;
    std::uint32_t rsp;
    std::uint32_t rdp;
    std::uint32_t left;
    std::uint32_t graphics_head;
};

class SchedulerSelect : public SchedulerTest, public ::testing::WithParamInterface<SelectCase> {};

TEST_P(SchedulerSelect, ChoosesByTheRules) {
    const SelectCase& c = GetParam();
    if (c.audio) {
        task(kAudioTask, osemu::kTaskTypeAudio, 0x2);
        append(kAudioTask);
    }
    if (c.graphics_flags != 0) {
        task(kGraphicsTask, osemu::kTaskTypeGraphics, c.graphics_flags);
        append(kGraphicsTask);
    }
    EXPECT_EQ(select(c.free), c.left);
    EXPECT_EQ(chosen_rsp(), c.rsp);
    EXPECT_EQ(chosen_rdp(), c.rdp);
    EXPECT_EQ(scheduler.first_graphics, c.graphics_head);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, SchedulerSelect,
    ::testing::Values(SelectCase{"AudioFirst", true, 0x63, 3, kAudioTask, 0, 1, kGraphicsTask},
                      SelectCase{"ClassThreeNeedsBothUnits", false, 0x63, 3, kGraphicsTask, kGraphicsTask, 0, 0},
                      SelectCase{"ClassThreeWaitsForTheRsp", false, 0x63, 1, 0, 0, 1, kGraphicsTask},
                      SelectCase{"FlagTenTakesTheRspBeforeAudio", true, 0x72, 3, kGraphicsTask, 0, 1, kGraphicsTask},
                      SelectCase{"RspOnlyClassTwo", false, 0x62, 3, kGraphicsTask, 0, 1, kGraphicsTask},
                      SelectCase{"NothingToRun", false, 0, 3, 0, 0, 3, 0}),
    [](const auto& info) { return info.param.name; });

TEST_F(SchedulerTest, AGraphicsTaskWaitsWhileASwapIsPendingUnlessItIsNative) {
    task(kGraphicsTask, osemu::kTaskTypeGraphics, 0x63);
    append(kGraphicsTask);
    call(vi_swap_buffer_runtime, {0x803DA800});
    EXPECT_EQ(select(3), 3u);
    EXPECT_EQ(chosen_rsp(), 0u);
    velm_native_task_is_native.install([](std::uint32_t t) { return t == kGraphicsTask; });
    EXPECT_EQ(select(3), 0u);
    EXPECT_EQ(chosen_rsp(), kGraphicsTask);
}

TEST_F(SchedulerTest, ACompleteGraphicsTaskRepliesAndSwapsItsFramebuffer) {
    task(kGraphicsTask, osemu::kTaskTypeGraphics, 0x63);
    const velm_sc_task t{mem, kGraphicsTask};
    t.state = 1;
    EXPECT_EQ(call(velm_scheduler_task_complete, {kScheduler, kGraphicsTask}).v0(), 0u);
    EXPECT_EQ(next_message(kReplyQueue), -1);
    t.state = 0;
    mem.set_u32(0x8006FA9C, 1);
    EXPECT_EQ(call(velm_scheduler_task_complete, {kScheduler, kGraphicsTask}).v0(), 1u);
    EXPECT_EQ(next_message(kReplyQueue), kReplyMessage);
    EXPECT_EQ(osemu::vi_next_framebuffer(), kFramebuffer);
    EXPECT_EQ(mem.u32(0x8006FA9C), 0u) << "the first swapped frame unblanks the screen";
}

TEST_F(SchedulerTest, TheRetraceFilesSentTasksStartsThemAndTellsEveryClient) {
    call(velm_scheduler_add_client, {kScheduler, kClientA, kClientQueue});
    call(velm_scheduler_add_client, {kScheduler, kClientB, kClientQueue});
    EXPECT_EQ(scheduler.first_client, kClientB) << "the last registered client comes first";
    task(kGraphicsTask, osemu::kTaskTypeGraphics, 0x63);
    call(message_send_runtime, {scheduler.command_queue(), kGraphicsTask, 0});
    call(velm_scheduler_on_retrace, {kScheduler});
    EXPECT_EQ(scheduler.rsp_task, kGraphicsTask);
    EXPECT_EQ(scheduler.rdp_task, kGraphicsTask);
    EXPECT_EQ(scheduler.retrace_count, 1u);
    EXPECT_EQ(next_message(kClientQueue), kScheduler);
    EXPECT_EQ(next_message(kClientQueue), kScheduler);
    EXPECT_EQ(next_message(kClientQueue), -1);

    // Both units finish: the reply goes out once, after the second.
    call(velm_scheduler_on_rsp_done, {kScheduler});
    EXPECT_EQ(next_message(kReplyQueue), -1);
    call(velm_scheduler_on_rdp_done, {kScheduler});
    EXPECT_EQ(next_message(kReplyQueue), kReplyMessage);
    EXPECT_EQ(scheduler.rsp_task, 0u);
}

TEST_F(SchedulerTest, AnAudioTaskAsksTheRunningGraphicsTaskToYieldAndStartsAtItsRspDone) {
    task(kGraphicsTask, osemu::kTaskTypeGraphics, 0x63);
    call(message_send_runtime, {scheduler.command_queue(), kGraphicsTask, 0});
    call(velm_scheduler_on_retrace, {kScheduler});
    task(kAudioTask, osemu::kTaskTypeAudio, 0x2);
    call(message_send_runtime, {scheduler.command_queue(), kAudioTask, 0});
    call(velm_scheduler_on_retrace, {kScheduler});
    EXPECT_EQ(velm_sc_task(mem, kGraphicsTask).state & kYieldAsked, kYieldAsked);
    EXPECT_EQ(scheduler.rsp_task, kGraphicsTask);
    call(velm_scheduler_on_rsp_done, {kScheduler});
    EXPECT_EQ(scheduler.rsp_task, kAudioTask);
    EXPECT_EQ(scheduler.audio_pending, 0u);
}

// The scheduler thread never returns; a native wake hook ends it at a marker message.
struct EndOfSchedulerScript {};
constexpr std::uint32_t kEndMarker = 12345;

TEST_F(SchedulerTest, ThePreNmiWarningReachesClientsAndStopsSoundOnce) {
    // The video state the scale setter writes, and the pak probe the rumble reset asks per port.
    constexpr std::uint32_t kViState = 0x80390000;
    mem.set_u32(kViStateRecordPointer, kViState);
    stand_in(runtime::os_call_address<controller_pak_probe_runtime>,
             [](std::uint8_t*, guest_context* c) { guest_return(c, osemu::kPakNoPak); });
    // A music and an effect player sounding.
    constexpr std::uint32_t kPlayers = 0x803A0000;
    mem.set_u32(kPlayerArray, kPlayers);
    mem.set_s32(kPlayerCount, 2);
    const velm_sound_player music{mem, kPlayers};
    const velm_sound_player effect{mem, kPlayers + velm_sound_player::kSize};
    for (const velm_sound_player* p : {&music, &effect}) {
        p->stream = 0x803B0000;
        p->fade = -1;
    }
    effect.effect_table = 0x803C0000;
    call(velm_scheduler_add_client, {kScheduler, kClientA, kClientQueue});
    velm_native_handle_wake_message.install([](std::uint8_t* rdram, guest_context* c) {
        if (GuestMemory{rdram}.u32(static_cast<std::uint32_t>(c->r[reg::sp]) + 16) == kEndMarker) {
            throw EndOfSchedulerScript{};
        }
        return false;
    });
    for (const std::uint32_t message : {kPreNmiMessage, kPreNmiMessage, kRetraceMessage, kEndMarker}) {
        call(message_send_runtime, {scheduler.interrupt_queue(), message, 0});
    }
    EXPECT_THROW(call(velm_scheduler_thread, {kScheduler}), EndOfSchedulerScript);
    EXPECT_EQ(mem.u32(kPreNmiFlag), 1u);
    EXPECT_EQ(next_message(kClientQueue), scheduler.pre_nmi_message());
    EXPECT_EQ(next_message(kClientQueue), scheduler.pre_nmi_message());
    EXPECT_EQ(next_message(kClientQueue), kScheduler);
    EXPECT_EQ(mem.u32(kRetracesTotal), 1u);
    EXPECT_EQ(mem.u32(kRetracesSinceStep), 1u);
    EXPECT_EQ(mem.f32(kViState + 0x24), 1.0f) << "the vertical scale is back to 1";
    const std::uint32_t probe = runtime::os_call_address<controller_pak_probe_runtime>;
    const std::vector<std::uint32_t> expected{probe, probe, probe, probe};
    EXPECT_EQ(called_addresses(), expected) << "every port's rumble reset";
    EXPECT_EQ(music.fade, 0) << "every sound group stops at the next sequencer call";
    EXPECT_EQ(effect.fade, 0);
    EXPECT_EQ(ctx.r[reg::sp], guest_sext32(kStackTop));
}

}  // namespace
