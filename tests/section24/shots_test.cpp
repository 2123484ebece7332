// The shots and the targets' steps, each run under the recorder's lockstep stand-in: the fire at
// the muzzle over open ground (or nothing), the box test's margins, the target test's reach and
// lowest slot, the step that ends a shot in an impact effect, the jumping target's cycle and spin,
// and the dispatcher that runs each target's routine by its kind. Heights of the jump come from
// jump_expected_values.py.
#include "game/section24/shots.h"
#include "../section00/trig_constants.h"
#include "game/section00/collision.h"
#include "game/section00/math.h"
#include "game/section00/object_parts.h"
#include "game/section00/random_angles.h"
#include "game/section00/resource_manager.h"
#include "game/section00/sprite_anims.h"
#include "game/section24/actor_movement.h"
#include "game/section24/bursts.h"
#include "game/section24/effect_pools.h"
#include "game/section24/ground_marks.h"
#include "game/section24/target_removal.h"
#include "game/section24/target_setup.h"
#include "section24_fixture.h"
#include "test_support/minigame_lockstep.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <limits>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace shots_test {

using namespace game::section24;
namespace s0 = game::section00;
using test_support::MinigameHookEvent;
using Tags = std::set<std::pair<std::uint32_t, std::uint32_t>>;
using Calls = std::vector<std::pair<std::uint32_t, std::uint32_t>>;

constexpr std::uint32_t kGroundAttribute = s0::collision::kGroundResult + 0x14;
constexpr float kMuzzle = 49.24428939819336f;  // √2425 in single precision

class Shots : public section24_test::Section24Test {
protected:
    Shots() {
        lockstep.expect_routines(
            velm_section24_definition(),
            {fn::velm_s24_fire_shot, fn::velm_s24_ground_height, fn::velm_s24_attach_shot_mark, fn::velm_s24_shot_step,
             fn::velm_s24_shot_move, fn::velm_s24_shot_box_test, fn::velm_s24_shot_hits_target,
             fn::velm_s24_start_impact_effect, fn::velm_s24_target_step, fn::velm_s24_target11_step,
             fn::velm_s24_target29_step, fn::velm_s24_target31_step, fn::velm_s24_common_target_step,
             fn::velm_s24_spawn_burst, fn::velm_s24_start_hit_effect});
        section00_test::plant_trig_constants(mem);
        mem.set_f64(kFireRadians, 0.017453292519943295);
        mem.set_f64(kShotStepRadians, 0.017453292519943295);
        mem.set_f64(kJumpFall, 0.8);
        mem.set_f64(kHittableRising, 4.0);
        mem.set_f64(kHittableFalling, -4.0);
        stand_ins({s0::fn::velm_s0_8002E5D0, s0::fn::velm_s0_8002E214, s0::fn::velm_object_part_create_model,
                   s0::fn::velm_object_set_rotation_axis_order, s0::fn::velm_object_release_resources,
                   s0::fn::velm_object_part_set_anim_time, s0::fn::velm_object_part_set_hidden,
                   s0::fn::velm_object_part_set_anim_paused, s0::fn::velm_object_part_advance_anim,
                   s0::fn::velm_object_part_set_animation, s0::fn::velm_object_part_start_sprite_anim});
        stand_in(s0::fn::velm_collision_query_height, [this](std::uint8_t*, guest_context*) {
            mem.set_f32(s0::collision::kGroundResult, 0.0f);
            mem.set_u32(kGroundAttribute, surface);
            mem.set_u32(s0::collision::kStatus, 0);
        });
        // The course: the arena's bounds and nothing else.
        plant_boxes({{-2000.0f, 2000.0f, -2000.0f, 2000.0f, kStayInside}});
        place(kActorSlot, 100.0f, 10.0f, 200.0f);
        actor().face_timer = 0;
        actor().face_index = 0;
    }

