// The UPDATE process over whole runs and single ticks: the phase lengths up to the hand-over, the
// play time, the pause check's answers, the countdown while paused, the voice step, and the play
// of a console without a voice unit, which the second controller steers without a forced pause.
#include "game/section00/addresses.h"
#include "game/section00/collision.h"
#include "game/section00/game_modes.h"
#include "game/section00/object_parts.h"
#include "game/section00/process_slots.h"
#include "game/section00/sprite_anims.h"
#include "game/section00/voice_manager.h"
#include "game/section20/minigame_messages.h"
#include "game/section20/minigame_pause.h"
#include "game/section20/minigame_scene.h"
#include "game/section24/actor_motion.h"
#include "game/section24/update_process.h"
#include "osemu/os_records.h"
#include "section24_fixture.h"
#include "test_support/minigame_lockstep.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace update_test {

using namespace game::section24;
namespace s0 = game::section00;
namespace s20 = game::section20;
using test_support::MinigameHookEvent;

constexpr std::int32_t kLeaveTicks = 16;

class Update : public section24_test::Section24Test {
protected:
    Update() {
        mem.set_f64(kDegreesToRadians, 0.017453292519943295);
        mem.set_f64(kUnsignedBias, 4294967296.0);
        stand_ins({s0::fn::velm_object_part_set_anim_paused, s0::fn::velm_object_part_advance_anim,
                   s0::fn::velm_object_part_sprite_anim_step, s0::fn::velm_object_part_start_sprite_anim,
                   s0::fn::velm_object_part_set_animation, s0::fn::velm_object_part_set_anim_time,
                   s0::fn::velm_object_part_get_anim_length, s0::fn::velm_object_part_get_anim_time,
                   s0::fn::velm_collision_query_height, s20::fn::velm_minigame_stream_scene_objects,
                   s20::fn::velm_minigame_timer_step, s20::fn::velm_minigame_timer_show});
        stand_in(s0::fn::velm_object_part_anim_ended, [](std::uint8_t*, guest_context* c) { guest_return(c, 0); });
        stand_in(s0::fn::velm_voice_find_port, [this](std::uint8_t*, guest_context* c) { guest_return(c, port); });
        stand_in(s0::fn::velm_voice_get_word, [this](std::uint8_t*, guest_context* c) { guest_return_s32(c, word); });
        stand_ins({s0::fn::velm_voice_start, s0::fn::velm_voice_stop});
        stand_in(s20::fn::velm_minigame_is_paused,
                 [this](std::uint8_t*, guest_context* c) { guest_return(c, paused ? 1 : 0); });
        stand_in(s20::fn::velm_minigame_pause_check,
                 [this](std::uint8_t*, guest_context* c) { guest_return(c, pause_answer); });
        // The game set-up's globals and a goal no run reaches.
        mem.set_s32(kPhaseTimer, 20);
        mem.set_s32(kPhase, 0);
        mem.set_s32(kCommandWord, -1);
        mem.set_s32(kGoalCount, 1000);
        place(kActorSlot, 0.0f, 0.0f, 0.0f);
    }
    void tick() { call(velm_s24_mini_801C94D0); }
    // Whether the tick installed the hand-over, releasing the scene at the switch: the update
    // slot takes the initial game process and the draw slot none. Clears the switch again.
    bool installed() const {
        const bool switched = mem.u32(s0::kPendingSwitch) == s0::kSwitchReleasingScene;
        if (switched) {
            EXPECT_EQ(s0::process_slots(mem)[0].entry, s0::fn::velm_initial_game_process);
            EXPECT_EQ(s0::process_slots(mem)[1].entry, 0u);
        }
        mem.set_u32(s0::kPendingSwitch, s0::kNoSwitch);
        return switched;
    }

    bool paused = false;
    std::uint32_t pause_answer = 0;
    std::uint32_t port = 0xFF;  // no voice unit in any port
    std::int32_t word = -1;
};

TEST_F(Update, WithoutTheGoalThePhasesRunTheirLengthsAndHandOverAtTick3802) {
    std::vector<int> phase_starts;
    std::vector<int> installs;
    std::int32_t phase = 0;
    for (int t = 1; t <= 3810; ++t) {
        tick();
        if (mem.s32(kPhase) != phase) {
            phase = mem.s32(kPhase);
            phase_starts.push_back(t + 1);  // the tick the new phase is first seen
        }
        if (installed()) {
            installs.push_back(t);
        }
    }
    // Phases 0-4 take 21 + 41 + 3601 + 61 + 61 ticks, phase 5 one.
    ASSERT_GE(phase_starts.size(), 5u);
    EXPECT_EQ(phase_starts[0], 22);
    EXPECT_EQ(phase_starts[1], 63);
    EXPECT_EQ(phase_starts[2], 3664);
    EXPECT_EQ(phase_starts[3], 3725);
    EXPECT_EQ(phase_starts[4], 3786);
    EXPECT_EQ(mem.s32(kPlayTime), 3600);
    // First at tick 3802, then on every later tick.
    EXPECT_EQ(installs, (std::vector<int>{3802, 3803, 3804, 3805, 3806, 3807, 3808, 3809, 3810}));
    EXPECT_EQ(mem.s32(kLeaveCountdown), 1);
    const auto shown = calls_of(s20::fn::velm_minigame_timer_show);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].args[0], 3600u);
    EXPECT_EQ(shown[0].args[1], 1u);
}

