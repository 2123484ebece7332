// A thrown object's step on a planted slot: the growth towards full size, the move along x, and
// how it leaves the field by phase, lane position and hit flag.
#include "game/section23/thrown.h"

#include "game/section00/addresses.h"
#include "game/section00/object_parts.h"
#include "game/section00/resource_manager.h"
#include "game/section00/rumble.h"
#include "game/section00/sound_interface.h"
#include "game/section03/addresses.h"
#include "game/section20/minigame_scene.h"
#include "game/section23/effects.h"
#include "game/section23/marks.h"
#include "game/section23/pending.h"
#include "game/section23/player.h"
#include "runtime/native_hooks.h"
#include "section23_fixture.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

namespace thrown_test {

using namespace game::section23;
namespace s0 = game::section00;

constexpr std::uint32_t kSlot = 14;
constexpr std::uint32_t kHitFlag = 0x801C8F00 + 8 * kSlot + 4;

class ThrownStep : public section23_test::Section23Test {
protected:
    ThrownStep() {
        stand_in(fn::velm_s23_spawn_burst);
        mem.set_f64(kThrownGrowthLimit, 0.9375);
        mem.set_f64(kThrownGrowthStep, 0.0625);
        mem.set_s32(kPhase, kPhasePlay);
        object.state = 1;
        object.scale_x = 0.5f;
        object.scale_y = 0.625f;
        object.scale_z = 0.75f;
        mem.set_f32(object.address() + 0x9C, 123.5f);
        mem.set_f32(object.address() + 0xA0, 50.25f);
        mem.set_f32(object.address() + 0xA4, -77.0f);
        mem.set_s32(kThrowRecords + 8 * kSlot, 2);
        record.reaction = 1;
        record.reaction_timer = 0;
    }
    void step() { call(velm_s23_thrown_step, {kSlot}); }
    float x() const { return mem.f32(object.address() + 0x9C); }