    void run(guest_func routine, std::initializer_list<std::uint32_t> args = {}) {
        lockstep.clear_events();
        test_support::run_as_caller(lockstep, ctx, [&] { call(routine, args); });
    }
    void plant_boxes(const std::vector<std::array<float, 5>>& boxes) const {
        std::uint32_t at = kBoxTable;
        for (const auto& box : boxes) {
            for (std::uint32_t i = 0; i < 5; ++i) {
                mem.set_f32(at + 4 * i, box[i]);
            }
            at += velm_s24_box::kSize;
        }
        for (std::uint32_t i = 0; i < 4; ++i) {
            mem.set_f32(at + 4 * i, 0.0f);
        }
        mem.set_f32(at + 16, 7.0f);
    }
    velm_s24_shot_record shot(std::uint32_t slot) const { return velm_s24_shot_record{mem, slot}; }
    // A flying shot in `slot` at (x, 55, z) with its yaw.
    void plant_shot(std::uint32_t slot, float x, float z, float yaw) const {
        object(slot).state = 1;
        place(slot, x, 55.0f, z);
        object(slot).rotation_y = yaw;
        shot(slot).hit = 0;
    }
    // A live, hittable target.
    void plant_target(std::uint32_t slot, float x, float z) const {
        object(slot).state = 1;
        place(slot, x, 50.0f, z);
        mem.set_s32(item_record(slot) + kTargetHit, 0);
        mem.set_s32(item_record(slot) + kTargetHittable, 1);
        mem.set_s32(item_record(slot) + kTargetSpinCountdown, 0);
    }
    std::int32_t target_word(std::uint32_t slot, std::int32_t offset) const {
        return mem.s32(item_record(slot) + offset);
    }
    Tags tagged() const {
        const auto stores = lockstep.tagged_stores();
        return {stores.begin(), stores.end()};
    }
    Calls reported_calls() const { return lockstep.reported_calls(); }
    std::size_t released(std::uint32_t slot) const {
        std::size_t n = 0;
        for (const test_support::RecordedCall& c : calls_of(s0::fn::velm_object_release_resources)) {
            n += c.args[0] == s0::objects::record(slot) && c.args[1] == 0xFFFFu ? 1 : 0;
        }
        return n;
    }

    test_support::MinigameLockstep lockstep;
    std::uint32_t surface = kOpenGround;
};

TEST_F(Shots, AFireOverOpenGroundPutsTheShotAtTheMuzzleWithItsMark) {
    // The game's cosine of 0 (the synthetic constants make it a hair above 1).
    const float cosine = call_f(velm_cosf, 0.0f);
    const float muzzle_z = 200.0f + kMuzzle * cosine;
    std::vector<std::array<std::uint32_t, 3>> loaded;  // object, list, item (the fifth argument)
    stand_in(s0::fn::velm_s0_8002E214, [&](std::uint8_t*, guest_context* c) {
        EXPECT_EQ(c->r[reg::a2], 0);
        EXPECT_EQ(c->r[reg::a3], 0);
        loaded.push_back({static_cast<std::uint32_t>(c->r[reg::a0]), static_cast<std::uint32_t>(c->r[reg::a1]),
                          mem.u32(static_cast<std::uint32_t>(c->r[reg::sp]) + 16)});
    });
    object(kActorSlot).rotation_y = 0.0f;
    // What a shot of this slot left before: the fire clears it.
    shot(50).step_x = 3.0f;
    shot(50).step_z = 4.0f;
    shot(50).hit = 1;
    run(velm_s24_fire_shot);
    EXPECT_EQ(object(50).state, 1);
    EXPECT_EQ(x_of(50), 100.0f);
    EXPECT_EQ(z_of(50), muzzle_z);
    EXPECT_EQ(y_of(50), 55.0f);
    EXPECT_EQ(object(50).rotation_y, 0.0f);
    EXPECT_EQ(shot(50).next_x, 100.0f);
    EXPECT_EQ(shot(50).next_z, muzzle_z);
    EXPECT_EQ(shot(50).step_x, 0.0f);
    EXPECT_EQ(shot(50).step_z, 0.0f);
    EXPECT_EQ(shot(50).hit, 0);
    // The shot's model, then its mark's, each into entry 0 of its model list.
    EXPECT_EQ(loaded, (std::vector<std::array<std::uint32_t, 3>>{{s0::objects::record(50), 1, 551},
                                                                 {s0::objects::record(60), 1, 775}}));
    // The mark takes the first mark slot under the shot.
    EXPECT_EQ(object(60).state, 1);
    EXPECT_EQ(mem.s32(shot_mark_owner(60)), 50);
    EXPECT_EQ(x_of(60), 100.0f);
    EXPECT_EQ(z_of(60), muzzle_z);
    const std::vector<test_support::RecordedCall> axes = calls_of(s0::fn::velm_object_set_rotation_axis_order);
    ASSERT_EQ(axes.size(), 1u);
    EXPECT_EQ(axes[0].args, (std::array<std::uint32_t, 4>{s0::objects::record(60), 2, 0, 1}));
    EXPECT_TRUE(tagged().empty());
    EXPECT_EQ(reported_calls(), (Calls{{s0::fn::velm_sinf, 0},
                                       {s0::fn::velm_cosf, 0},
                                       {s0::fn::velm_collision_query_height, 0},
                                       {fn::velm_s24_ground_height, 1},
                                       {s0::fn::velm_s0_8002E5D0, 0},
                                       {s0::fn::velm_s0_8002E214, 0},
                                       {s0::fn::velm_object_part_create_model, 0},
                                       {s0::fn::velm_s0_8002E5D0, 0},
                                       {s0::fn::velm_s0_8002E214, 0},
                                       {s0::fn::velm_object_part_create_model, 0},
                                       {s0::fn::velm_object_set_rotation_axis_order, 0},
                                       {fn::velm_s24_attach_shot_mark, 1}}));
}

