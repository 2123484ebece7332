// The targets on planted slots: the wave decision of each tick, the dispatch of the targets' steps
// by phase, the play step's three lines and its hit, and the hold after play.
#include "game/section23/targets.h"

#include "game/section00/object_parts.h"
#include "game/section00/resource_manager.h"
#include "game/section23/pending.h"
#include "game/section23/player.h"
#include "section23_fixture.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <vector>

namespace targets_test {

using namespace game::section23;
namespace s0 = game::section00;
using Args = std::array<std::uint32_t, 4>;

constexpr std::uint32_t target_record(std::uint32_t slot) { return 0x801C8F40 + 12 * slot; }
std::uint32_t object_of(std::uint32_t slot) { return s0::objects::record(slot); }

class Waves : public section23_test::Section23Test {
protected:
    Waves() {
        stand_ins({fn::velm_s23_target_advance, fn::velm_s23_target_results_step});
        mem.set_s32(kPhase, kPhasePlay);
        mem.set_s32(kTargetCount, 50);
        mem.set_s32(kTargetsCreated, 12);
        mem.set_s32(kHitCount, 9);
        mem.set_s32(kWaveCountdown, 40);
    }
    void tick() { call(velm_s23_mini_801C5F84); }
};

struct WaveCase {
    const char* name;
    std::int32_t countdown;
    std::int32_t hits;
    std::int32_t created;
    bool wave;
};

const WaveCase kWaveCases[] = {
    {"Waiting", 40, 9, 12, false},
    {"CountdownRunsOut", 1, 9, 12, true},
    {"CountdownLongOut", -7, 9, 12, true},
    {"EveryTargetHit", 40, 12, 12, true},
    {"MoreHitsThanCreated", 40, 13, 12, true},
    {"TotalReached", 0, 50, 50, false},
    {"PastTheTotal", 0, 9, 53, false},
    {"OneShortOfTheTotal", 0, 9, 49, true},
};

class WaveDecision : public Waves, public ::testing::WithParamInterface<WaveCase> {};

TEST_P(WaveDecision, EntersAWaveWhenDue) {
    const WaveCase& c = GetParam();
    mem.set_s32(kWaveCountdown, c.countdown);
    mem.set_s32(kHitCount, c.hits);
    mem.set_s32(kTargetsCreated, c.created);
    tick();
    EXPECT_EQ(mem.s32(kWaveCountdown), c.countdown - 1);
    EXPECT_EQ(count_of(fn::velm_s23_spawn_wave), c.wave ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, WaveDecision, ::testing::ValuesIn(kWaveCases),
                         [](const ::testing::TestParamInfo<WaveCase>& info) { return info.param.name; });

// Each active target steps by the phase: the advance with its slot, object and record during play,
// the results step with its slot and object after it, none before play or past the dispatch.
TEST_F(Waves, StepsTheActiveTargetsByPhase) {
    for (const std::uint32_t slot : {30u, 47u, 59u}) {
        s0::objects::velm_object_record{mem, object_of(slot)}.state = 1;
    }
    const std::vector<Args> advanced = {{30, object_of(30), target_record(30), 0},
                                        {47, object_of(47), target_record(47), 0},
                                        {59, object_of(59), target_record(59), 0}};
    for (const std::int32_t phase : {0, 1, 2, 3, 4, 5, 6, -1}) {
        SCOPED_TRACE(phase);
        const std::size_t before_advance = count_of(fn::velm_s23_target_advance);
        const std::size_t before_results = count_of(fn::velm_s23_target_results_step);
        mem.set_s32(kPhase, phase);
        tick();
        const auto advance = calls_of(fn::velm_s23_target_advance);
        const auto results = calls_of(fn::velm_s23_target_results_step);
        if (phase == kPhasePlay) {
            ASSERT_EQ(advance.size() - before_advance, 3u);
            for (std::size_t i = 0; i < 3; ++i) {
                EXPECT_EQ(advance[before_advance + i].args, advanced[i]);
            }
        } else {
            EXPECT_EQ(advance.size(), before_advance);
        }
        if (phase >= kPhaseGlide && phase <= kPhaseLeave) {
            ASSERT_EQ(results.size() - before_results, 3u);
            for (std::size_t i = 0; i < 3; ++i) {
                EXPECT_EQ(results[before_results + i].args[0], advanced[i][0]);
                EXPECT_EQ(results[before_results + i].args[1], advanced[i][1]);
            }
        } else {
            EXPECT_EQ(results.size(), before_results);
        }
    }
}

class Advance : public section23_test::Section23Test {
protected:
    static constexpr std::uint32_t kSlot = 44;
    Advance() {
        stand_ins({s0::fn::velm_object_part_set_anim_paused, s0::fn::velm_object_part_advance_anim});
        mem.set_f32(kTargetSpeed, 1.25f);
        mem.set_s32(kPhaseTimer, 55);
        target.state = 1;
        mem.set_f32(target.address() + 0xA0, 12.5f);
        mem.set_f32(target.address() + 0xA4, -60.0f);
        mem.set_s32(target_record(kSlot), 2);
        record.reaction = 1;
        record.reaction_timer = 4;
    }
    void step() { call(velm_s23_target_advance, {kSlot, target.address(), target_record(kSlot)}); }
    float x() const { return mem.f32(target.address() + 0x9C); }

    const s0::objects::velm_object_record target{mem, object_of(kSlot)};
    const velm_s23_player_record record{mem};
};

struct AdvanceCase {
    const char* name;
    float x;
    std::int32_t hit;
    std::int32_t passed;  // after the step, from 0
    bool animated;
    float x_after;
    std::int32_t timer;  // the phase timer after the step, from 55
};

const AdvanceCase kAdvanceCases[] = {
    {"FarOff", 800.0f, 0, 0, false, 798.75f, 55},
    {"OnTheLine", 740.0f, 0, 0, false, 738.75f, 55},
    {"PastTheLine", 739.5f, 0, 1, false, 738.25f, 55},
    {"OnTheWalkLine", 350.0f, 0, 1, false, 348.75f, 55},
    {"Walking", 349.5f, 0, 1, true, 348.25f, 55},
    {"OnThePlayersSide", 80.0f, 0, 1, true, 78.75f, 55},
    {"AtThePlayersSide", 79.5f, 0, 1, true, 79.5f, 0},
    {"OddHitFlagStaysBeforeTheLine", 500.0f, 2, 0, false, 498.75f, 55},
};

class AdvanceLines : public Advance, public ::testing::WithParamInterface<AdvanceCase> {};

TEST_P(AdvanceLines, PassesWalksAndStops) {
    const AdvanceCase& c = GetParam();
    mem.set_f32(target.address() + 0x9C, c.x);
    mem.set_s32(target_record(kSlot) + 8, c.hit);
    step();
    EXPECT_EQ(mem.s32(target_record(kSlot) + 4), c.passed);
    EXPECT_EQ(x(), c.x_after);
    EXPECT_EQ(mem.s32(kPhaseTimer), c.timer);
    EXPECT_EQ(target.state.get(), 1);
    EXPECT_EQ(count_of(fn::velm_s23_spawn_hit_effect), 0u);
    const auto paused = calls_of(s0::fn::velm_object_part_set_anim_paused);
    const auto advanced = calls_of(s0::fn::velm_object_part_advance_anim);
    ASSERT_EQ(paused.size(), c.animated ? 1u : 0u);
    ASSERT_EQ(advanced.size(), c.animated ? 1u : 0u);
    if (c.animated) {
        EXPECT_EQ(paused[0].args[0], target.address());
        EXPECT_EQ(paused[0].args[1], 0u);
        EXPECT_EQ(paused[0].args[2], 0u);  // running
        EXPECT_EQ(advanced[0].args[0], target.address());
        EXPECT_EQ(advanced[0].args[1], 0u);
        EXPECT_EQ(advanced[0].args[2], std::bit_cast<std::uint32_t>(3.0f));
    }
    EXPECT_EQ(record.reaction.get(), 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, AdvanceLines, ::testing::ValuesIn(kAdvanceCases),
                         [](const ::testing::TestParamInfo<AdvanceCase>& info) { return info.param.name; });

// A hit target leaves in its play step, with the player's reaction and a hit effect; it is not
// counted as past the line again.
TEST_F(Advance, AHitTargetLeaves) {
    mem.set_f32(target.address() + 0x9C, 500.0f);
    mem.set_s32(target_record(kSlot) + 8, 1);
    step();
    EXPECT_EQ(target.state.get(), 0);
    EXPECT_EQ(x(), 0.0f);  // the release resets the record
    EXPECT_EQ(mem.s32(target_record(kSlot) + 4), 0);
    EXPECT_EQ(record.reaction.get(), 2);
    EXPECT_EQ(record.reaction_timer.get(), 30);
    ASSERT_EQ(count_of(fn::velm_s23_spawn_hit_effect), 1u);
    EXPECT_EQ(calls_of(fn::velm_s23_spawn_hit_effect)[0].args[0], kSlot);
}

class ResultsStep : public section23_test::Section23Test {
protected:
    ResultsStep() {
        stand_ins({s0::fn::velm_object_part_set_anim_paused, s0::fn::velm_object_part_advance_anim});
        stand_in(s0::fn::velm_object_part_anim_ended,
                 [this](std::uint8_t*, guest_context* c) { guest_return(c, ended); });
    }
    std::uint32_t ended = 0;
    const std::uint32_t target = object_of(52);
};

TEST_F(ResultsStep, HoldsTheWalksLastFrame) {
    for (const std::uint32_t e : {0u, 1u}) {
        ended = e;
        const std::size_t paused_before = count_of(s0::fn::velm_object_part_set_anim_paused);
        call(velm_s23_target_results_step, {52, target});
        const auto asked = calls_of(s0::fn::velm_object_part_anim_ended);
        EXPECT_EQ(asked.back().args[0], target);
        EXPECT_EQ(asked.back().args[1], 0u);
        const auto paused = calls_of(s0::fn::velm_object_part_set_anim_paused);
        ASSERT_EQ(paused.size() - paused_before, e);
        if (e != 0) {
            EXPECT_EQ(paused.back().args[0], target);
            EXPECT_EQ(paused.back().args[1], 0u);
            EXPECT_EQ(paused.back().args[2], 1u);
        }
        const auto advanced = calls_of(s0::fn::velm_object_part_advance_anim);
        EXPECT_EQ(advanced.back().args[0], target);
        EXPECT_EQ(advanced.back().args[2], std::bit_cast<std::uint32_t>(3.0f));
    }
    EXPECT_EQ(count_of(s0::fn::velm_object_part_advance_anim), 2u);
}

}  // namespace targets_test
