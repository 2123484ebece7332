// The battle's update reported to the minigame recorder, run under the lockstep stand-in over
// its paths: every reported word is what the routines then do, each address holds one word
// inside its routine, each tick opens and closes one recording, and the call hooks stand where
// the game's code puts them, also where a branch reaches them without the call.
#include "game/section00/addresses.h"
#include "game/section20/addresses.h"
#include "game/section20/minigame_messages.h"
#include "game/section20/minigame_pause.h"
#include "game/section28/camera_moves.h"
#include "game/section28/object_pass.h"
#include "game/section28/pending.h"
#include "game/section28/phases.h"
#include "section28_fixture.h"
#include "test_support/minigame_lockstep.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace recording_test {

using namespace section28_test;
using test_support::MinigameHookEvent;
namespace s0 = game::section00;
namespace s20 = game::section20;
namespace fn = game::section28::fn;

using Calls = std::vector<std::pair<std::uint32_t, std::uint32_t>>;

class UpdateRecording : public Section28Test {
protected:
    UpdateRecording() {
        lockstep.expect_routines(velm_section28_definition(), recorded_routines());
        lockstep.expect_routines(velm_section20_definition(),
                                 {s20::fn::velm_minigame_pause_check, s20::fn::velm_minigame_pause_input,
                                  s20::fn::velm_minigame_pause_menu_input, s20::fn::velm_minigame_quit_confirm_input,
                                  s20::fn::velm_minigame_is_paused, s20::fn::velm_minigame_message_show,
                                  s20::fn::velm_minigame_timer_step, s20::fn::velm_minigame_timer_show});
        set_computers({1, 0, 1, 1});
        set_characters({0, 1, 4, 2});
    }

    // One tick under the stand-in: it must find nothing, and the update leaves the saved registers.
    void tick() {
        test_support::run_as_caller(lockstep, ctx, [&] { call(velm_s28_mini_801C7EF4); });
        const std::vector<MinigameHookEvent>& events = lockstep.events();
        ASSERT_FALSE(events.empty());
        EXPECT_EQ(events.front(), (MinigameHookEvent{MinigameHookEvent::boundary, s28::kRomAddress, 0x801C7EF4}));
        std::size_t boundaries = 0;
        for (const MinigameHookEvent& event : events) {
            boundaries += event.kind == MinigameHookEvent::boundary ? 1 : 0;
        }
        EXPECT_EQ(boundaries, 2u);
        // The exit comes before the delay slot's stack release, the tick's last word.
        ASSERT_GE(events.size(), 2u);
        const MinigameHookEvent& exit = events[events.size() - 2];
        EXPECT_EQ(exit.kind, MinigameHookEvent::boundary);
        EXPECT_EQ(exit.flag, 1u);
    }
    // The section-28 calls the tick reported: callee and flag.
    Calls section_calls() const {
        Calls out;
        for (const MinigameHookEvent& event : lockstep.events()) {
            if (event.kind == MinigameHookEvent::call && event.section == s28::kRomAddress) {
                out.emplace_back(event.address, event.flag);
            }
        }
        return out;
    }

    test_support::MinigameLockstep lockstep;
};

