// The phase step's lengths and phase changes, the best time of a won game and the start values.
#include "game/section23/phases.h"
#include "game/section00/resource_manager.h"
#include "game/section01/game_state.h"
#include "game/section03/addresses.h"
#include "game/section20/minigame_messages.h"
#include "section23_fixture.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <vector>

namespace phases_test {

using namespace game::section23;
namespace s0 = game::section00;
namespace s3 = game::section03;
namespace s20 = game::section20;

class PhaseStep : public section23_test::Section23Test {
protected:
    PhaseStep() {
        stand_ins({s20::fn::velm_minigame_message_show, s20::fn::velm_minigame_timer_show});
        call(velm_s23_init_globals);
    }
    std::uint16_t halfword(std::int32_t k) {
        return static_cast<std::uint16_t>(call(velm_game_halfword_get, {static_cast<std::uint32_t>(k)}).v0());
    }
    void set_halfword(std::int32_t k, std::uint16_t value) {
        call(velm_game_halfword_set, {static_cast<std::uint32_t>(k), value});
    }
    std::vector<std::array<std::uint32_t, 2>> two_args_of(std::uint32_t address) const {
        std::vector<std::array<std::uint32_t, 2>> out;
        for (const auto& c : calls_of(address)) {
            out.push_back({c.args[0], c.args[1]});
        }
        return out;
    }
};

// A phase whose timer is set to T lasts T + 1 ticks; from phase 5 on the word counts up a tick each.
TEST_F(PhaseStep, EachPhaseLastsItsTimerAndOneTick) {
    std::vector<std::int32_t> ticks_in(8, 0);
    for (int tick = 0; tick < 6200; ++tick) {
        const std::int32_t phase = mem.s32(kPhase);
        ASSERT_LT(phase, 8);
        ++ticks_in[static_cast<std::size_t>(phase)];
        call(velm_s23_mini_801C78AC);
        if (phase == 7) {
            break;
        }
    }
    EXPECT_EQ(ticks_in, (std::vector<std::int32_t>{21, 41, 6001, 61, 61, 1, 1, 1}));
    // Play time counts the play ticks on which the timer was still running.
    EXPECT_EQ(mem.u16(kPlayTime), 6000);
    using Args = std::vector<std::array<std::uint32_t, 2>>;
    EXPECT_EQ(two_args_of(s20::fn::velm_minigame_message_show), (Args{{1, 0}, {2, 0}, {3, 0}}));
    EXPECT_EQ(two_args_of(s20::fn::velm_minigame_timer_show), (Args{{6000, 1}, {60, 0}}));
}

// The end of play sets the glide's z step from the player's lane position (137.5 / 30 in single
// precision is 0x4092AAAB) and a cleared play timer ends play on the next tick.
TEST_F(PhaseStep, ClearedPlayTimerStartsTheGlideWithThePlayersStep) {
    mem.set_s32(kPhase, kPhasePlay);
    mem.set_s32(kPhaseTimer, 0);
    mem.set_f32(s0::objects::record(kPlayerSlot) + 0xA4, 137.5f);
    mem.set_u16(kPlayTime, 321);
    call(velm_s23_mini_801C78AC);
    EXPECT_EQ(mem.s32(kPhase), kPhaseGlide);
    EXPECT_EQ(mem.s32(kPhaseTimer), 60);
    EXPECT_EQ(mem.u32(kGlideStepZ), 0x4092AAABu);
    EXPECT_EQ(mem.u16(kPlayTime), 321);
}

struct BestTimeCase {
    const char* name;
    std::int32_t option;
    std::int32_t hits;
    std::uint16_t stored;
    std::uint16_t time;
    std::uint16_t expected;  // in the option's halfword
};

class BestTime : public PhaseStep, public ::testing::WithParamInterface<BestTimeCase> {};

// At the change from the glide to the result a won game keeps the smaller time in its option's
// halfword and stores the game state in the save slot's image; the other option's is untouched.
TEST_P(BestTime, KeepsTheSmallerTimeOfAWonGame) {
    const BestTimeCase& c = GetParam();
    constexpr std::uint16_t kOtherStored = 0x1234;
    const std::int32_t own = c.option != 0 ? 6 : 5;
    const std::int32_t other = c.option != 0 ? 5 : 6;
    constexpr std::uint32_t kSlot = 2;
    constexpr std::uint16_t kImageBefore = 0x0777;
    game_state().save_slot = kSlot;
    set_halfword(own, kImageBefore);
    call(velm_save_store_game_state, {kSlot});
    set_halfword(own, c.stored);
    set_halfword(other, kOtherStored);
    mem.set_s32(kOption, c.option);
    mem.set_s32(kTargetCount, 50);
    mem.set_s32(kHitCount, c.hits);
    mem.set_u16(kPlayTime, c.time);
    mem.set_s32(kPhase, kPhaseGlide);
    mem.set_s32(kPhaseTimer, 0);
    call(velm_s23_mini_801C78AC);
    EXPECT_EQ(mem.s32(kPhase), kPhaseResult);
    EXPECT_EQ(mem.s32(kPhaseTimer), 60);
    EXPECT_EQ(halfword(own), c.expected);
    EXPECT_EQ(halfword(other), kOtherStored);
    // The slot's image holds what the game state held after the record, when one was made.
    set_halfword(own, 0x0BAD);
    call(velm_save_load_game_state, {kSlot});
    EXPECT_EQ(halfword(own), c.hits >= 50 ? c.expected : kImageBefore);
}

const BestTimeCase kBestTimeCases[] = {
    {"NoTimeYetIsReplaced", 0, 50, 0xFFFF, 4321, 4321},    {"SmallerNewTime", 0, 51, 3000, 2999, 2999},
    {"LargerNewTimeKeepsTheOld", 0, 50, 3000, 3001, 3000}, {"OptionKeepsItsOwn", 1, 50, 700, 650, 650},
    {"OptionNoTimeYet", 1, 70, 0xFFFF, 5999, 5999},        {"LostKeepsTheOld", 0, 49, 3000, 10, 3000},
};
INSTANTIATE_TEST_SUITE_P(Cases, BestTime, ::testing::ValuesIn(kBestTimeCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct StartCase {
    const char* name;
    std::int32_t option;
    std::int32_t input_mode;
    std::int32_t wave_index;
    std::int32_t targets;
    std::int32_t interval;
    std::uint32_t speed_bits;
};

class StartValues : public section23_test::Section23Test, public ::testing::WithParamInterface<StartCase> {};

// The state set-up starts the phase machine and reads the two game-state words once.
TEST_P(StartValues, FollowTheOptionWord) {
    const StartCase& c = GetParam();
    // Words the set-up must overwrite, distinct from every start value.
    for (const std::uint32_t word : {kLeaveCountdown, kPhase, kCommand, kVoiceInput, kPanelCountdown, kPanelCommand,
                                     kPanelLit0, kPanelLit1, kPanelLit2, kTargetsCreated, kAlarmSound, kResultSound}) {
        mem.set_u32(word, 0x5A5A0000u + (word & 0xFFFF));
    }
    mem.set_u16(kPlayTime, 77);
    mem.set_f32(s3::kViewPointX, 11.0f);
    mem.set_f32(s3::kViewPointY, 12.0f);
    mem.set_f32(s3::kViewPointZ, 13.0f);
    game_state().minigame_option_a = c.input_mode;
    game_state().minigame_option_b = c.option;
    call(velm_s23_init_state);
    EXPECT_EQ(mem.s32(kLeaveCountdown), 0);
    EXPECT_EQ(mem.s32(kPhaseTimer), 20);
    EXPECT_EQ(mem.s32(kPhase), 0);
    EXPECT_EQ(mem.u16(kPlayTime), 0);
    EXPECT_EQ(mem.s32(kCommand), -1);
    EXPECT_EQ(mem.s32(kVoiceInput), 0);
    EXPECT_EQ(mem.s32(kPanelCountdown), 0);
    EXPECT_EQ(mem.s32(kPanelCommand), -1);
    EXPECT_EQ(mem.s32(kPanelLit0), 0);
    EXPECT_EQ(mem.s32(kPanelLit1), 0);
    EXPECT_EQ(mem.s32(kPanelLit2), 0);
    EXPECT_EQ(mem.s32(kTargetsCreated), 0);
    EXPECT_EQ(mem.s32(kAlarmSound), -1);
    EXPECT_EQ(mem.s32(kResultSound), -1);
    EXPECT_EQ(mem.u32(s3::kViewPointX), 0x43960000u);  // 300.0
    EXPECT_EQ(mem.u32(s3::kViewPointY), 0u);
    EXPECT_EQ(mem.u32(s3::kViewPointZ), 0u);
    EXPECT_EQ(mem.s32(kInputMode), c.input_mode);
    EXPECT_EQ(mem.s32(kOption), c.option);
    EXPECT_EQ(mem.s32(kWaveIndex), c.wave_index);
    EXPECT_EQ(mem.s32(kTargetCount), c.targets);
    EXPECT_EQ(mem.s32(kWaveInterval), c.interval);
    EXPECT_EQ(mem.u32(kTargetSpeed), c.speed_bits);
}

const StartCase kStartCases[] = {
    {"WithoutOption", 0, 1, 0, 50, 360, 0x3F99999Au},  // 1.2
    {"WithOption", 1, 0, 60, 70, 260, 0x3FC00000u},    // 1.5
    {"AnyNonzeroOption", -3, 7, 60, 70, 260, 0x3FC00000u},
};
INSTANTIATE_TEST_SUITE_P(Cases, StartValues, ::testing::ValuesIn(kStartCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace phases_test
