// Kinds 274, 275 and 276, the rolling kinds: the drop's landings by its height, the speed gained
// downhill, the shooter's volley of three from its muzzle with the occupied child slots left out
// and its frame test's key, the charge's speed, and the shot's pitch limits.
#include "../section00/trig_constants.h"
#include "game/section00/math.h"
#include "game/section41/functions.h"
#include "game/section41/hook_sites.h"
#include "game/section41/rolling_chaser.h"
#include "game/section41/rolling_shooter.h"
#include "runtime/native_hooks/object_library.h"
#include "runtime/native_hooks/player.h"
#include "runtime/native_hooks/simulation_time.h"
#include "section41_world.h"

#include <cstdint>
#include <vector>

namespace section41_rolling_kinds_test {

using namespace section41_test;
namespace fn = game::section41::fn;
namespace site = game::section41::site;

class RollingKindsTest : public Section41World {
protected:
    RollingKindsTest() {
        mem.set_f64(game::section41::kChaserDropFactor, 0.5);
        mem.set_f64(game::section41::kChaserBounceFactor, 0.25);
        mem.set_f64(game::section41::kChaserSlopeFactor, 0.5);
        player_distance = 100.0f;
        flat_distance = 100.0f;
    }
    void chaser_tick() { call().call_at(fn::velm_s41_kind274_behaviour); }
    void shooter_tick() { call().call_at(fn::velm_s41_remaining_8022F314); }
};

struct DropCase {
    float height;
    int landings;
};

class DropTest : public RollingKindsTest, public ::testing::WithParamInterface<DropCase> {};

// From more than 500 above the ground four landings, from 125 or less one; each bounce a quarter of
// the one before, the first half the drop's height (the overlay's doubles here).
TEST_P(DropTest, TheChaserLandsMoreTimesTheHigherItDrops) {
    ground_below = 0;
    ground = 0.0f;
    object.y = GetParam().height;
    landing = 1;
    enter(game::section41::kRollerRolling);
    int landings = 0;
    while (work.counter[0] == game::section41::kRollerDropping && landings < 10) {
        chaser_tick();
        ++landings;
    }
    EXPECT_EQ(landings, GetParam().landings);
    EXPECT_EQ(work.counter[0], game::section41::kRollerRoll) << "rolling, the turn skipped";
    ASSERT_EQ(vertical_motions.size(), static_cast<std::size_t>(GetParam().landings));
    float bounce = GetParam().height * 0.5f;
    EXPECT_EQ(vertical_motions[0].speed, 0.0f) << "the drop starts from rest";
    for (std::size_t i = 1; i < vertical_motions.size(); ++i) {
        bounce *= 0.25f;
        EXPECT_EQ(vertical_motions[i].speed, bounce) << "bounce " << i;
        EXPECT_EQ(vertical_motions[i].gravity, 4.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(Heights, DropTest,
                         ::testing::Values(DropCase{600.0f, 4}, DropCase{501.0f, 4}, DropCase{500.0f, 3},
                                           DropCase{251.0f, 3}, DropCase{250.0f, 2}, DropCase{126.0f, 2},
                                           DropCase{125.0f, 1}, DropCase{40.0f, 1}));

struct SlopeCase {
    float ground;
    float speed;
};

class SlopeTest : public RollingKindsTest, public ::testing::WithParamInterface<SlopeCase> {};

// Rolling on from 300: 190 lost downhill gives 20 + 95, held at 30; 10 gained uphill gives 15.
TEST_P(SlopeTest, TheChaserGainsSpeedDownhillUpTo30AndLosesItUphill) {
    object.state = game::section41::kRollerRolling;
    work.counter[0] = game::section41::kRollerRoll;
    work.speed = 19.0f;
    object.y = 300.0f;
    ground = GetParam().ground;
    chaser_tick();
    EXPECT_EQ(object.y, GetParam().ground + 110.0f);
    EXPECT_EQ(work.speed, GetParam().speed);
    EXPECT_EQ(g_world_equation_sites,
              (std::vector<std::uint32_t>{site::kChaserSpeedUpSite, site::kChaserYawSite, site::kChaserRollSite}));
}

INSTANTIATE_TEST_SUITE_P(Slopes, SlopeTest, ::testing::Values(SlopeCase{0.0f, 30.0f}, SlopeCase{200.0f, 15.0f}));

// The keys the model animation's frame test was handed.
std::vector<std::uint64_t> g_volley_frame_keys;

class VolleyTest : public RollingKindsTest {
protected:
    VolleyTest() {
        object.state = game::section41::kShooterAiming;
        work.counter[0] = game::section41::kFiring;
        work.counter[1] = 1;
        object.rotation_y = 0.0f;
        work.heading = 0.0f;
        turned = 0.0f;
        // The muzzle's matrix takes its cosine from section 0's polynomial.
        section00_test::plant_trig_constants(mem);
        stand_in(fn3::velm_object_create_group, [this](std::uint8_t* r, guest_context* c) {
            const GuestArgs args{r, c};
            groups.push_back(
                {0, 0, args.u32(0), args.float_bits(1), args.float_bits(2), args.float_bits(3), args.float_bits(4)});
            const std::uint32_t shot =
                game::section03::object_record_address(70 + static_cast<std::int32_t>(groups.size()));
            shots.push_back(shot);
            c->r[2] = shot;
        });
    }
    std::vector<std::uint32_t> shots;
};

// Three shots from 50 ahead and 40 below the centre, at the yaw and 30 degrees to either side, each
// joined to the shooter's group; a taken child slot keeps its shot back.
TEST_F(VolleyTest, TheVolleyLeavesAtFrame18AsAFanOfThreeWithTakenSlotsLeftOut) {
    animation_time = 18.0f;
    work.child[1] = 55;
    shooter_tick();
    ASSERT_EQ(groups.size(), 2u);
    // The muzzle stands 50 ahead along the matrix's cosine of the yaw, section 0's own.
    const float cosine = call().f12(0.0f).call(velm_cosf).f0();
    for (const Created& g : groups) {
        EXPECT_EQ(g.list, game::section41::kShotList);
        EXPECT_EQ(g.x, 100.0f);
        EXPECT_EQ(g.y, 160.0f);
        EXPECT_EQ(g.z, 50.0f * cosine + 300.0f);
    }
    EXPECT_EQ(velm_object_record(mem, shots[0]).rotation_y, 0.0f);
    EXPECT_EQ(velm_object_record(mem, shots[1]).rotation_y, 30.0f);
    EXPECT_EQ(calls_to(fn3::velm_object_group_join).size(), 2u);
    const auto sounds = calls_to(fn0::velm_object_play_sound);
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0].args[2], 0xF0u);
    EXPECT_EQ(work.counter[2], 1) << "the volley is out";
    work.child[1] = -1;
    shots.clear();
    groups.clear();
    animation_time = 19.0f;
    shooter_tick();
    EXPECT_TRUE(groups.empty());
    EXPECT_EQ(work.counter[0], game::section41::kRecoiling) << "the recoil starts the frame after";
    EXPECT_EQ(work.speed, 12.0f);
    EXPECT_EQ(work.heading, 180.0f);
}

TEST_F(VolleyTest, AllThreeShotsLeaveWhenNoChildSlotIsTaken) {
    animation_time = 18.0f;
    shooter_tick();
    ASSERT_EQ(shots.size(), 3u);
    EXPECT_EQ(velm_object_record(mem, shots[1]).rotation_y, 330.0f);
    EXPECT_EQ(velm_object_record(mem, shots[2]).rotation_y, 30.0f);
}

TEST_F(VolleyTest, OffFrame18OnTheGamesRoadNoShotLeaves) {
    animation_time = 17.999998f;
    shooter_tick();
    EXPECT_TRUE(groups.empty());
}

// Inside a continuous slice the model animation's own test decides, keyed by the section's number
// over the test's pc.
TEST_F(VolleyTest, InAContinuousSliceTheFrameTestIsKeyedBySectionAndPc) {
    g_volley_frame_keys.clear();
    velm_native_in_continuous_slice.install([] { return true; });
    velm_native_animation_frame_reached.install(
        [](std::uint8_t*, std::uint32_t, float, float target, std::uint64_t key) {
            g_volley_frame_keys.push_back(key);
            return target == 18.0f;
        });
    animation_time = 3.0f;
    shooter_tick();
    EXPECT_EQ(g_volley_frame_keys, (std::vector<std::uint64_t>{(std::uint64_t{41} << 32) | 0x8022E9B0u}));
    EXPECT_EQ(groups.size(), 3u);
}

// The charge's speed: 20 at the end of the spin-up, then 5 more a frame up to 45.
TEST_F(RollingKindsTest, TheChargeSpeedsUpFrom20To45AndStaysThere) {
    object.state = game::section41::kShooterCharging;
    work.counter[0] = game::section41::kSpinningUp;
    work.counter[1] = 19;
    shooter_tick();
    EXPECT_EQ(work.counter[0], game::section41::kCharge);
    std::vector<float> speeds{work.speed};
    for (int t = 0; t < 6; ++t) {
        shooter_tick();
        speeds.push_back(work.speed);
    }
    EXPECT_EQ(speeds, (std::vector<float>{20.0f, 25.0f, 30.0f, 35.0f, 40.0f, 45.0f, 45.0f}));
}

TEST_F(RollingKindsTest, AContactWhileSpinningUpChangesNeitherStepNorHeading) {
    object.state = game::section41::kShooterCharging;
    work.counter[0] = game::section41::kSpinningUp;
    turned = 40.0f;
    reversed = 220.0f;
    contact = 1;
    blocked = 1;
    bounced = 300.0f;
    shooter_tick();
    EXPECT_EQ(work.counter[0], game::section41::kSpinningUp);
    EXPECT_EQ(work.heading, 40.0f);
}

struct PitchCase {
    float toward_player;
    float pitch;
};

class ShotPitchTest : public RollingKindsTest, public ::testing::WithParamInterface<PitchCase> {};

// The shot pitches toward the player by at most 20 degrees up or down.
TEST_P(ShotPitchTest, TheShotsPitchIsHeldWithin20Degrees) {
    answer_float(fn3::velm_object_pitch_to_player, GetParam().toward_player);
    stand_in(fn0::velm_angle_fold_right_half,
             [](std::uint8_t*, guest_context* c) { guest_set_fpr_s(c, 0, guest_fpr_s(c, 12)); });
    work.first_call = 0;
    object.rotation_y = 75.0f;
    call().call_at(fn::velm_s41_kind276_behaviour);
    EXPECT_EQ(work.pitch, GetParam().pitch);
    EXPECT_EQ(object.rotation_x, GetParam().pitch);
    EXPECT_EQ(work.speed, 30.0f);
    EXPECT_EQ(work.heading, 75.0f);
}

INSTANTIATE_TEST_SUITE_P(Pitches, ShotPitchTest,
                         ::testing::Values(PitchCase{10.0f, 10.0f}, PitchCase{20.0f, 20.0f}, PitchCase{90.0f, 20.0f},
                                           PitchCase{179.0f, 20.0f}, PitchCase{180.0f, 340.0f},
                                           PitchCase{270.0f, 340.0f}, PitchCase{340.0f, 340.0f},
                                           PitchCase{350.0f, 350.0f}));

}  // namespace section41_rolling_kinds_test