// The tail every tick that reaches the phase switch's end reports: the leave routine's hook at
// the join, the camera orbit, the message step and the timer step at the epilogue.
Calls tail() { return {{0x801C3680, 1}, {0x8002F064, 0}, {0x801BB538, 0}, {0x801BB810, 1}}; }
// What every full tick reports before its phase switch.
Calls head(bool pause_check) {
    Calls calls{{0x800300C4, 0}, {0x80030FA8, 0}};
    if (pause_check) {
        calls.emplace_back(0x801BD154, 1);
    }
    // The hit pass asks each flying-object record 10..59 whether it is a harmful blast.
    for (int k = 10; k < 60; ++k) {
        calls.emplace_back(0x801C70DC, 0);
    }
    calls.emplace_back(0x801C7304, 1);
    for (int p = 0; p < 4; ++p) {
        calls.emplace_back(0x801C6CEC, 1);
        calls.emplace_back(0x801C7570, 1);
        calls.emplace_back(0x801C3D88, 1);
    }
    calls.emplace_back(0x801C4E24, 1);
    calls.emplace_back(0x801C3AAC, 1);
    return calls;
}
Calls joined(Calls a, const Calls& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST_F(UpdateRecording, AWholeGameReportsEveryWordItDoes) {
    set_hit_points({5, 3, 5, 1});
    set_phase(s28::kPhaseIntro, 32);
    // Short phases keep the run cheap: each phase is entered and left, and each camera move is
    // planned and stepped a few times.
    for (int t = 0; t < 400 && mem.u32(s0::kPendingSwitch) == 0; ++t) {
        const std::int16_t left = phase_timer();
        if ((phase() == s28::kPhaseReady || phase() == s28::kPhasePlay) && left > 3) {
            mem.set_s16(s28::kPhaseTimer, 3);
        } else if ((phase() == s28::kPhaseFinish && left == 57) || (phase() == s28::kPhaseResults && left == 77)) {
            mem.set_s16(s28::kPhaseTimer, static_cast<std::int16_t>(left == 57 ? 21 : 41));
        }
        tick();
    }
    EXPECT_EQ(mem.u32(s0::kPendingSwitch), 2u);
}

TEST_F(UpdateRecording, ThePhaseSwitchesCallsAndTheirHooks) {
    struct Case {
        const char* name;
        std::int32_t phase;
        std::int16_t timer;
        std::int16_t draw;
        Calls between;  // after the head, before the tail
    };
    const std::uint32_t kAngleAdd = 0x80031A0C, kIntroStep = 0x801C763C, kPlan = 0x801C76B4, kStep = 0x801C7994,
                        kFew = 0x801C3A74;
    const std::vector<Case> cases{
        {"IntroBeforeTheSweep", 0, 31, 0, {}},
        {"IntroSweep", 0, 30, 0, {{kAngleAdd, 0}, {kAngleAdd, 0}, {kIntroStep, 1}}},
        {"Ready", 1, 9, 0, {}},
        {"Play", 2, 9, 0, {{kFew, 0}}},
        {"FinishPlan", 3, 61, 0, {{kPlan, 1}}},
        {"FinishStep", 3, 59, 0, {{kStep, 1}}},
        {"FinishStill", 3, 20, 0, {}},
        {"ResultsPlan", 4, 81, 0, {{kPlan, 1}, {kStep, 1}}},
        {"ResultsStep", 4, 41, 0, {{kStep, 1}}},
        {"ResultsStill", 4, 40, 0, {{kStep, 1}}},
        {"ResultsDraw", 4, 60, 1, {{kStep, 1}}},
        {"Idle", 7, 0, 0, {}},
    };
    // No winner's voice is due: those calls have a test of their own.
    for (std::uint32_t p = 0; p < s28::kPlayerCount; ++p) {
        player(p).result_rank = 2;
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        set_phase(c.phase, c.timer);
        mem.set_s16(s28::kDrawFlag, c.draw);
        tick();
        EXPECT_EQ(section_calls(), joined(joined(head(c.phase == 2), c.between), tail()));
    }
}

TEST_F(UpdateRecording, EnteringEachPhaseReportsItsFrameworkCalls) {
    struct Case {
        std::int32_t phase;
        Calls calls;  // of the phase routine
    };
    const std::uint32_t kShow = 0x801BB6BC, kTimer = 0x801BBABC;
    set_hit_points({1, 2, 2, 0});
    for (const Case& c : {Case{0, {{kShow, 1}}}, Case{1, {{kShow, 1}, {kTimer, 1}}}, Case{2, {{kTimer, 1}, {kShow, 1}}},
                          Case{3, {{0x801C380C, 1}, {kShow, 1}}}, Case{4, {}}}) {
        SCOPED_TRACE(c.phase);
        set_phase(c.phase, 0);
        lockstep.clear_events();
        call(velm_s28_mini_801C3AAC);
        lockstep.settle();
        for (const std::string& fault : lockstep.faults()) {
            ADD_FAILURE() << fault;
        }
        Calls seen;
        for (const MinigameHookEvent& event : lockstep.events()) {
            if (event.kind == MinigameHookEvent::call && event.section == s28::kRomAddress) {
                seen.emplace_back(event.address, event.flag);
            }
        }
        EXPECT_EQ(seen, c.calls);
    }
}

TEST_F(UpdateRecording, TheEarlyEndsReportTheTimerStepBeforeTheExit) {
    // A human's START pauses the play.
    set_phase(s28::kPhasePlay, 100);
    mem.set_u16(s0::kPadNewlyPressed + 2, 0x1000);
    tick();
    EXPECT_EQ(section_calls(), (Calls{{0x800300C4, 0}, {0x80030FA8, 0}, {0x801BD154, 1}, {0x801BB810, 1}}));
    // While the countdown runs, the pause word ends the tick.
    mem.set_u16(s0::kPadNewlyPressed + 2, 0);
    mem.set_u32(s28::kLeaveCountdown, 5);
    tick();
    EXPECT_EQ(section_calls(), (Calls{{0x800300C4, 0}, {0x80030FA8, 0}, {0x801BD148, 0}, {0x801BB810, 1}}));
    EXPECT_EQ(mem.u32(s28::kLeaveCountdown), 4u);
    // The last count stops the sound and installs the first process.
    mem.set_u32(s28::kLeaveCountdown, 1);
    tick();
    EXPECT_EQ(
        section_calls(),
        (Calls{{0x800300C4, 0}, {0x80030FA8, 0}, {0x800446A0, 0}, {0x800280DC, 0}, {0x801BD148, 0}, {0x801BB810, 1}}));
    EXPECT_EQ(mem.u32(s28::kLeaveCountdown), 1u);
}

TEST_F(UpdateRecording, QuittingCallsTheLeaveRoutineAndEndsTheTick) {
    set_phase(s28::kPhasePlay, 100);
    mem.set_s32(s20::kPaused, 1);
    mem.set_s32(s20::kPausePlayer, 1);
    mem.set_s32(s20::kPauseResult, 2);
    tick();
    const Calls seen = section_calls();
    ASSERT_GE(seen.size(), 3u);
    EXPECT_EQ(seen[seen.size() - 2], (std::pair<std::uint32_t, std::uint32_t>{0x801C3680, 1}));
    EXPECT_EQ(seen.back(), (std::pair<std::uint32_t, std::uint32_t>{0x801BB810, 1}));
    EXPECT_EQ(mem.u32(s28::kLeaveCountdown), 16u);
}

}  // namespace recording_test