TEST_F(Shots, NoShotOverOtherGroundOrWithTenInFlight) {
    surface = 0xE700;
    run(velm_s24_fire_shot);
    for (std::uint32_t n = kFirstShot; n < kShotEnd; ++n) {
        EXPECT_EQ(object(n).state, 0);
    }
    EXPECT_TRUE(calls_of(s0::fn::velm_s0_8002E5D0).empty());
    surface = kOpenGround;
    for (std::uint32_t n = kFirstShot; n < kShotEnd; ++n) {
        object(n).state = 1;
    }
    run(velm_s24_fire_shot);
    EXPECT_TRUE(calls_of(s0::fn::velm_s0_8002E5D0).empty());
    EXPECT_EQ(object(kFirstShotMark).state, 0);
    // All ten marks in use: a shot still flies, without one.
    for (std::uint32_t n = kFirstShot; n < kShotEnd; ++n) {
        object(n).state = 0;
        object(n + 10).state = 1;
    }
    run(velm_s24_fire_shot);
    EXPECT_EQ(object(50).state, 1);
    EXPECT_TRUE(calls_of(s0::fn::velm_object_set_rotation_axis_order).empty());
}

struct BoxCase {
    const char* name;
    float x, z;          // before the move
    float nx, nz;        // the move's target
    float out_x, out_z;  // after the test
    std::int32_t hit;
};

// The arena (-1000..1000 both ways) and a solid box (100..300 x, -100..100 z).
const BoxCase kBoxCases[] = {
    {"PastTheArenasLowXSideByMoreThanTheMargin", -1000.0f, 0.0f, -1020.5f, 0.0f, -1000.0f, 0.0f, 1},
    {"ExactlyTheMarginPastTheArenaIsNotStopped", -1000.0f, 0.0f, -1020.0f, 0.0f, -1020.0f, 0.0f, 0},
    {"PastTheArenasHighZSide", 0.0f, 1000.0f, 0.0f, 1021.0f, 0.0f, 1000.0f, 1},
    {"PastTwoSidesOfTheArenaAtOnce", 1000.0f, -1000.0f, 1030.0f, -1030.0f, 1000.0f, -1000.0f, 1},
    {"IntoTheBoxFromItsLowXSideEndsOnThatSide", 90.0f, 0.0f, 130.0f, 0.0f, 100.0f, 0.0f, 1},
    {"OnTheShrunkBoxsEdgeIsInside", 90.0f, 0.0f, 120.0f, 0.0f, 100.0f, 0.0f, 1},
    {"JustOutsideTheShrunkBoxIsFree", 90.0f, 0.0f, 119.99f, 0.0f, 119.99f, 0.0f, 0},
    {"IntoTheBoxFromItsHighXSide", 290.0f, 10.0f, 270.0f, 10.0f, 300.0f, 10.0f, 1},
    {"IntoTheBoxFromItsLowZSide", 200.0f, -90.0f, 200.0f, -70.0f, 200.0f, -100.0f, 1},
    {"IntoTheBoxFromItsHighZSide", 200.0f, 85.0f, 200.0f, 70.0f, 200.0f, 100.0f, 1},
    {"InsideTheBoxAlreadyStaysWhereItGoes", 200.0f, 0.0f, 210.0f, 5.0f, 210.0f, 5.0f, 1},
};