    const s0::objects::velm_object_record object{mem, s0::objects::record(kSlot)};
    const velm_s23_player_record record{mem};
};

TEST_F(ThrownStep, GrowsEveryAxisByTheStepAndMoves) {
    step();
    EXPECT_EQ(object.scale_x.get(), 0.5625f);
    EXPECT_EQ(object.scale_y.get(), 0.6875f);
    EXPECT_EQ(object.scale_z.get(), 0.8125f);
    EXPECT_EQ(x(), 133.5f);
    EXPECT_EQ(mem.f32(object.address() + 0xA0), 50.25f);
    EXPECT_EQ(mem.f32(object.address() + 0xA4), -77.0f);
    EXPECT_EQ(object.state.get(), 1);
}

// Only the x scale is held against the limit: an axis already past it grows on.
TEST_F(ThrownStep, TheXScaleAloneDecidesTheGrowth) {
    object.scale_y = 2.0f;
    step();
    EXPECT_EQ(object.scale_x.get(), 0.5625f);
    EXPECT_EQ(object.scale_y.get(), 2.0625f);
}

TEST_F(ThrownStep, AtOrPastTheLimitStandsAtFullSize) {
    for (const float scale : {0.9375f, 1.5f}) {
        object.scale_x = scale;
        object.scale_y = 0.25f;
        object.scale_z = 3.0f;
        step();
        EXPECT_EQ(object.scale_x.get(), 1.0f) << scale;
        EXPECT_EQ(object.scale_y.get(), 1.0f);
        EXPECT_EQ(object.scale_z.get(), 1.0f);
    }
}

// 0.5 + 2^-25 + 2^-52 is past half a float step above 0.5 only in double precision; a sum in
// single precision would round the step to 2^-25 and the tie to 0.5.
TEST_F(ThrownStep, GrowsInDoublePrecision) {
    mem.set_f64(kThrownGrowthStep, std::ldexp(1.0, -25) + std::ldexp(1.0, -52));
    step();
    EXPECT_EQ(std::bit_cast<std::uint32_t>(object.scale_x.get()), std::bit_cast<std::uint32_t>(0.5f) + 1);
}

TEST_F(ThrownStep, AFreeSlotIsLeftAlone) {
    object.state = 0;
    mem.set_s32(kHitFlag, 1);
    step();
    EXPECT_EQ(object.scale_x.get(), 0.5f);
    EXPECT_EQ(x(), 123.5f);
    EXPECT_EQ(count_of(fn::velm_s23_spawn_burst), 0u);
    EXPECT_EQ(record.reaction.get(), 1);
}

struct LeaveCase {
    const char* name;
    std::int32_t phase;
    float x;  // before the step's move of 10
    std::int32_t hit;
    std::int32_t timer;
    bool released;
    bool burst;
    std::int32_t reaction;  // the player record's reaction kind and timer after the step
    std::int32_t reaction_timer;
};

const LeaveCase kLeaveCases[] = {
    {"Flying", kPhasePlay, 500.0f, 0, 0, false, false, 1, 0},
    {"HitBurstsWithAReaction", kPhasePlay, 500.0f, 1, 0, true, true, 3, 30},
    {"HitDuringAReactionKeepsIt", kPhasePlay, 500.0f, 1, 12, true, true, 1, 12},
    {"ReachesTheLaneEnd", kPhasePlay, 1190.0f, 0, 0, true, false, 1, 0},
    {"ShortOfTheLaneEnd", kPhasePlay, 1185.0f, 0, 0, false, false, 1, 0},
    {"LaneEndBeforePlay", kPhaseStart, 1300.0f, 0, 0, true, false, 1, 0},
    {"OddHitFlagFliesOn", kPhasePlay, 500.0f, 2, 0, false, false, 1, 0},
    {"OddHitFlagAtTheLaneEndBursts", kPhasePlay, 1195.0f, 2, 0, true, true, 1, 0},
    {"GlideBurstsAnUnhitThrow", kPhaseGlide, 500.0f, 0, 0, true, true, 1, 0},
    {"LeaveBurstsAHitThrowWithoutAReaction", kPhaseLeave, 500.0f, 1, 0, true, true, 1, 0},
};

class LeavingTheField : public ThrownStep, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(LeavingTheField, ByPhaseLaneAndHit) {
    const LeaveCase& c = GetParam();
    mem.set_s32(kPhase, c.phase);
    mem.set_f32(object.address() + 0x9C, c.x);
    mem.set_s32(kHitFlag, c.hit);
    record.reaction_timer = c.timer;
    step();
    EXPECT_EQ(object.state.get(), c.released ? 0 : 1);
    if (c.released) {
        EXPECT_EQ(object.scale_x.get(), 1.0f);  // the release resets the record
    } else {
        EXPECT_EQ(x(), c.x + 10.0f);
    }
    const auto bursts = calls_of(fn::velm_s23_spawn_burst);
    ASSERT_EQ(bursts.size(), c.burst ? 1u : 0u);
    if (c.burst) {
        EXPECT_EQ(bursts[0].args[0], kSlot);
    }
    EXPECT_EQ(record.reaction.get(), c.reaction);
    EXPECT_EQ(record.reaction_timer.get(), c.reaction_timer);
    EXPECT_EQ(mem.s32(kHitFlag), c.hit);
}

INSTANTIATE_TEST_SUITE_P(Cases, LeavingTheField, ::testing::ValuesIn(kLeaveCases),
                         [](const ::testing::TestParamInfo<LeaveCase>& info) { return info.param.name; });

class Throw : public section23_test::Section23Test {
protected:
    static constexpr std::uint32_t kOwner = 3;
    Throw() {
        stand_ins({s0::fn::velm_s0_8002E5D0, s0::fn::velm_object_part_create_model, s0::fn::velm_sound_play_effect,
                   s0::fn::velm_rumble_start, fn::velm_s23_attach_throw_mark});
        stand_in(s0::fn::velm_s0_8002E214, [this](std::uint8_t*, guest_context* c) {
            loaded_items.push_back(mem.u32(static_cast<std::uint32_t>(c->r[reg::sp]) + 16));
        });
        for (std::uint32_t kind = 0; kind < 3; ++kind) {
            mem.set_u32(kThrownModelItems + 4 * kind, 0x1C6100 + 0x11 * kind);
        }
        owner.state = 1;
        mem.set_f32(owner.address() + 0x9C, 100.5f);
        mem.set_f32(owner.address() + 0xA0, -20.25f);
        mem.set_f32(owner.address() + 0xA4, 7.75f);
    }
    static s0::objects::velm_object_record object(GuestMemory m, std::uint32_t slot) {
        return s0::objects::velm_object_record{m, s0::objects::record(slot)};
    }
    void fly(std::uint32_t slot) const { object(mem, slot).state = 1; }