TEST_F(Update, TheGoalEndsPlayEarly) {
    mem.set_s32(kPhase, 2);
    mem.set_s32(kPhaseTimer, 3600);
    mem.set_s32(kGoalCount, 3);
    actor().gone = 3;
    for (int t = 0; t < 5; ++t) {
        tick();
    }
    EXPECT_EQ(mem.s32(kPhase), 3);
    // The phase step counts the first tick before the actor's goal check zeroes the timer; the
    // second tick ends play.
    EXPECT_EQ(mem.s32(kPlayTime), 1);
}

// No voice unit on a PC: the game's forced START is left out, so play is not paused and the second
// controller's buttons give the actor its commands.
TEST_F(Update, WithoutAVoiceUnitPlayIsNotPausedAndThePadSteers) {
    mem.set_s32(kPhase, 2);
    mem.set_s32(kPhaseTimer, 3600);
    mem.set_f32(kHeadingOffsets, 40.0f);
    mem.set_u16(s0::kPadNewlyPressed + 2, 0x0800);  // D-up on controller 1: direction 0
    tick();
    EXPECT_EQ(mem.u16(s0::kPadNewlyPressed) & osemu::kContButtonStart, 0);
    EXPECT_EQ(actor().state, 0);
    EXPECT_EQ(actor().turn_step, -10.0f);
    EXPECT_EQ(mem.s32(kPhaseTimer), 3599);
    EXPECT_EQ(calls_of(s20::fn::velm_minigame_pause_check).size(), 1u);
}

// A unit in another port than the fourth counts as missing; neither pauses the game.
TEST_F(Update, NoPortForcesAPause) {
    mem.set_s32(kPhase, 2);
    mem.set_s32(kPhaseTimer, 3600);
    for (const std::uint32_t answer : {0u, 1u, 2u, 3u, 0xFFu}) {
        port = answer;
        tick();
        EXPECT_EQ(mem.u16(s0::kPadNewlyPressed) & osemu::kContButtonStart, 0) << answer;
    }
    EXPECT_EQ(calls_of(s0::fn::velm_voice_find_port).size(), 5u);
}

struct PauseCase {
    const char* name;
    std::uint32_t answer;
    bool goes_on;
    bool leaves;
};

const PauseCase kPauseCases[] = {
    {"PausedSkipsTheTick", 1, false, false},
    {"QuitLeavesAndSkipsTheTick", 2, false, true},
    {"PlayGoesOn", 0, true, false},
    {"AnyOtherAnswerGoesOn", 3, true, false},
};

class PauseCheck : public Update, public ::testing::WithParamInterface<PauseCase> {};

TEST_P(PauseCheck, DecidesTheTick) {
    const PauseCase& c = GetParam();
    mem.set_s32(kPhase, 2);
    mem.set_s32(kPhaseTimer, 100);
    pause_answer = c.answer;
    tick();
    EXPECT_EQ(mem.s32(kPhaseTimer), c.goes_on ? 99 : 100);
    EXPECT_EQ(mem.s32(kLeaveCountdown), c.leaves ? kLeaveTicks : 0);
}

INSTANTIATE_TEST_SUITE_P(Answers, PauseCheck, ::testing::ValuesIn(kPauseCases),
                         [](const ::testing::TestParamInfo<PauseCase>& info) { return std::string(info.param.name); });

TEST_F(Update, PauseCheckOnlyInPlayAndNotWhenDisabled) {
    mem.set_s32(kPhase, 1);
    mem.set_s32(kPhaseTimer, 100);
    tick();
    mem.set_s32(kPhase, 2);
    actor().pause_disabled = 1;
    tick();
    EXPECT_TRUE(calls_of(s20::fn::velm_minigame_pause_check).empty());
    EXPECT_EQ(mem.s32(kPhaseTimer), 98);
}

TEST_F(Update, CountdownWhilePausedRunsAloneAndInstallsAtOne) {
    mem.set_s32(kPhase, 6);
    mem.set_s32(kPhaseTimer, 9);
    mem.set_s32(kLeaveCountdown, 3);
    paused = true;
    tick();
    EXPECT_EQ(mem.s32(kLeaveCountdown), 2);
    EXPECT_EQ(mem.s32(kPhaseTimer), 9);
    tick();
    EXPECT_FALSE(installed());
    tick();
    EXPECT_EQ(mem.s32(kLeaveCountdown), 1);
    EXPECT_TRUE(installed());
    paused = false;
    tick();
    EXPECT_TRUE(installed());
    EXPECT_EQ(mem.s32(kPhaseTimer), 8);  // not paused: the phase machine runs on
}

