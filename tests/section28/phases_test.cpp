// The battle's phases tick by tick through the real update process: how long each phase lasts,
// how the results are decided and shown, the early end of play, the pause and the way out.
#include "game/section28/phases.h"
#include "game/section00/addresses.h"
#include "game/section00/game_modes.h"
#include "game/section00/process_slots.h"
#include "game/section00/scene_reset.h"
#include "game/section00/sound_interface.h"
#include "game/section20/addresses.h"
#include "game/section20/minigame_messages.h"
#include "game/section20/minigame_pause.h"
#include "game/section28/blast_hits.h"
#include "game/section28/camera_moves.h"
#include "game/section28/object_pass.h"
#include "game/section28/pending.h"
#include "section28_fixture.h"
#include "test_support/minigame_game_checks.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace phases_test {

using namespace section28_test;
namespace s0 = game::section00;
namespace s20 = game::section20;
namespace fn = game::section28::fn;

constexpr std::int16_t kUntouchedDelay = 0x55;
constexpr std::int32_t kNoVoice = -7;

class BattlePhases : public Section28Test {
protected:
    BattlePhases() {
        set_computers({1, 1, 1, 1});
        set_characters({0, 1, 2, 4});
        set_phase(s28::kPhaseIntro, s28::kIntroTicks);
        clear_voice();
        stand_in(s20::fn::velm_minigame_message_show);
        // Counted here to tell which ticks reach the play step; the hits have their own tests.
        stand_in(fn::velm_s28_hit_pass);
    }
    // The messages shown so far: number and placement.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> messages() const {
        std::vector<std::pair<std::uint32_t, std::uint32_t>> shown;
        for (const test_support::RecordedCall& c : calls.calls()) {
            if (c.address == s20::fn::velm_minigame_message_show) {
                shown.emplace_back(c.args[0], c.args[1]);
            }
        }
        return shown;
    }
    void tick() { call(velm_s28_mini_801C7EF4); }
    // The voice a tick played, as the first effect slot keeps it without a sound player.
    std::int32_t voice() const { return s0::velm_sound_slot{mem, s0::kEffectSlots}.id; }
    void clear_voice() const { s0::velm_sound_slot{mem, s0::kEffectSlots}.id = kNoVoice; }
    std::size_t calls_of(std::uint32_t address) const {
        std::size_t n = 0;
        for (const std::uint32_t called : called_addresses()) {
            n += called == address ? 1 : 0;
        }
        return n;
    }
    // Runs ticks until the leave countdown has installed the next process; the phase after each.
    std::vector<std::int32_t> run_to_the_switch(std::size_t limit) {
        std::vector<std::int32_t> phases;
        while (mem.u32(s0::kPendingSwitch) == 0 && phases.size() < limit) {
            tick();
            phases.push_back(phase());
        }
        return phases;
    }
};

using Runs = std::vector<std::pair<std::int32_t, int>>;
using Messages = std::vector<std::pair<std::uint32_t, std::uint32_t>>;

TEST_F(BattlePhases, AWholeGameRunsEachPhaseForItsTicksAndSwitchesSixteenTicksAfterLeaving) {
    set_hit_points({6, 5, 4, 3});
    const std::vector<std::int32_t> phases = run_to_the_switch(3000);
    // The leave routine runs in the one tick of phase 5; the 16th tick after it installs the
    // game's first process, while the phases past 5 count on and do nothing.
    Runs expected{{0, 40}, {1, 31}, {2, 1801}, {3, 81}, {4, 81}, {5, 1}};
    for (std::int32_t idle = 6; idle <= 21; ++idle) {
        expected.emplace_back(idle, 1);
    }
    EXPECT_EQ(test_support::phase_runs(phases), expected);
    EXPECT_EQ(mem.u32(s0::kPendingSwitch), 2u);
    EXPECT_EQ(s0::process_slots(mem)[0].entry, s0::fn::velm_initial_game_process);
    EXPECT_EQ(mem.s32(s0::kGameMode), 37);
    EXPECT_EQ(mem.u8(s0::kGameModeBytes + 37), 3);
    // The sweep leaves the target at (300, 300) with the yaw at 45; the finish move takes it to
    // x 0, y 110, yaw 0 in steps of -7.5, -4.75, -1.125, and the winner's to player 0's mirrored
    // view, x -215, y 120, in steps of -5.375 and 0.25, all exact; its yaw's 40 steps of 0.975
    // end at 38.999996.
    EXPECT_EQ(mem.f32(s28::kCamera + 0x00), -215.0f);
    EXPECT_EQ(mem.f32(s28::kCamera + 0x04), 120.0f);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(mem.f32(s28::kCamera + 0x1C)), 0x421BFFFFu);
    EXPECT_EQ(mem.s16(s28::kPlayTime), 1800);
    EXPECT_EQ(player(0).result_rank, 0);
    EXPECT_EQ(mem.s16(s28::kDrawFlag), 0);
    EXPECT_EQ(messages(), (Messages{{1, 0}, {2, 0}, {3, 0}, {6, 1}})) << "the winner's message is character 0 + 6";
}