    const s0::objects::velm_object_record owner{mem, s0::objects::record(kOwner)};
    std::vector<std::uint32_t> loaded_items;
};

TEST_F(Throw, TakesTheFirstFreeSlot) {
    fly(10);
    fly(11);
    fly(13);
    mem.set_s32(kThrowRecords + 8 * 12 + 4, 9);
    call(velm_s23_throw, {kOwner, 2});
    const s0::objects::velm_object_record thrown = object(mem, 12);
    EXPECT_EQ(thrown.state.get(), 1);
    EXPECT_EQ(mem.s32(kThrowRecords + 8 * 12), 2);
    EXPECT_EQ(mem.s32(kThrowRecords + 8 * 12 + 4), 0);
    EXPECT_EQ(mem.f32(thrown.address() + 0x9C), 130.5f);
    EXPECT_EQ(mem.f32(thrown.address() + 0xA0), 29.75f);
    EXPECT_EQ(mem.f32(thrown.address() + 0xA4), 7.75f);
    EXPECT_EQ(thrown.scale_x.get(), 0.5f);
    EXPECT_EQ(thrown.scale_y.get(), 0.5f);
    EXPECT_EQ(thrown.scale_z.get(), 0.5f);

    const std::uint32_t address = thrown.address();
    using Args = std::array<std::uint32_t, 4>;
    ASSERT_EQ(count_of(s0::fn::velm_s0_8002E5D0), 1u);
    EXPECT_EQ(calls_of(s0::fn::velm_s0_8002E5D0)[0].args[0], address);
    EXPECT_EQ(calls_of(s0::fn::velm_s0_8002E5D0)[0].args[1], 1u);  // the model list, one entry
    EXPECT_EQ(calls_of(s0::fn::velm_s0_8002E5D0)[0].args[2], 1u);
    ASSERT_EQ(count_of(s0::fn::velm_s0_8002E214), 1u);
    EXPECT_EQ(calls_of(s0::fn::velm_s0_8002E214)[0].args, (Args{address, 1, 0, 0}));  // entry 0, ROM table 0
    EXPECT_EQ(loaded_items, (std::vector<std::uint32_t>{0x1C6122}));
    ASSERT_EQ(count_of(s0::fn::velm_object_part_create_model), 1u);
    EXPECT_EQ(calls_of(s0::fn::velm_object_part_create_model)[0].args[0], address);
    EXPECT_EQ(calls_of(s0::fn::velm_object_part_create_model)[0].args[1], 0u);
    EXPECT_EQ(calls_of(s0::fn::velm_object_part_create_model)[0].args[2], 0u);
    ASSERT_EQ(count_of(fn::velm_s23_attach_throw_mark), 1u);
    EXPECT_EQ(calls_of(fn::velm_s23_attach_throw_mark)[0].args[0], 12u);
    ASSERT_EQ(count_of(s0::fn::velm_sound_play_effect), 1u);
    EXPECT_EQ(calls_of(s0::fn::velm_sound_play_effect)[0].args[0], 211u);
    EXPECT_EQ(calls_of(s0::fn::velm_sound_play_effect)[0].args[1], 1u);  // even over a running one
    ASSERT_EQ(count_of(s0::fn::velm_rumble_start), 1u);
    EXPECT_EQ(calls_of(s0::fn::velm_rumble_start)[0].args, (Args{kOwner - 1, 5, 3, 2}));
}

// The owner's z passes through + 0.0, which turns a negative zero positive.
TEST_F(Throw, StandsBesideTheOwnersLanePosition) {
    mem.set_f32(owner.address() + 0xA4, -0.0f);
    call(velm_s23_throw, {kOwner, 0});
    EXPECT_EQ(std::bit_cast<std::uint32_t>(mem.f32(object(mem, 10).address() + 0xA4)), 0u);
    EXPECT_EQ(loaded_items, (std::vector<std::uint32_t>{0x1C6100}));
}

TEST_F(Throw, WithEverySlotFlyingThrowsNothing) {
    for (std::uint32_t slot = kFirstThrown; slot < kThrownEnd; ++slot) {
        fly(slot);
        mem.set_s32(kThrowRecords + 8 * slot, 7);
    }
    call(velm_s23_throw, {kOwner, 1});
    EXPECT_EQ(calls.calls().size(), 0u);
    for (std::uint32_t slot = kFirstThrown; slot < kThrownEnd; ++slot) {
        EXPECT_EQ(mem.s32(kThrowRecords + 8 * slot), 7) << slot;
    }
    EXPECT_EQ(object(mem, kThrownEnd).state.get(), 0);
}

class DrawThrown : public section23_test::Section23Test {
protected:
    DrawThrown() {
        begin_world_draw();
        thrown.state = 1;
        plant_hidden_model(thrown.address(), 0x80340000);
    }
    void place(float x, float y, float z) const {
        mem.set_f32(thrown.address() + 0x9C, x);
        mem.set_f32(thrown.address() + 0xA0, y);
        mem.set_f32(thrown.address() + 0xA4, z);
    }
    void draw() { call(velm_s23_draw_thrown, {kSlot}); }
    const s0::objects::velm_object_record thrown{mem, s0::objects::record(kSlot)};
};

// Drawn up to exactly 2000 from the view point, whatever room the distance storage has.
TEST_F(DrawThrown, DrawsWithinAFixedRange) {
    velm_native_distance_has_room.install([] { return false; });
    place(140.0f, 6.0f, -7.5f);
    draw();
    EXPECT_EQ(count_of(game::section20::fn::velm_minigame_apply_fog), 1u);
    EXPECT_EQ(thrown.view_x.get(), 40.0f);
    EXPECT_EQ(thrown.view_y.get(), 10.0f);
    EXPECT_EQ(thrown.view_z.get(), -10.0f);
    EXPECT_EQ(mem.u8(thrown.address() + 0x6A), 1u);  // its matrix built

    place(100.0f, 1996.0f, 2.5f);
    draw();
    EXPECT_EQ(count_of(game::section20::fn::velm_minigame_apply_fog), 2u);

    place(100.0f, -4.0f, 2003.0f);
    draw();
    EXPECT_EQ(count_of(game::section20::fn::velm_minigame_apply_fog), 2u);
    EXPECT_EQ(thrown.view_z.get(), 2000.5f);
}

TEST_F(DrawThrown, AFreeSlotIsNotDrawn) {
    thrown.state = 0;
    place(140.0f, 6.0f, -7.5f);
    draw();
    EXPECT_EQ(count_of(game::section20::fn::velm_minigame_apply_fog), 0u);
    EXPECT_EQ(thrown.view_x.get(), 0.0f);
}

}  // namespace thrown_test
