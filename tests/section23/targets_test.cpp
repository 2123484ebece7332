// The targets on planted slots: the wave decision of each tick, the dispatch of the targets' steps
// by phase, the play step's three lines and its hit, and the hold after play.
#include "game/section23/targets.h"

#include "game/section00/object_parts.h"
#include "game/section00/resource_manager.h"
#include "game/section23/effects.h"
#include "game/section23/marks.h"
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
        stand_ins({fn::velm_s23_target_advance, fn::velm_s23_target_results_step, fn::velm_s23_spawn_wave});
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

class SpawnWave : public section23_test::Section23Test {
protected:
    SpawnWave() {
        stand_ins({s0::fn::velm_s0_8002E5D0, s0::fn::velm_object_part_create_model,
                   s0::fn::velm_object_part_set_animation, s0::fn::velm_object_part_set_anim_paused,
                   fn::velm_s23_attach_target_mark});
        stand_in(s0::fn::velm_s0_8002E214, [this](std::uint8_t*, guest_context* c) {
            loaded_items.push_back(mem.u32(static_cast<std::uint32_t>(c->r[reg::sp]) + 16));
        });
        for (std::uint32_t kind = 0; kind < 3; ++kind) {
            const std::uint32_t row = kTargetKinds + kTargetKindSize * kind;
            mem.set_u32(row, 0x1C7000 + 0x10 * kind);
            mem.set_u32(row + 4, 0x1C7001 + 0x10 * kind);
            mem.set_s32(row + 8, 45 + 90 * static_cast<std::int32_t>(kind));
        }
        mem.set_s32(kWaveIndex, 5);
        mem.set_s32(kWaveInterval, 260);
        mem.set_s32(kWaveCountdown, -3);
        mem.set_s32(kTargetsCreated, 20);
    }
    void entry(std::uint32_t k, std::int32_t kind, std::int32_t x, std::int32_t y, std::int32_t z) const {
        const std::uint32_t at = kWaveScript + kWaveEntrySize * k;
        mem.set_s32(at, kind);
        mem.set_s32(at + 4, x);
        mem.set_s32(at + 8, y);
        mem.set_s32(at + 12, z);
    }
    void take(std::uint32_t first, std::uint32_t end) const {
        for (std::uint32_t slot = first; slot < end; ++slot) {
            s0::objects::velm_object_record{mem, object_of(slot)}.state = 1;
        }
    }
    std::vector<std::uint32_t> marked() const {
        std::vector<std::uint32_t> out;
        for (const auto& c : calls_of(fn::velm_s23_attach_target_mark)) {
            out.push_back(c.args[0]);
        }
        return out;
    }
    std::vector<std::uint32_t> loaded_items;
};

TEST_F(SpawnWave, AnEmptyWaveOnlyMovesTheScriptOn) {
    entry(5, -1, 1, 2, 3);
    call(velm_s23_spawn_wave);
    EXPECT_EQ(mem.s32(kWaveIndex), 6);
    EXPECT_EQ(mem.s32(kWaveCountdown), 260);
    EXPECT_EQ(mem.s32(kTargetsCreated), 20);
    EXPECT_TRUE(marked().empty());
}