class BoxTest : public Shots, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(BoxTest, ClipsTheNextPositionAndRaisesTheHit) {
    const BoxCase& c = GetParam();
    plant_boxes({{-1000.0f, 1000.0f, -1000.0f, 1000.0f, kStayInside}, {100.0f, 300.0f, -100.0f, 100.0f, 0.0f}});
    plant_shot(55, c.x, c.z, 0.0f);
    shot(55).next_x = c.nx;
    shot(55).next_z = c.nz;
    run(velm_s24_shot_box_test, {s0::objects::record(55), velm_s24_shot_record::address_of(55)});
    EXPECT_EQ(shot(55).next_x, c.out_x);
    EXPECT_EQ(shot(55).next_z, c.out_z);
    EXPECT_EQ(shot(55).hit, c.hit);
    EXPECT_TRUE(reported_calls().empty());
}

INSTANTIATE_TEST_SUITE_P(Margins, BoxTest, ::testing::ValuesIn(kBoxCases),
                         [](const ::testing::TestParamInfo<BoxCase>& info) { return std::string(info.param.name); });

TEST_F(Shots, EveryBoxIsTestedAgainstTheTargetAsItCameSoALaterOneOverwrites) {
    // The arena stops x at 1000; the box after it, which the unclipped target lies in, puts the
    // shot back on its own side, and a shot in none of its sides' reach restores the target.
    plant_boxes({{-1000.0f, 1000.0f, -1000.0f, 1000.0f, kStayInside}, {900.0f, 1200.0f, -100.0f, 100.0f, 2.0f}});
    plant_shot(52, 980.0f, 0.0f, 90.0f);
    shot(52).next_x = 1050.0f;
    shot(52).next_z = 0.0f;
    run(velm_s24_shot_box_test, {s0::objects::record(52), velm_s24_shot_record::address_of(52)});
    EXPECT_EQ(shot(52).next_x, 1050.0f);
    EXPECT_EQ(shot(52).hit, 1);
}

TEST_F(Shots, ABoxTableWithoutItsEndRecordEndsTheGame) {
    for (std::uint32_t at = kBoxTable; at + velm_s24_box::kSize <= kRamAddress + kSize; at += velm_s24_box::kSize) {
        const velm_s24_box box{mem, at};
        box.x_min = -5000.0f;
        box.x_max = 5000.0f;
        box.z_min = -5000.0f;
        box.z_max = 5000.0f;
        box.kind = kStayInside;
    }
    EXPECT_EXIT(call(velm_s24_shot_box_test, {s0::objects::record(50), velm_s24_shot_record::address_of(50)}),
                ::testing::ExitedWithCode(80), "velm_s24_shot_box_test: the box table at 0x801C9B4C has no end record");
}

struct HitCase {
    const char* name;
    std::vector<std::pair<std::uint32_t, float>> targets;  // slot and distance along +z
    std::int32_t face_timer;
    std::int32_t hit_slot;  // -1: none
    bool counted;
};

const HitCase kHitCases[] = {
    {"ExactlyEightyAwayIsNotHit", {{101, 80.0f}}, 0, -1, false},
    {"JustWithinEightyIsHit", {{101, 79.99f}}, 0, 101, true},
    {"MultipleOf11DoesNotCount", {{110, 10.0f}}, 0, 110, false},
    {"JumpingTargetDoesNotCount", {{116, 10.0f}}, 0, 116, false},
    {"MultipleOf31DoesNotCount", {{124, 10.0f}}, 0, 124, false},
    {"TheLowerOfTwoSlotsWithinReach", {{140, 5.0f}, {102, 70.0f}}, 0, 102, true},
    {"AStuckFaceCountsButKeepsItsTimer", {{103, 0.0f}}, -1, 103, true},
};

class TargetHit : public Shots, public ::testing::WithParamInterface<HitCase> {};