struct VoiceCase {
    const char* name;
    std::uint16_t held;
    bool listens;
};

const VoiceCase kVoiceCases[] = {
    {"A", 0x8000, true},  {"B", 0x4000, true},  {"Z", 0x2000, true},         {"Start", 0x1000, false},
    {"L", 0x0020, false}, {"R", 0x0010, false}, {"CButtons", 0x000F, false}, {"DPad", 0x0F00, false},
};

class VoiceStep : public Update, public ::testing::WithParamInterface<VoiceCase> {};

// The unit listens while a listening button is held and the recognised word is the command; the
// release stops it.
TEST_P(VoiceStep, ListensWhileAOrBOrZIsHeld) {
    const VoiceCase& c = GetParam();
    word = 27;
    mem.set_s32(kCommandWord, 5);
    mem.set_u16(s0::kPadHeld, c.held);
    call(velm_s24_voice_listen);
    call(velm_s24_voice_listen);
    EXPECT_EQ(mem.s32(kListening), c.listens ? 1 : 0);
    EXPECT_EQ(mem.s32(kCommandWord), c.listens ? 27 : 5);
    EXPECT_EQ(calls_of(s0::fn::velm_voice_start).size(), c.listens ? 1u : 0u);
    mem.set_u16(s0::kPadHeld, 0);
    call(velm_s24_voice_listen);
    EXPECT_EQ(mem.s32(kListening), 0);
    EXPECT_EQ(calls_of(s0::fn::velm_voice_stop).size(), c.listens ? 1u : 0u);
}

TEST_F(Update, NoRecognisedWordIsNoCommand) {
    mem.set_s32(kCommandWord, 5);
    mem.set_u16(s0::kPadHeld, 0x8000);
    call(velm_s24_voice_listen);
    EXPECT_EQ(mem.s32(kCommandWord), -1);
}

INSTANTIATE_TEST_SUITE_P(Buttons, VoiceStep, ::testing::ValuesIn(kVoiceCases),
                         [](const ::testing::TestParamInfo<VoiceCase>& info) { return std::string(info.param.name); });

TEST_F(Update, EndPhasesClearTheListeningFlag) {
    for (const std::int32_t phase : {3, 4}) {
        mem.set_s32(kPhase, phase);
        mem.set_s32(kPhaseTimer, 10);
        mem.set_s32(kListening, 1);
        tick();
        EXPECT_EQ(mem.s32(kListening), 0);
    }
}

// The tick's report: opened and closed by its boundaries on every path, the leave call's hook on
// every tick that reaches the phase machine, the timer step's on every tick.
TEST_F(Update, EveryTickIsOneRecording) {
    test_support::MinigameLockstep lockstep;
    for (const std::int32_t phase : {0, 1, 2, 3, 4, 5, 6}) {
        for (const std::uint32_t answer : {0u, 1u, 2u}) {
            for (const std::int32_t countdown : {0, 1, 4}) {
                for (const bool pause : {false, true}) {
                    mem.set_s32(kPhase, phase);
                    mem.set_s32(kPhaseTimer, phase == 1 ? 0 : 5);
                    mem.set_s32(kLeaveCountdown, countdown);
                    mem.set_u16(s0::kPadHeld, phase == 2 ? 0x8000 : 0);
                    pause_answer = answer;
                    paused = pause;
                    lockstep.clear_events();
                    test_support::run_as_caller(lockstep, ctx, [&] { tick(); });
                    const std::vector<MinigameHookEvent>& events = lockstep.events();
                    ASSERT_GE(events.size(), 3u);
                    EXPECT_EQ(events.front(), (MinigameHookEvent{MinigameHookEvent::boundary, kRomAddress,
                                                                 fn::velm_s24_mini_801C94D0}));
                    const MinigameHookEvent& exit = events[events.size() - 2];
                    EXPECT_EQ(exit.kind, MinigameHookEvent::boundary);
                    EXPECT_EQ(exit.flag, 1u);
                    std::size_t leave_hooks = 0;
                    std::size_t timer_hooks = 0;
                    bool phase_step = false;
                    for (const MinigameHookEvent& event : events) {
                        leave_hooks += event.kind == MinigameHookEvent::call && event.address == fn::velm_s24_leave;
                        timer_hooks +=
                            event.kind == MinigameHookEvent::call && event.address == s20::fn::velm_minigame_timer_step;
                        phase_step |=
                            event.kind == MinigameHookEvent::call && event.address == fn::velm_s24_mini_801C9354;
                    }
                    EXPECT_EQ(timer_hooks, 1u);
                    // The quit's own leave call and the join's hook.
                    EXPECT_GE(leave_hooks, phase_step ? 1u : 0u);
                }
            }
        }
    }
}

}  // namespace update_test