TEST_F(SpawnWave, CreatesEachMemberInTheFirstFreeSlot) {
    take(30, 31);
    take(32, 33);
    entry(5, 2, 1100, -8, 150);
    entry(6, 0, 1250, 16, -175);
    entry(7, -1, 0, 0, 0);
    mem.set_s32(target_record(31) + 4, 1);
    mem.set_s32(target_record(31) + 8, 1);
    call(velm_s23_spawn_wave);
    EXPECT_EQ(marked(), (std::vector<std::uint32_t>{31, 33}));
    EXPECT_EQ(mem.s32(kWaveIndex), 8);
    EXPECT_EQ(mem.s32(kWaveCountdown), 260);
    EXPECT_EQ(mem.s32(kTargetsCreated), 22);
    EXPECT_EQ(loaded_items, (std::vector<std::uint32_t>{0x1C7020, 0x1C7021, 0x1C7000, 0x1C7001}));

    const s0::objects::velm_object_record first{mem, object_of(31)};
    EXPECT_EQ(first.state.get(), 1);
    EXPECT_EQ(mem.s32(target_record(31)), 2);
    EXPECT_EQ(mem.s32(target_record(31) + 4), 0);
    EXPECT_EQ(mem.s32(target_record(31) + 8), 0);
    EXPECT_EQ(mem.f32(first.address() + 0x9C), 1100.0f);
    EXPECT_EQ(mem.f32(first.address() + 0xA0), -8.0f);
    EXPECT_EQ(mem.f32(first.address() + 0xA4), 150.0f);
    EXPECT_EQ(first.rotation_y.get(), 225.0f);
    const s0::objects::velm_object_record second{mem, object_of(33)};
    EXPECT_EQ(mem.s32(target_record(33)), 0);
    EXPECT_EQ(mem.f32(second.address() + 0x9C), 1250.0f);
    EXPECT_EQ(mem.f32(second.address() + 0xA4), -175.0f);
    EXPECT_EQ(second.rotation_y.get(), 45.0f);

    // Each member: a model list and an animation list of one entry, the model, its animation, paused.
    const auto lists = calls_of(s0::fn::velm_s0_8002E5D0);
    ASSERT_EQ(lists.size(), 4u);
    EXPECT_EQ(lists[0].args[0], first.address());
    EXPECT_EQ(lists[0].args[1], 1u);
    EXPECT_EQ(lists[1].args[1], 2u);
    EXPECT_EQ(lists[1].args[2], 1u);
    const auto loads = calls_of(s0::fn::velm_s0_8002E214);
    ASSERT_EQ(loads.size(), 4u);
    EXPECT_EQ(loads[1].args, (Args{first.address(), 2, 0, 0}));
    const auto paused = calls_of(s0::fn::velm_object_part_set_anim_paused);
    ASSERT_EQ(paused.size(), 2u);
    EXPECT_EQ(paused[1].args[0], second.address());
    EXPECT_EQ(paused[1].args[2], 1u);
    EXPECT_EQ(count_of(s0::fn::velm_object_part_set_animation), 2u);
}

// The script is patchable data: a kind that names no row of the kind table ends the wave as the end
// marker does, and so does the end of the section's image.
TEST_F(SpawnWave, AKindWithoutARowEndsTheWave) {
    for (const std::int32_t kind : {3, -2}) {
        SCOPED_TRACE(kind);
        mem.set_s32(kWaveIndex, 5);
        entry(5, 1, 1000, 0, 10);
        entry(6, kind, 1000, 0, 20);
        entry(7, 2, 1000, 0, 30);
        entry(8, -1, 0, 0, 0);
        call(velm_s23_spawn_wave);
        EXPECT_EQ(mem.s32(kWaveIndex), 7);
        EXPECT_EQ(mem.s32(kWaveCountdown), 260);
    }
    EXPECT_EQ(marked(), (std::vector<std::uint32_t>{30, 31}));

    mem.set_s32(kWaveIndex, 5);
    entry(5, 7, 1000, 0, 10);
    call(velm_s23_spawn_wave);
    EXPECT_EQ(mem.s32(kWaveIndex), 6);
    EXPECT_EQ(marked().size(), 2u);
}

TEST_F(SpawnWave, TheScriptEndsWithTheImage) {
    // Entry 164 at 0x801C8EC4 does not fit before the image's end at 0x801C8ED0; 163 is its last.
    mem.set_s32(kWaveIndex, 164);
    call(velm_s23_spawn_wave);
    EXPECT_EQ(mem.s32(kWaveIndex), 165);
    EXPECT_EQ(mem.s32(kWaveCountdown), 260);
    EXPECT_TRUE(marked().empty());

    // A wave running into the image's end takes its last whole entry and ends there.
    mem.set_s32(kWaveIndex, 162);
    entry(162, 0, 900, 0, 0);
    entry(163, 1, 900, 0, 0);
    call(velm_s23_spawn_wave);
    EXPECT_EQ(marked(), (std::vector<std::uint32_t>{30, 31}));
    EXPECT_EQ(mem.s32(kWaveIndex), 165);
}

// With the slots running out mid-wave the members made stay and the wave starts again next time.
TEST_F(SpawnWave, StopsWhereTheSlotsRunOut) {
    take(30, 59);
    entry(5, 1, 1000, 0, 10);
    entry(6, 1, 1000, 0, 20);
    entry(7, -1, 0, 0, 0);
    call(velm_s23_spawn_wave);
    EXPECT_EQ(marked(), (std::vector<std::uint32_t>{59}));
    EXPECT_EQ(mem.s32(kTargetsCreated), 21);
    EXPECT_EQ(mem.s32(kWaveIndex), 5);
    EXPECT_EQ(mem.s32(kWaveCountdown), -3);
}

class Advance : public section23_test::Section23Test {
protected:
    static constexpr std::uint32_t kSlot = 44;
    Advance() {
        stand_ins({s0::fn::velm_object_part_set_anim_paused, s0::fn::velm_object_part_advance_anim,
                   fn::velm_s23_spawn_hit_effect});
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