TEST_P(TargetHit, TheFirstHittableTargetWithinReachTakesTheShot) {
    const HitCase& c = GetParam();
    actor().face_timer = c.face_timer;
    actor().face_index = 5;
    actor().gone = 7;
    plant_shot(57, 300.0f, -400.0f, 0.0f);
    for (const auto& [slot, distance] : c.targets) {
        plant_target(slot, 300.0f, -400.0f + distance);
    }
    run(velm_s24_shot_hits_target, {s0::objects::record(57), velm_s24_shot_record::address_of(57)});
    for (const auto& [slot, distance] : c.targets) {
        const bool hit = static_cast<std::int32_t>(slot) == c.hit_slot;
        EXPECT_EQ(target_word(slot, kTargetHit), hit ? 1 : 0) << slot;
        EXPECT_EQ(target_word(slot, kTargetHittable), hit ? 0 : 1) << slot;
    }
    EXPECT_EQ(shot(57).hit, c.hit_slot >= 0 ? 1 : 0);
    EXPECT_EQ(actor().gone, c.counted ? 8 : 7);
    const bool cheers = c.counted && c.face_timer >= 0;
    EXPECT_EQ(actor().face_timer, cheers ? 30 : c.face_timer);
    EXPECT_EQ(actor().face_index, cheers ? 3 : 5);
}

INSTANTIATE_TEST_SUITE_P(Reach, TargetHit, ::testing::ValuesIn(kHitCases),
                         [](const ::testing::TestParamInfo<HitCase>& info) { return std::string(info.param.name); });

TEST_F(Shots, ADistanceThatIsNoNumberAsksTheLibrarysRootAndHitsNothing) {
    plant_shot(50, std::numeric_limits<float>::quiet_NaN(), 0.0f, 0.0f);
    plant_target(101, 0.0f, 0.0f);
    run(velm_s24_shot_hits_target, {s0::objects::record(50), velm_s24_shot_record::address_of(50)});
    EXPECT_EQ(reported_calls(), (Calls{{s0::fn::velm_sqrtf, 0}}));
    EXPECT_EQ(target_word(101, kTargetHit), 0);
    EXPECT_EQ(shot(50).hit, 0);
}

TEST_F(Shots, AnUnhittableTargetIsPassedThrough) {
    plant_shot(50, 0.0f, 0.0f, 0.0f);
    plant_target(116, 0.0f, 10.0f);
    mem.set_s32(item_record(116) + kTargetHittable, 0);
    plant_target(150, 0.0f, 20.0f);
    run(velm_s24_shot_hits_target, {s0::objects::record(50), velm_s24_shot_record::address_of(50)});
    EXPECT_EQ(target_word(116, kTargetHit), 0);
    EXPECT_EQ(target_word(150, kTargetHit), 1);
}

TEST_F(Shots, AStepMovesTheShotAndAHitEndsItInAnImpactEffect) {
    // Yaw 0: 36 along +z. The first tick flies free; the second ends within reach of target 101.
    const float step_z = call_f(velm_cosf, 0.0f) * 36.0f;
    const float z1 = 500.0f + step_z;
    const float z2 = z1 + step_z;
    plant_shot(53, -300.0f, 500.0f, 0.0f);
    plant_target(101, -300.0f, 650.0f);
    run(velm_s24_shot_step, {53});
    EXPECT_EQ(shot(53).step_x, 0.0f);
    EXPECT_EQ(shot(53).step_z, step_z);
    EXPECT_EQ(z_of(53), z1);
    EXPECT_EQ(x_of(53), -300.0f);
    EXPECT_EQ(y_of(53), 55.0f);
    EXPECT_EQ(object(53).state, 1);
    const std::uint32_t step = fn::velm_s24_shot_step;
    const std::uint32_t move = fn::velm_s24_shot_move;
    // The step's two stores of its motion carry tag 1, the move's four stores tag 3.
    Tags motion;
    std::size_t step_stores = 0;
    for (const auto& [address, tag] : tagged()) {
        if (address >= step && address < step + 0x108) {
            EXPECT_EQ(tag, 1u);
            ++step_stores;
        } else {
            motion.emplace(address, tag);
        }
    }
    EXPECT_EQ(step_stores, 2u);
    EXPECT_EQ(motion, (Tags{{move + 0x28, 3}, {move + 0x30, 3}, {move + 0x40, 3}, {move + 0x48, 3}}));
    EXPECT_EQ(reported_calls(), (Calls{{s0::fn::velm_sinf, 0},
                                       {s0::fn::velm_cosf, 0},
                                       {fn::velm_s24_shot_box_test, 1},
                                       {fn::velm_s24_shot_move, 1},
                                       {fn::velm_s24_shot_hits_target, 1}}));
    run(velm_s24_shot_step, {53});
    EXPECT_EQ(z_of(53), z2);
    EXPECT_EQ(target_word(101, kTargetHit), 1);
    EXPECT_EQ(released(53), 1u);
    EXPECT_EQ(mem.s32(effect_flag(kImpactEffects, 70)), 1);
    EXPECT_EQ(z_of(70), z2);
    EXPECT_EQ(shot(53).hit, 1);  // left for the next fire to clear
    const Calls reported = reported_calls();
    const Calls tail{reported.end() - 2, reported.end()};
    EXPECT_EQ(tail, (Calls{{fn::velm_s24_start_impact_effect, 1}, {s0::fn::velm_object_release_resources, 0}}));
}

