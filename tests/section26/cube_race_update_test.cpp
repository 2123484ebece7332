// The race's tick: the phases' lengths from the start to the leave, play that waits for all four
// finished flags past the countdown's end, the count-up's ranking, the results' messages and
// voices, pause only for humans during play, and the idle phase step past the table.
#include "game/section26/cube_race_update.h"

#include "game/section00/addresses.h"
#include "game/section00/scene_reset.h"
#include "game/section20/addresses.h"
#include "game/section20/minigame_messages.h"
#include "game/section20/minigame_pause.h"
#include "game/section26/addresses.h"
#include "game/section26/cube_race_lifecycle.h"
#include "section26_fixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace cube_race_update_test {

using namespace game::section26;
namespace s0 = game::section00;
namespace s20 = game::section20;
using section26_test::Section26Test;

constexpr std::int32_t kCharacters[kPlayerCount] = {4, 1, 5, 2};

class CubeRaceUpdate : public Section26Test {
protected:
    CubeRaceUpdate() {
        lockstep->expect_routines(velm_section20_definition(),
                                  {s20::fn::velm_minigame_pause_check, s20::fn::velm_minigame_pause_input,
                                   s20::fn::velm_minigame_pause_menu_input, s20::fn::velm_minigame_quit_confirm_input,
                                   s20::fn::velm_minigame_is_paused, s20::fn::velm_minigame_message_show,
                                   s20::fn::velm_minigame_timer_step, s20::fn::velm_minigame_timer_show});
        for (std::int32_t p = 0; p < kPlayerCount; ++p) {
            record(p).character = static_cast<std::int16_t>(kCharacters[p]);
            record(p).computer = 1;
            record(p).all_nine_timer = -1;
        }
        mem.set_s32(s0::kGameMode, 7);
        clear_effect();
        // Every message stays up for a while, so the tick's message step leaves it shown.
        for (std::uint32_t k = 0; k < 16; ++k) {
            mem.set_s32(s20::kMessageTable + s20::kMessageEntrySize * k + 4, 50);
        }
    }
    void tick() {
        if (lockstep) {
            lockstep->clear_events();
        }
        call(velm_s26_mini_801C69F8);
    }
    void at_phase(std::int32_t phase, std::int16_t countdown) const {
        mem.set_s32(kPhase, phase);
        mem.set_s16(kPhaseCountdown, countdown);
    }
};

TEST_F(CubeRaceUpdate, ThePhasesLastAsTheirCountdownsSayFromTheStartToTheLeave) {
    // Three hundred ticks only count; the next case checks each phase's change under the stand-in.
    lockstep.reset();
    for (std::int32_t p = 0; p < kPlayerCount; ++p) {
        record(p).finished = 1;
        record(p).score = static_cast<std::int16_t>(p);
    }
    at_phase(kPhaseStart, 0);
    std::vector<std::pair<std::int32_t, int>> runs;
    for (int t = 0; t < 400 && mem.s32(kPhase) < kPhaseLeft; ++t) {
        const std::int32_t phase = mem.s32(kPhase);
        if (runs.empty() || runs.back().first != phase) {
            runs.emplace_back(phase, 0);
        }
        ++runs.back().second;
        tick();
    }
    const std::vector<std::pair<std::int32_t, int>> expected = {{0, 1},  {1, 33}, {2, 11}, {3, 31}, {4, 41},  {5, 1},
                                                                {6, 46}, {7, 9},  {8, 30}, {9, 1},  {10, 101}};
    EXPECT_EQ(runs, expected);
    EXPECT_EQ(mem.s32(kPhase), kPhaseLeft);
    EXPECT_EQ(mem.s32(kLeaveCountdown), 16) << "the leave ran at the end of phase 10";
    EXPECT_EQ(mem.s16(kPlayTime), kRaceTime);
    EXPECT_EQ(mem.s16(kCountUpSteps), 9);
    EXPECT_EQ(record(3).rank, 0);
    EXPECT_EQ(record(0).rank, 3);
}

TEST_F(CubeRaceUpdate, EachPhaseChangeSetsItsCountdownAndNextPhase) {
    for (std::int32_t p = 0; p < kPlayerCount; ++p) {
        record(p).finished = 1;
    }
    struct Case {
        std::int32_t phase;
        std::int16_t countdown;
        std::int16_t steps;  // the count-up's counter, or phase 8's
        std::int32_t next;
        std::int16_t countdown_after;
    };
    for (const Case& c :
         {Case{0, 9, 0, 1, 32}, Case{1, 0, 0, 2, 10}, Case{1, 5, 0, 1, 4}, Case{2, 0, 0, 3, 30}, Case{3, 0, 0, 4, 40},
          Case{4, 0, 0, 5, 600}, Case{4, -3, 0, 5, 600}, Case{5, 20, 0, 6, 45}, Case{6, 0, 0, 7, 14},
          Case{7, 14, 3, 7, 14}, Case{7, 14, 8, 8, 5}, Case{8, 0, 2, 8, 5}, Case{8, 0, 4, 9, -1}, Case{8, 3, 4, 8, 2},
          Case{9, 0, 0, 10, 100}, Case{10, 0, 0, 11, -1}, Case{10, 1, 0, 10, 0}}) {
        at_phase(c.phase, c.countdown);
        mem.set_s16(c.phase == 7 ? kCountUpSteps : kResultSteps, c.steps);
        tick();
        EXPECT_EQ(mem.s32(kPhase), c.next) << c.phase << " " << c.countdown;
        EXPECT_EQ(mem.s16(kPhaseCountdown), c.countdown_after) << c.phase << " " << c.countdown;
    }
}