TEST_F(BattlePhases, APlayWithOneActorLeftEndsInTheTickAfterItsTimerIsZeroed) {
    set_phase(s28::kPhasePlay, 700);
    set_hit_points({0, 3, 0, 0});
    tick();
    EXPECT_EQ(phase(), s28::kPhasePlay);
    EXPECT_EQ(phase_timer(), 0);
    tick();
    EXPECT_EQ(phase(), s28::kPhaseFinish);
    EXPECT_EQ(phase_timer(), s28::kFinishTicks);
    EXPECT_EQ(messages(), (Messages{{3, 0}}));
}

TEST_F(BattlePhases, AFourWayTieShowsTheDrawMessageAndLeavesTheCameraAndTheVoicesAlone) {
    set_hit_points({2, 2, 2, 2});
    set_characters({3, 5, 3, 5});
    set_phase(s28::kPhaseFinish, 0);
    mem.set_u32(s28::kCameraMoveStart, 0x5E47);
    for (int t = 0; t < 82; ++t) {
        tick();
        EXPECT_EQ(voice(), kNoVoice) << "tick " << t;
    }
    EXPECT_EQ(phase(), s28::kPhaseLeave);
    for (std::uint32_t p = 0; p < s28::kPlayerCount; ++p) {
        EXPECT_EQ(player(p).result_rank, 4) << p;
    }
    EXPECT_EQ(mem.s16(s28::kDrawFlag), 1);
    EXPECT_EQ(messages(), (Messages{{12, 1}}));
    EXPECT_EQ(mem.u32(s28::kCameraMoveStart), 0x5E47u) << "no camera plan";
    EXPECT_EQ(mem.f32(s28::kCamera + 4), 0.0f) << "no camera step";
}

// Each winner's voice plays in the tick its delay names after the results begin, also when first
// place is shared; the tied winners' camera stays.
TEST_F(BattlePhases, TiedWinnersVoicesPlayAtTheirDelays) {
    set_hit_points({4, 1, 4, 0});
    set_characters({0, 1, 4, 2});  // delays 8 and 6, voices 4 and 152
    set_phase(s28::kPhaseFinish, 0);
    mem.set_u32(s28::kCameraMoveStart, 0x5E47);
    std::vector<std::pair<int, std::int32_t>> voices;
    for (int t = 0; t < 30; ++t) {
        tick();
        if (voice() != kNoVoice) {
            voices.emplace_back(t, voice());
            clear_voice();
        }
    }
    // Tick 0 enters the results with the timer at 80; delay d plays in tick d.
    EXPECT_EQ(voices, (std::vector<std::pair<int, std::int32_t>>{{6, 152}, {8, 4}}));
    EXPECT_EQ(mem.s16(s28::kDrawFlag), 1);
    EXPECT_EQ(messages(), (Messages{{12, 1}}));
    EXPECT_EQ(mem.u32(s28::kCameraMoveStart), 0x5E47u) << "no camera plan";
}