TEST_F(Shots, AShotTurnedAQuarterStepsAlongX) {
    // 90 degrees to radians in double, rounded to single for the game's sine.
    const float step_x = call_f(velm_sinf, static_cast<float>(90.0 * 0.017453292519943295)) * 36.0f;
    plant_shot(51, 0.0f, 0.0f, 90.0f);
    run(velm_s24_shot_step, {51});
    EXPECT_EQ(shot(51).step_x, step_x);
    EXPECT_EQ(x_of(51), step_x);
}

TEST_F(Shots, AFreeShotSlotIsNotStepped) {
    run(velm_s24_shot_step, {59});
    EXPECT_TRUE(reported_calls().empty());
    EXPECT_EQ(shot(59).step_z, 0.0f);
}

// The jump, from timer 40 at height 100: 18 ticks on the ground, 21 in the air (heights and
// hittable flags from jump_expected_values.py), the next jump armed on the 40th.
TEST_F(Shots, TheJumpingTargetsCycleLastsFortyTicks) {
    constexpr std::uint32_t kSlot = 145;
    plant_target(kSlot, 0.0f, 0.0f);
    place(kSlot, 0.0f, 100.0f, 0.0f);
    mem.set_s32(item_record(kSlot) + kTargetJumpTimer, 40);
    mem.set_f32(item_record(kSlot) + kTargetVerticalSpeed, 8.0f);
    const std::array<std::uint32_t, 21> heights{0x43240000, 0x4357D70A, 0x43806666, 0x4390147A, 0x439B9998, 0x43A39998,
                                                0x43A8B850, 0x43AB9998, 0x43ACE146, 0x43AD3331, 0x43AD3331, 0x43ACE145,
                                                0x43AB9997, 0x43A8B84F, 0x43A39997, 0x439B9997, 0x43901478, 0x43806663,
                                                0x4357D702, 0x4323FFF6, 0x42C7FFEA};
    const std::array<std::int32_t, 21> hittable{1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1};
    const std::uint32_t base = fn::velm_s24_target29_step;
    for (std::uint32_t tick = 1; tick <= 40; ++tick) {
        SCOPED_TRACE("tick " + std::to_string(tick));
        run(velm_s24_target29_step, {kSlot, s0::objects::record(kSlot), item_record(kSlot)});
        const bool in_air = tick >= 19 && tick <= 39;
        if (in_air) {
            EXPECT_EQ(std::bit_cast<std::uint32_t>(y_of(kSlot)), heights[tick - 19]);
            EXPECT_EQ(target_word(kSlot, kTargetHittable), hittable[tick - 19]);
            EXPECT_EQ(tagged().size(), 2u);
            for (const auto& [address, tag] : tagged()) {
                EXPECT_EQ(tag, 1u);
                EXPECT_TRUE(address > base && address < base + 0x190);
            }
        } else {
            EXPECT_TRUE(tagged().empty());
        }
        if (tick < 19) {
            EXPECT_EQ(y_of(kSlot), 100.0f);
        }
    }
    EXPECT_EQ(target_word(kSlot, kTargetJumpTimer), 40);
    EXPECT_EQ(mem.f32(item_record(kSlot) + kTargetVerticalSpeed), 8.0f);
    EXPECT_EQ(calls_of(s0::fn::velm_object_part_advance_anim).size(), 40u);
}

struct SpinCase {
    const char* name;
    std::int32_t timer;  // at the hit's tick
    bool lands;          // the timer runs out before the burst: the target stays down
};

const SpinCase kSpinCases[] = {
    {"HitOnTheGroundSpinsAndBursts", 40, false},
    {"HitInTheFirstTickOfAJumpBurstsInTheAir", 22, false},
    {"HitTheTickAfterLandingTakesOffNoMore", 1, true},
};

