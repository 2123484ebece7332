// Kind 330, the wandering flier, run tick by tick through its behaviour routine, with the game's
// own random numbers from a seed.
#include "game/section15/wandering_flier.h"
#include "../stage_overlays/enemy_world.h"
#include "game/section00/random_angles.h"
#include "game/section00/sprite_anims.h"
#include "game/section03/object_creation.h"

#include <cstdint>
#include <vector>

namespace wandering_flier_test {

using stage_overlay_test::g_world_equation_sites;
namespace fn0 = game::section00::fn;
namespace fn3 = game::section03::fn;

constexpr std::uint32_t kBehaviour = 0x8021E240;

class FlierTest : public stage_overlay_test::EnemyWorldTest {
protected:
    FlierTest() : EnemyWorldTest(velm_section15_definition()) {
        stand_ins({fn3::velm_object_set_velocity_from_heading_pitch, fn0::velm_object_part_start_sprite_anim,
                   fn0::velm_object_part_set_sprite_anim_once, fn0::velm_object_part_set_anim_paused,
                   fn3::velm_object_set_vertical_motion, fn3::velm_object_destroy_with_drop});
        answer_float(fn3::velm_object_turn_pitch_toward_player, pitch_answer);
        answer(fn3::velm_object_fall_and_land, landed);
        stand_in(fn3::velm_object_probe_next_position, [this](std::uint8_t*, guest_context* c) {
            const GuestArgs args{rdram, c};
            mem.set_f32(args.u32(1), -1.0f);
            mem.set_f32(args.u32(2), floor);
            c->r[2] = floor_found;
        });
        stand_in(fn0::velm_angle_fold_right_half, [](std::uint8_t*, guest_context* c) {
            guest_set_fpr_s(c, 0, GuestArgs{nullptr, c}.f12());
        });
        mem.set_f64(game::section15::kKind330WanderTurnShare, 0.5);
        mem.set_f64(game::section15::kKind330ChaseTurnShare, 0.25);
        mem.set_f64(game::section15::kKind330RollShare, 0.5);
        work.counter[8] = 400;
    }
    void tick() { call().call_at(kBehaviour); }

    float pitch_answer = 0.0f;
    std::uint32_t landed = 0;
    float floor = 100.0f;
    std::uint32_t floor_found = 1;
};

TEST_F(FlierTest, ItNeverRisesAboveItsCeiling) {
    for (std::int32_t state : {1, 2, 10, 7}) {
        enter(state);
        object.y = 420.0f;
        floor_found = 0;
        tick();
        EXPECT_EQ(object.y, 400.0f) << "state " << state;
    }
    // At the ceiling the chase turns about and stops, five below it.
    enter(2);
    player_distance = 100.0f;
    floor = 360.0f;
    floor_found = 1;
    work.heading = 30.0f;
    object.rotation_y = 30.0f;
    turned = 30.0f;
    tick();
    EXPECT_EQ(object.y, 395.0f);
    EXPECT_EQ(work.counter[1], 2);
    EXPECT_EQ(work.value_float[4], 210.0f);
    EXPECT_EQ(work.speed, 0.0f);
}

TEST_F(FlierTest, WanderingItTurnsHalfTheWayLeftEachTickTowardADrawnHeading) {
    // Seed 100: the draw of 360 after it is ((54899 * 360) >> 16) = 301.
    mem.set_u16(game::section00::kRandomState, 100);
    enter(1);
    object.rotation_y = 0.0f;
    tick();
    EXPECT_EQ(work.value_float[4], 301.0f);
    // 301 - 0 is -59 the short way; half of it is the next tick's step.
    EXPECT_EQ(work.value_float[5], -29.5f);
    EXPECT_EQ(object.y, 150.0f);
    // The way left is measured from the yaw of the tick before.
    tick();
    EXPECT_EQ(work.heading, 330.5f);
    EXPECT_EQ(object.rotation_y, 330.5f);
    EXPECT_EQ(work.value_float[5], -29.5f);
    tick();
    EXPECT_EQ(work.heading, 301.0f);
    EXPECT_EQ(work.value_float[5], -14.75f);
    tick();
    // Within 5 degrees of the yaw 301: the turn is done.
    EXPECT_EQ(work.heading, 286.25f);
    EXPECT_EQ(work.counter[1], 0);
    EXPECT_EQ(work.value_float[5], 0.0f);
    EXPECT_EQ(work.value_float[4], 0.0f);
    const std::vector<std::uint32_t> first_tick{0x8021D960, 0x8021D974, 0x8021D98C, 0x8021DB64, 0x8021DB7C};
    EXPECT_EQ(std::vector<std::uint32_t>(g_world_equation_sites.begin(), g_world_equation_sites.begin() + 5),
              first_tick);
}

TEST_F(FlierTest, ItChasesWithin500AndGivesUpBeyond750) {
    mem.set_u16(game::section00::kRandomState, 100);
    enter(1);
    player_distance = 499.0f;
    tick();
    EXPECT_EQ(object.state, 2);
    tick();
    EXPECT_EQ(work.speed, 6.0f);
    player_distance = 750.0f;
    tick();
    EXPECT_EQ(object.state, 1);
    EXPECT_EQ(calls_to(fn0::velm_object_part_start_sprite_anim).size(), 2u);
}

TEST_F(FlierTest, DefeatedItRollsHalfWayToUpsideDownEachTickAndIsDestroyedOnLanding) {
    enter(10);
    object.rotation_z = 0.0f;
    tick();
    EXPECT_EQ(object.rotation_z, 90.0f);
    tick();
    EXPECT_EQ(object.rotation_z, 135.0f);
    EXPECT_TRUE(calls_to(fn3::velm_object_destroy_with_drop).empty());
    landed = 1;
    tick();
    EXPECT_EQ(calls_to(fn3::velm_object_destroy_with_drop).size(), 1u);
}

}  // namespace wandering_flier_test