TEST_F(CubeRaceUpdate, PlayWaitsForAllFourPastTheEndOfTheCountdown) {
    // Player 0's first cube still creeps towards its stop, 5 degrees away, after the time is up.
    plant_face_table();
    mem.set_s16(kTargetFace, 2);
    cube(0, 0, 0).state = 1;
    set_angles(cube(0, 0, 0), 85.0f, 0.0f, 0.0f);
    cell(0, 0, 0).speed = 1;
    at_phase(kPhasePlay, 0);
    tick();
    EXPECT_EQ(mem.s32(kPhase), kPhasePlay);
    EXPECT_EQ(mem.s16(kPhaseCountdown), -1);
    for (std::int32_t p = 0; p < kPlayerCount; ++p) {
        EXPECT_EQ(record(p).stopped, kTimeUpStops) << "the time-up stops every column";
    }
    int ticks = 1;
    while (mem.s32(kPhase) == kPhasePlay && ticks < 200) {
        mem.set_s32(s20::kMessage, 99);
        tick();
        ++ticks;
    }
    // The cube turns 1 a tick from 85 to 90, the first tick too (its column is stopped only by
    // that tick's phase step), so it arrives in tick 5; its player's finish check comes before
    // that tick's countdown step, at -4, and play ends in the same tick.
    EXPECT_EQ(ticks, 5);
    EXPECT_EQ(record(0).finish_time, -4);
    EXPECT_EQ(record(1).finish_time, -1) << "the others finished in the first tick after the time-up";
    EXPECT_EQ(mem.s32(kPhase), 6);
    EXPECT_EQ(mem.s16(kPhaseCountdown), 45);
    EXPECT_EQ(mem.s32(s20::kMessage), 3);
}

TEST_F(CubeRaceUpdate, TheComputersCoolDownByOneATickOfPlay) {
    at_phase(kPhasePlay, 300);
    record(0).cool_down = 80;
    record(1).cool_down = 0;
    record(2).computer = 0;
    record(2).cool_down = 5;
    tick();
    EXPECT_EQ(record(0).cool_down, 79);
    EXPECT_EQ(record(1).cool_down, 79) << "stopped its column (a plan of 0 met), 80 again, then cooled";
    EXPECT_EQ(record(1).stopped, 1);
    EXPECT_EQ(record(2).cool_down, 5) << "a human's is left alone";
}

TEST_F(CubeRaceUpdate, TheResultsGiveTheSharedLeadOrEachWinnersMessageAndVoice) {
    struct Case {
        std::int16_t shared;
        std::int16_t character;
        std::int32_t message;
        std::int32_t voice;
    };
    for (const Case& c :
         {Case{1, 4, 12, -1}, Case{0, 4, 10, 152}, Case{0, 0, 6, 4}, Case{0, 3, 9, 185}, Case{0, 6, 12, -1}}) {
        at_phase(kPhaseResults, 7);
        mem.set_s16(kSharedLead, c.shared);
        for (std::int32_t p = 0; p < kPlayerCount; ++p) {
            record(p).rank = static_cast<std::int16_t>(p == 2 ? 0 : 1);
        }
        record(2).character = c.character;
        mem.set_s32(s20::kMessage, 99);
        clear_effect();
        tick();
        EXPECT_EQ(mem.s32(kPhase), kPhaseWinners);
        EXPECT_EQ(mem.s16(kPhaseCountdown), 100);
        EXPECT_EQ(mem.s32(s20::kMessage), c.message) << c.character;
        EXPECT_EQ(last_effect(), c.voice) << c.character;
    }
}

TEST_F(CubeRaceUpdate, OnlyHumansPauseAndOnlyInPlay) {
    at_phase(kPhasePlay, 300);
    tick();
    EXPECT_EQ(reported_calls(s20::fn::velm_minigame_pause_check), 0u) << "four computers cannot pause";
    record(1).computer = 0;
    record(3).computer = 0;
    tick();
    EXPECT_EQ(reported_calls(s20::fn::velm_minigame_pause_check), 2u);
    at_phase(kPhaseBeforePlay, 10);
    tick();
    EXPECT_EQ(reported_calls(s20::fn::velm_minigame_pause_check), 0u);
}

TEST_F(CubeRaceUpdate, APhasePastTheTableLeavesThePhaseStepIdle) {
    for (const std::int32_t phase : {kPhaseLeft, 12, 40, -1}) {
        at_phase(phase, 3);
        tick();
        EXPECT_EQ(mem.s32(kPhase), phase);
        EXPECT_EQ(mem.s16(kPhaseCountdown), 3);
        EXPECT_EQ(mem.s32(kLeaveCountdown), 0);
        // The leave's call hook stands at the phase step's end, which every such tick passes.
        EXPECT_EQ(reported_calls(fn::velm_s26_leave), 1u) << phase;
    }
}

}  // namespace cube_race_update_test