TEST_F(BattlePhases, ALoneWinnerGetsTheCameraMoveAndItsMessage) {
    set_hit_points({1, 5, 2, 0});
    set_characters({0, 3, 1, 2});
    set_phase(s28::kPhaseFinish, 0);
    tick();
    EXPECT_EQ(voice(), 185) << "character 3 speaks at once";
    EXPECT_EQ(messages(), (Messages{{9, 1}}));
    // Player 1's view, unmirrored, from x 0 and y 0 in steps of 5.375 and 3.
    EXPECT_EQ(mem.f32(s28::kCameraMoveDelta), 5.375f);
    for (int t = 0; t < 45; ++t) {
        tick();
    }
    EXPECT_EQ(mem.f32(s28::kCamera + 0x00), 215.0f);
    EXPECT_EQ(mem.f32(s28::kCamera + 0x04), 120.0f);
}

struct DecisionCase {
    const char* name;
    std::array<std::int16_t, 4> hit_points;
    std::array<std::int16_t, 4> characters;
    std::array<std::int16_t, 4> ranks;
    std::int16_t draw;
    std::array<std::int16_t, 4> delays;
};

const DecisionCase kDecisionCases[] = {
    {"OneWinner", {6, 2, 0, 1}, {1, 2, 3, 4}, {0, 1, 3, 2}, 0, {20, kUntouchedDelay, kUntouchedDelay, kUntouchedDelay}},
    {"TwoShareFirst", {5, 0, 5, 1}, {0, 1, 4, 2}, {0, 3, 0, 2}, 1, {8, kUntouchedDelay, 6, kUntouchedDelay}},
    {"ThreeShareFirst", {2, 2, 0, 2}, {5, 2, 0, 3}, {0, 0, 3, 0}, 1, {0, 24, kUntouchedDelay, 0}},
    {"AllFourTie",
     {3, 3, 3, 3},
     {0, 1, 2, 3},
     {4, 4, 4, 4},
     1,
     {kUntouchedDelay, kUntouchedDelay, kUntouchedDelay, kUntouchedDelay}},
    {"NegativeHitPointsRankBelowZero",
     {-1, 0, -4, 0},
     {4, 4, 4, 4},
     {2, 0, 3, 0},
     1,
     {kUntouchedDelay, 6, kUntouchedDelay, 6}},
    {"ACharacterPastTheTablesKeepsItsDelay",
     {1, 3, 2, 0},
     {0, 6, 1, -1},
     {2, 0, 1, 3},
     0,
     {kUntouchedDelay, kUntouchedDelay, kUntouchedDelay, kUntouchedDelay}},
};

std::ostream& operator<<(std::ostream& out, const DecisionCase& c) { return out << c.name; }

class ResultDecision : public BattlePhases, public ::testing::WithParamInterface<DecisionCase> {};

TEST_P(ResultDecision, RanksByHitPointsAndSetsTheWinnersVoiceDelays) {
    const DecisionCase& c = GetParam();
    set_hit_points(c.hit_points);
    set_characters(c.characters);
    for (std::uint32_t p = 0; p < s28::kPlayerCount; ++p) {
        player(p).result_rank = static_cast<std::int16_t>(9 + p);
        player(p).voice_delay = kUntouchedDelay;
    }
    call(velm_s28_mini_801C380C);
    for (std::uint32_t p = 0; p < s28::kPlayerCount; ++p) {
        EXPECT_EQ(player(p).result_rank, c.ranks[p]) << "player " << p;
        EXPECT_EQ(player(p).voice_delay, c.delays[p]) << "player " << p;
    }
    EXPECT_EQ(mem.s16(s28::kDrawFlag), c.draw);
}