class JumpingSpin : public Shots, public ::testing::WithParamInterface<SpinCase> {};

TEST_P(JumpingSpin, AHitInTickFSpinsThirtyDegreesAndBurstsInTickFPlusTwenty) {
    constexpr std::uint32_t kSlot = 174;
    const SpinCase& c = GetParam();
    plant_target(kSlot, 40.0f, -60.0f);
    object(kSlot).rotation_y = 350.0f;
    mem.set_s32(item_record(kSlot) + kTargetJumpTimer, c.timer);
    mem.set_f32(item_record(kSlot) + kTargetVerticalSpeed, 8.0f);
    mem.set_s32(item_record(kSlot) + kTargetHit, 1);
    mem.set_s32(item_record(kSlot) + kTargetHittable, 0);
    const std::uint32_t args[] = {kSlot, s0::objects::record(kSlot), item_record(kSlot)};
    run(velm_s24_target29_step, {args[0], args[1], args[2]});
    EXPECT_EQ(target_word(kSlot, kTargetSpinCountdown), 20);
    EXPECT_EQ(object(kSlot).rotation_y, 350.0f);
    float yaw = 350.0f;
    for (std::uint32_t tick = 1; tick < 20; ++tick) {
        run(velm_s24_target29_step, {args[0], args[1], args[2]});
        yaw = yaw + 30.0f >= 360.0f ? yaw + 30.0f - 360.0f : yaw + 30.0f;
        EXPECT_EQ(object(kSlot).rotation_y, yaw) << tick;
        EXPECT_EQ(target_word(kSlot, kTargetHittable), 0) << tick;
    }
    EXPECT_EQ(released(kSlot), 0u);
    EXPECT_EQ(object(kFirstBurst).state, 0);
    if (c.lands) {
        EXPECT_EQ(target_word(kSlot, kTargetJumpTimer), 0);
        EXPECT_EQ(mem.f32(item_record(kSlot) + kTargetVerticalSpeed), 0.0f);
    }
    run(velm_s24_target29_step, {args[0], args[1], args[2]});
    EXPECT_EQ(released(kSlot), 1u);
    EXPECT_EQ(object(kFirstBurst).state, 1);
    EXPECT_EQ(y_of(kFirstBurst), y_of(kSlot));  // where the tick's motion left it
    if (c.lands) {
        EXPECT_EQ(y_of(kSlot), 50.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(Spins, JumpingSpin, ::testing::ValuesIn(kSpinCases),
                         [](const ::testing::TestParamInfo<SpinCase>& info) { return std::string(info.param.name); });

struct KindCase {
    const char* name;
    std::uint32_t slot;
    std::uint32_t routine;
};

const KindCase kKindCases[] = {
    {"MultipleOf11", 198, fn::velm_s24_target11_step},
    {"MultipleOf29", 116, fn::velm_s24_target29_step},
    {"MultipleOf31", 186, fn::velm_s24_target31_step},
    {"Common", 199, fn::velm_s24_common_target_step},
};

class TargetKindStep : public Shots, public ::testing::WithParamInterface<KindCase> {};

TEST_P(TargetKindStep, TheDispatcherRunsTheKindsRoutineWithTheTargetsRecords) {
    const KindCase& c = GetParam();
    plant_target(c.slot, 10.0f, 20.0f);
    mem.set_s32(item_record(c.slot) + kTargetJumpTimer, 30);
    run(velm_s24_target_step, {c.slot});
    EXPECT_EQ(reported_calls().back(), (std::pair{c.routine, 1u}));
    std::size_t entered = 0;
    for (const MinigameHookEvent& event : lockstep.events()) {
        entered += event.kind == MinigameHookEvent::instruction && event.address == c.routine ? 1 : 0;
    }
    EXPECT_EQ(entered, 1u);
    // The routine had the target's object and record: the jumping target ran its timer.
    EXPECT_EQ(target_word(c.slot, kTargetJumpTimer), c.slot == 116 ? 29 : 30);
    object(c.slot).state = 0;
    run(velm_s24_target_step, {c.slot});
    EXPECT_TRUE(reported_calls().empty());
}

INSTANTIATE_TEST_SUITE_P(Kinds, TargetKindStep, ::testing::ValuesIn(kKindCases),
                         [](const ::testing::TestParamInfo<KindCase>& info) { return std::string(info.param.name); });

// Every path of the routines above under one lockstep: a block reached only by a branch holds its
// offset, and no two paths lay two words at one address.
TEST_F(Shots, EveryPathUnderOneLockstepLaysOneWordAtEachAddress) {
    const auto run_all = [&](guest_func routine, std::initializer_list<std::uint32_t> args) {
        test_support::run_as_caller(lockstep, ctx, [&] { call(routine, args); });
    };
    // The fire: open ground with a mark, without one, with ten shots, over other ground.
    run_all(velm_s24_fire_shot, {});
    for (std::uint32_t n = kFirstShotMark; n < kShotMarkEnd; ++n) {
        object(n).state = 1;
    }
    run_all(velm_s24_fire_shot, {});
    for (std::uint32_t n = kFirstShot; n < kShotEnd; ++n) {
        object(n).state = 1;
    }
    run_all(velm_s24_fire_shot, {});
    surface = 0xE700;
    run_all(velm_s24_fire_shot, {});
    // The box test over every case.
    plant_boxes({{-1000.0f, 1000.0f, -1000.0f, 1000.0f, kStayInside}, {100.0f, 300.0f, -100.0f, 100.0f, 0.0f}});
    for (const BoxCase& c : kBoxCases) {
        place(55, c.x, 55.0f, c.z);
        shot(55).next_x = c.nx;
        shot(55).next_z = c.nz;
        run_all(velm_s24_shot_box_test, {s0::objects::record(55), velm_s24_shot_record::address_of(55)});
    }
    // The target test over every case, a distance that is no number and an unhittable target.
    for (const HitCase& c : kHitCases) {
        for (std::uint32_t j = kFirstItem; j < kItemEnd; ++j) {
            object(j).state = 0;
        }
        actor().face_timer = c.face_timer;
        plant_shot(57, 300.0f, -400.0f, 0.0f);
        for (const auto& [slot, distance] : c.targets) {
            plant_target(slot, 300.0f, -400.0f + distance);
        }
        run_all(velm_s24_shot_hits_target, {s0::objects::record(57), velm_s24_shot_record::address_of(57)});
    }
    plant_target(101, 0.0f, 0.0f);
    place(57, std::numeric_limits<float>::quiet_NaN(), 0.0f, 0.0f);
    run_all(velm_s24_shot_hits_target, {s0::objects::record(57), velm_s24_shot_record::address_of(57)});
    // The step: a free slot, a flight, a hit.
    for (std::uint32_t j = kFirstItem; j < kItemEnd; ++j) {
        object(j).state = 0;
    }
    plant_boxes({{-2000.0f, 2000.0f, -2000.0f, 2000.0f, kStayInside}});
    object(58).state = 0;
    run_all(velm_s24_shot_step, {58});
    plant_shot(58, 0.0f, 0.0f, 0.0f);
    run_all(velm_s24_shot_step, {58});
    plant_target(102, 0.0f, 40.0f);
    run_all(velm_s24_shot_step, {58});
    // The jumping target over its cycle, hit on the ground, in the air and after landing.
    for (const std::int32_t timer : {40, 22, 1}) {
        plant_target(145, 0.0f, 0.0f);
        mem.set_s32(item_record(145) + kTargetJumpTimer, timer);
        mem.set_f32(item_record(145) + kTargetVerticalSpeed, 8.0f);
        for (std::uint32_t tick = 0; tick < 41; ++tick) {
            if (tick == 20) {
                mem.set_s32(item_record(145) + kTargetHit, 1);
            }
            run_all(velm_s24_target29_step, {145, s0::objects::record(145), item_record(145)});
        }
    }
    // The dispatcher over the four kinds and a free slot, the targets of 11 and 31 and the common
    // one also hit.
    for (const KindCase& c : kKindCases) {
        for (const std::int32_t hit : {0, 1}) {
            for (std::uint32_t tick = 0; tick < 21; ++tick) {
                plant_target(c.slot, 10.0f, 20.0f);
                mem.set_s32(item_record(c.slot) + kTargetHit, hit);
                mem.set_s32(item_record(c.slot) + kTargetSpinCountdown, static_cast<std::int32_t>(tick % 3));
                run_all(velm_s24_target_step, {c.slot});
            }
        }
        object(c.slot).state = 0;
        run_all(velm_s24_target_step, {c.slot});
    }
}

}  // namespace shots_test
