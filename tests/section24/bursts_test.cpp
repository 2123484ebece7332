// The burst's spawn: the first free slot of 90-99 at the target, 70.0 higher for a multiple of 31,
// at three times its size, with its model, animation and sixteen images; and a full range takes
// slot 99 over only after releasing what it holds.
#include "game/section24/bursts.h"
#include "game/section00/object_parts.h"
#include "game/section00/resource_manager.h"
#include "game/section00/sprite_anims.h"
#include "runtime/native_hooks/minigames.h"
#include "runtime/native_hooks/player.h"
#include "section24_fixture.h"
#include "test_support/minigame_lockstep.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

namespace bursts_test {

using namespace game::section24;
namespace s0 = game::section00;

class Bursts : public section24_test::Section24Test {
protected:
    Bursts() {
        stand_ins({s0::fn::velm_s0_8002E5D0, s0::fn::velm_s0_8002E214, s0::fn::velm_object_part_create_model,
                   s0::fn::velm_object_part_start_sprite_anim, s0::fn::velm_object_part_set_animation,
                   s0::fn::velm_object_release_resources});
        for (std::uint32_t i = 0; i < kBurstImageCount; ++i) {
            mem.set_s32(kBurstImageItems + 4 * i, static_cast<std::int32_t>(3001 + 7 * i));
        }
    }
    static std::uint32_t bits(float f) { return std::bit_cast<std::uint32_t>(f); }
};

struct SpawnCase {
    const char* name;
    std::uint32_t live;  // burst slots 90.. already live
    std::uint32_t target;
    std::uint32_t slot;         // the burst's
    std::uint32_t height_bits;  // of the burst, over a target at y -12.25
};

// -12.25 + 70.0 = 57.75 (0x426700000).
const SpawnCase kSpawns[] = {
    {"FirstFreeSlot", 3, 110, 93, 0xC1440000},
    {"LiftedForAMultipleOf31", 0, 124, 90, 0x42670000},
    {"FullRangeTakesSlot99", 10, 116, 99, 0xC1440000},
};

class Spawn : public Bursts, public ::testing::WithParamInterface<SpawnCase> {};

TEST_P(Spawn, SetsTheBurstUpAtTheTarget) {
    const SpawnCase& c = GetParam();
    for (std::uint32_t s = kFirstBurst; s < kFirstBurst + c.live; ++s) {
        object(s).state = 7;
    }
    place(c.target, 310.5f, -12.25f, -77.0f);
    call(velm_s24_spawn_burst, {c.target});
    const std::uint32_t burst = s0::objects::record(c.slot);
    EXPECT_EQ(object(c.slot).state, 1);
    EXPECT_EQ(x_of(c.slot), 310.5f);
    EXPECT_EQ(bits(y_of(c.slot)), c.height_bits);
    EXPECT_EQ(z_of(c.slot), -77.0f);
    for (std::uint32_t axis = 0; axis < 3; ++axis) {
        EXPECT_EQ(bits(object(c.slot).scale(axis)), 0x40400000u) << axis;
    }
    const std::vector<test_support::RecordedCall> made = calls_of(s0::fn::velm_s0_8002E5D0);
    ASSERT_EQ(made.size(), 3u);
    for (std::uint32_t k = 0; k < 3; ++k) {
        EXPECT_EQ(made[k].args[0], burst);
        EXPECT_EQ(made[k].args[1], k + 1);
        EXPECT_EQ(made[k].args[2], k == 2 ? 16u : 1u);
    }
    const std::vector<test_support::RecordedCall> loads = calls_of(s0::fn::velm_s0_8002E214);
    ASSERT_EQ(loads.size(), 18u);
    EXPECT_EQ(loads[0].args, (std::array<std::uint32_t, 4>{burst, 1, 0, 0}));
    EXPECT_EQ(loads[1].args, (std::array<std::uint32_t, 4>{burst, 2, 0, 0}));
    for (std::uint32_t i = 0; i < kBurstImageCount; ++i) {
        EXPECT_EQ(loads[2 + i].args, (std::array<std::uint32_t, 4>{burst, 3, i, 0})) << i;
    }
    const std::vector<test_support::RecordedCall> sprite = calls_of(s0::fn::velm_object_part_start_sprite_anim);
    ASSERT_EQ(sprite.size(), 1u);
    EXPECT_EQ(sprite[0].args, (std::array<std::uint32_t, 4>{burst, 2, kBurstSpriteScript, 0}));
    // Only a slot taken over is released, and before anything is set up in it.
    const std::vector<std::uint32_t> order = called_addresses();
    const std::vector<test_support::RecordedCall> released = calls_of(s0::fn::velm_object_release_resources);
    if (c.live == 10) {
        ASSERT_EQ(released.size(), 1u);
        EXPECT_EQ(released[0].args[0], burst);
        EXPECT_EQ(released[0].args[1], 0xFFFFu);
        EXPECT_EQ(order.front(), s0::fn::velm_object_release_resources);
    } else {
        EXPECT_TRUE(released.empty());
    }
    EXPECT_EQ(order.back(), s0::fn::velm_object_part_set_animation);
}

INSTANTIATE_TEST_SUITE_P(Cases, Spawn, ::testing::ValuesIn(kSpawns),
                         [](const auto& info) { return std::string(info.param.name); });

// A burst plays 3.0 frames a tick with its sprite and is released in the tick its model's
// animation ends; only the model's sample follows the test.
TEST_F(Bursts, AStepPlaysTheBurstAndReleasesItWhenItsAnimationEnds) {
    static std::uint32_t object_samples;
    static std::uint32_t model_samples;
    object_samples = 0;
    model_samples = 0;
    velm_native_sample_object_model_animation.install(
        [](std::uint8_t*, guest_context*, std::uint32_t) { ++object_samples; });
    velm_native_sample_model_animation.install([](std::uint8_t*, guest_context*) { ++model_samples; });
    std::uint32_t ended = 0;
    test_support::MinigameLockstep lockstep;
    lockstep.expect_routines(velm_section24_definition(), {fn::velm_s24_burst_step});
    const auto step = [&] { test_support::run_as_caller(lockstep, ctx, [&] { call(velm_s24_burst_step, {94}); }); };
    stand_ins({s0::fn::velm_object_part_advance_anim, s0::fn::velm_object_part_sprite_anim_step});
    stand_in(s0::fn::velm_object_part_anim_ended, [&](std::uint8_t*, guest_context* c) { guest_return(c, ended); });
    step();
    EXPECT_TRUE(calls.calls().empty());  // a free slot
    object(94).state = 1;
    step();
    const std::uint32_t burst = s0::objects::record(94);
    EXPECT_EQ(calls_of(s0::fn::velm_object_part_advance_anim).at(0).args,
              (std::array<std::uint32_t, 4>{burst, 0, std::bit_cast<std::uint32_t>(3.0f), 0}));
    EXPECT_EQ(calls_of(s0::fn::velm_object_part_sprite_anim_step).at(0).args[1], 2u);
    EXPECT_TRUE(calls_of(s0::fn::velm_object_release_resources).empty());
    ended = 1;
    step();
    const std::vector<test_support::RecordedCall> released = calls_of(s0::fn::velm_object_release_resources);
    ASSERT_EQ(released.size(), 1u);
    EXPECT_EQ(released[0].args[0], burst);
    EXPECT_EQ(released[0].args[1], 0xFFFFu);
    EXPECT_EQ(object_samples, 0u);
    EXPECT_EQ(model_samples, 2u);
}

}  // namespace bursts_test