INSTANTIATE_TEST_SUITE_P(Cases, ResultDecision, ::testing::ValuesIn(kDecisionCases),
                         [](const ::testing::TestParamInfo<DecisionCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(BattlePhases, FewPlayersLeftCountsTheActorsWithHitPoints) {
    struct Case {
        std::array<std::int16_t, 4> hit_points;
        std::uint32_t few;
    };
    for (const Case c : {Case{{0, 0, 0, 0}, 1}, Case{{0, 0, 1, 0}, 1}, Case{{0, 1, 0, 2}, 0}, Case{{-2, 6, -1, 0}, 1},
                         Case{{6, 6, 6, 6}, 0}, Case{{1, 1, 1, 0}, 0}}) {
        set_hit_points(c.hit_points);
        EXPECT_EQ(call(velm_s28_few_players_left).v0(), c.few)
            << c.hit_points[0] << " " << c.hit_points[1] << " " << c.hit_points[2] << " " << c.hit_points[3];
    }
}

TEST_F(BattlePhases, TheLeaveRoutineChoosesTheNextModeByTheMinigamesArgument) {
    struct Case {
        std::uint8_t argument;
        std::int32_t mode;
        std::uint8_t mode_argument;
    };
    for (const Case c : {Case{1, 90, 1}, Case{0, 37, 3}, Case{2, 37, 3}}) {
        mem.set_s32(s0::kGameMode, 10);
        mem.set_u8(s0::kGameModeBytes + 10, c.argument);
        mem.set_u8(s0::kGameModeBytes + 37, 0);
        mem.set_u8(s0::kGameModeBytes + 90, 0);
        mem.set_u32(s28::kLeaveCountdown, 0);
        call(velm_s28_leave_minigame);
        EXPECT_EQ(mem.s32(s0::kGameMode), c.mode) << int{c.argument};
        EXPECT_EQ(mem.u8(s0::kGameModeBytes + static_cast<std::uint32_t>(c.mode)), c.mode_argument);
        EXPECT_EQ(mem.u32(s28::kLeaveCountdown), 16u);
    }
}

TEST_F(BattlePhases, AHumansStartDuringPlayPausesAndEndsTheTick) {
    set_computers({1, 0, 1, 1});
    set_phase(s28::kPhasePlay, 500);
    mem.set_u16(s0::kPadNewlyPressed + 2, 0x1000);
    tick();
    EXPECT_EQ(mem.s32(s20::kPaused), 1);
    EXPECT_EQ(mem.s32(s20::kPausePlayer), 1);
    EXPECT_EQ(phase_timer(), 500) << "the phase routine did not run";
    EXPECT_EQ(calls_of(fn::velm_s28_hit_pass), 0u);
}

TEST_F(BattlePhases, StartOutsidePlayOrFromAComputerDoesNotPause) {
    mem.set_u16(s0::kPadNewlyPressed + 2, 0x1000);
    set_computers({1, 0, 1, 1});
    set_phase(s28::kPhaseReady, 5);
    tick();
    set_computers({1, 1, 1, 1});
    set_phase(s28::kPhasePlay, 500);
    tick();
    EXPECT_EQ(mem.s32(s20::kPaused), 0);
    EXPECT_EQ(phase_timer(), 499);
    EXPECT_EQ(calls_of(fn::velm_s28_hit_pass), 2u);
}

TEST_F(BattlePhases, QuittingFromThePauseMenuLeavesAndLaterTicksEndAtTheCountdown) {
    set_computers({0, 0, 1, 1});
    set_phase(s28::kPhasePlay, 500);
    mem.set_s32(s20::kPaused, 1);
    mem.set_s32(s20::kPausePlayer, 1);
    mem.set_s32(s20::kPauseResult, 2);
    tick();
    EXPECT_EQ(mem.u32(s28::kLeaveCountdown), 16u);
    EXPECT_EQ(calls_of(fn::velm_s28_hit_pass), 0u);
    for (std::uint32_t left = 15; left >= 1; --left) {
        tick();
        EXPECT_EQ(mem.u32(s28::kLeaveCountdown), left);
        EXPECT_EQ(mem.u32(s0::kPendingSwitch), 0u) << left;
    }
    tick();
    EXPECT_EQ(mem.u32(s28::kLeaveCountdown), 1u);
    EXPECT_EQ(mem.u32(s0::kPendingSwitch), 2u);
    EXPECT_EQ(phase_timer(), 500);
    EXPECT_EQ(calls_of(fn::velm_s28_hit_pass), 0u);
}

}  // namespace phases_test
