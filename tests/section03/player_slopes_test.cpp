// The player on slopes: the headings up and down the ground, moving and facing uphill, which slide
// applies, the surface drift, the slide's turn toward uphill with the model tilting into the
// ground (also inside a slice), the slide's start, and a slide down a slippery slope of a synthetic
// room from the ground probe to the collision move. Float results are bit for bit from
// tests/section03/player_single_precision_steps.py.
#include "game/section03/player_slopes.h"

#include "game/section03/player_collision.h"
#include "game/section03/player_motion.h"
#include "player_room_fixture.h"
#include "runtime/native_hooks/simulation_time.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <vector>

namespace player_slopes_test {

using namespace game::section03;
using section03_test::float_bits;
namespace player_globals = section03_test::player_globals;

class PlayerSlopeTest : public section03_test::PlayerRoomTest {
protected:
    // The ground normal's horizontal part, which alone sets the slope's direction.
    void ground_normal(float nx, float nz) const {
        mem.set_f32(player_globals::kGroundPlane[0], nx);
        mem.set_f32(player_globals::kGroundPlane[2], nz);
    }
    std::int32_t result_of(guest_func routine) { return call(routine).s_v0(); }
};

TEST_F(PlayerSlopeTest, UphillIsOppositeTheGroundNormalsHorizontalDirection) {
    struct Case {
        float nx, nz, uphill, downhill;
    };
    const Case cases[] = {{-0.5f, 0.0f, 90.0f, 270.0f}, {0.25f, 0.0f, 270.0f, 90.0f}, {0.0f, -0.3f, 0.0f, 180.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.nx << " " << c.nz);
        ground_normal(c.nx, c.nz);
        EXPECT_EQ(call(velm_ground_uphill_heading).f0(), c.uphill);
        EXPECT_EQ(call(velm_ground_downhill_heading).f0(), c.downhill);
    }
}

TEST_F(PlayerSlopeTest, MovingAndFacingUphillMeanWithinAQuarterTurnOfUphill) {
    ground_normal(-0.5f, 0.0f);  // uphill 90
    const float headings[] = {0.0f, 359.0f, 180.0f, 181.0f, 90.0f, 270.0f};
    const std::int32_t expected[] = {1, 0, 1, 0, 1, 0};
    for (std::size_t i = 0; i < std::size(headings); ++i) {
        SCOPED_TRACE(headings[i]);
        work().heading = headings[i];
        player().rotation_y = headings[(i + 1) % std::size(headings)];
        EXPECT_EQ(result_of(velm_player_moving_uphill), expected[i]);
        EXPECT_EQ(result_of(velm_player_facing_uphill), expected[(i + 1) % std::size(headings)]);
    }
}

TEST_F(PlayerSlopeTest, OnSlipperyGroundTheSlideDependsOnFacingMovingAndSpeed) {
    ground_normal(0.0f, -0.3f);  // uphill 0
    struct Case {
        const char* what;
        std::uint8_t slippery;
        float facing, moving, speed;
        std::int32_t slide, grip;
    };
    const Case cases[] = {
        {"not slippery", 0, 180.0f, 180.0f, 5.0f, kNoSlide, 1},
        {"not slippery, backing", 0, 0.0f, 0.0f, -1.0f, kNoSlide, 0},
        {"facing downhill", 1, 180.0f, 0.0f, 5.0f, kSlideForward, 0},
        {"facing uphill, moving downhill", 1, 10.0f, 180.0f, 5.0f, kSlideBackward, 0},
        {"climbing", 1, 10.0f, 350.0f, 5.0f, kNoSlide, 0},
        {"standing still facing uphill", 1, 10.0f, 350.0f, 0.0f, kSlideBackward, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        params().slippery = c.slippery;
        player().rotation_y = c.facing;
        work().heading = c.moving;
        work().speed = c.speed;
        EXPECT_EQ(result_of(velm_player_slide_check), c.slide);
        EXPECT_EQ(result_of(velm_player_grip_forward), c.grip);
        EXPECT_EQ(result_of(velm_player_not_slippery), c.slippery == 0 ? 1 : 0);
    }
}

TEST_F(PlayerSlopeTest, TheDriftSlowsTheWayUphillByTheSteepnessAndAlwaysOnSlipperyGround) {
    ground_normal(0.0f, -0.3f);  // uphill 0
    struct Case {
        std::uint8_t slippery;
        float steepness, heading, drift;
    };
    const Case cases[] = {
        {0, 20.0f, 0.0f, -1.0f},  {0, 31.0f, 10.0f, -1.25f}, {0, 30.0f, 0.0f, -1.0f},  {0, 15.0f, 0.0f, 0.0f},
        {0, 20.0f, 180.0f, 0.0f}, {0, 31.0f, 91.0f, 0.0f},   {1, 0.0f, 180.0f, -8.0f}, {1, 45.0f, 0.0f, -8.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.steepness << " " << c.heading);
        params().slippery = c.slippery;
        params().surface_drift = 3.0f;
        mem.set_f32(player_globals::kGroundSteepness, c.steepness);
        work().heading = c.heading;
        call(velm_player_slope_drift);
        EXPECT_EQ(params().surface_drift, c.drift);
    }
}

TEST_F(PlayerSlopeTest, TheSlideTurnsATenthTowardUphillAndTiltsTheModelADegreeAtATime) {
    ground_normal(-0.5f, 0.0f);  // uphill 90
    mem.set_f32(player_globals::kGroundTiltX, 20.0f);
    mem.set_f32(player_globals::kGroundTiltZ, 5.0f);
    struct Case {
        std::int32_t state;
        float steepness, heading, pitch, roll;
        float expected_heading, facing, expected_pitch, expected_roll;
    };
    const Case cases[] = {
        {14, 20.0f, 30.0f, 10.0f, 355.0f, 36.0f, 216.0f, 11.0f, 356.0f},
        {12, 20.0f, 30.0f, 30.0f, 4.5f, 36.0f, 36.0f, 29.0f, 4.5f},  // the model faces its motion
        {14, 0.0f, 30.0f, 19.5f, 6.0f, 30.0f, 210.0f, 19.5f, 5.0f},  // flat: no turn
        {14, 20.0f, 200.0f, 0.0f, 0.0f, 189.0f, 9.0f, 1.0f, 1.0f},   // the short way round
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heading);
        player().state = c.state;
        mem.set_f32(player_globals::kGroundSteepness, c.steepness);
        work().heading = c.heading;
        player().rotation_x = c.pitch;
        player().rotation_z = c.roll;
        call(velm_player_slide_turn);
        EXPECT_EQ(work().heading, c.expected_heading);
        EXPECT_EQ(player().rotation_y, c.facing);
        EXPECT_EQ(player().rotation_x, c.expected_pitch);
        EXPECT_EQ(player().rotation_z, c.expected_roll);
    }
}

double g_coefficient = 0.0;

TEST_F(PlayerSlopeTest, InsideASliceTheTurnAndTheTiltAreScaledToTheSlice) {
    velm_native_in_continuous_slice.install([] { return true; });
    velm_native_approach_coefficient.install([](double x) {
        g_coefficient = x;
        return 0.05;
    });
    velm_native_slice_scale_float.install([](float step) { return step * 0.5f; });
    ground_normal(-0.5f, 0.0f);
    mem.set_f32(player_globals::kGroundSteepness, 20.0f);
    mem.set_f32(player_globals::kGroundTiltX, 20.0f);
    mem.set_f32(player_globals::kGroundTiltZ, 340.0f);
    player().state = 14;
    work().heading = 30.0f;
    player().rotation_x = 10.0f;
    player().rotation_z = 0.0f;
    call(velm_player_slide_turn);
    EXPECT_EQ(g_coefficient, 0.1);
    EXPECT_EQ(work().heading, 33.0f) << "half of the tick's turn of 6";
    EXPECT_EQ(player().rotation_x, 10.5f);
    EXPECT_EQ(player().rotation_z, 359.5f);
}

TEST_F(PlayerSlopeTest, StartingASlideWhileMovingDownhillTurnsThePlayerRoundWithANegativeSpeed) {
    ground_normal(0.0f, -0.3f);  // uphill 0
    struct Case {
        const char* what;
        std::uint8_t slippery;
        float facing, moving;
        std::int32_t state;
        float heading, speed;
    };
    // State 1 stays without a slide; 14 is the slide's start facing downhill, 11 facing uphill.
    const Case cases[] = {
        {"no slide", 0, 180.0f, 180.0f, 1, 180.0f, 8.0f},
        {"forward slide moving downhill", 1, 180.0f, 170.0f, 14, 350.0f, -8.0f},
        {"backward slide moving downhill", 1, 10.0f, 200.0f, 11, 20.0f, -8.0f},
        {"forward slide moving uphill", 1, 180.0f, 10.0f, 14, 10.0f, 8.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        player().state = 1;
        params().slippery = c.slippery;
        player().rotation_y = c.facing;
        work().heading = c.moving;
        work().speed = 8.0f;
        EXPECT_EQ(call(velm_player_slide_enter).v0(), c.state != 1 ? 1u : 0u);
        EXPECT_EQ(player().state, c.state);
        EXPECT_EQ(work().heading, c.heading);
        EXPECT_EQ(work().speed, c.speed);
    }
}

TEST_F(PlayerSlopeTest, ThePlayerSlidesDownASlipperySlopeOfTheRoom) {
    // A slippery slope of 20 degrees rising toward +z: (0, cos 20, -sin 20) . p = 0.
    const float ny = std::bit_cast<float>(0x3F708FB2u);
    const float nz = std::bit_cast<float>(0xBEAF1D44u);
    build_room({{-500, -500, 495, 495, 0.0f, ny, nz, 0.0f, 253}});
    place_player(0.0f, std::bit_cast<float>(0x4211968Eu), 100.0f);
    player().rotation_y = 180.0f;  // facing downhill
    work().heading = 180.0f;
    work().speed = 10.0f;
    probe_ground();
    call(velm_player_head_foot_probe);
    call(velm_player_surface_rules);
    ASSERT_EQ(params().slippery, 1);
    const float steepness = mem.f32(player_globals::kGroundSteepness);
    EXPECT_GT(steepness, 15.0f);
    EXPECT_LT(steepness, 30.0f);

    EXPECT_EQ(call(velm_player_slide_enter).v0(), 1u);
    EXPECT_EQ(work().heading, 0.0f) << "turned round to face its motion's opposite";
    EXPECT_EQ(work().speed, -10.0f);
    call(velm_player_slope_drift);
    EXPECT_EQ(params().surface_drift, -8.0f);
    call(velm_player_speed_approach, {0});
    EXPECT_EQ(work().speed, -12.0f) << "6 toward the resting speed, 8 down the slope";
    call(velm_player_set_velocity_from_heading);
    call(velm_player_apply_gravity);
    call(velm_player_collision_move, {kPlayerProbeSetNormal, kMoveFull, float_bits(129.0f), 0});
    EXPECT_EQ(float_bits(work().velocity_z), 0xC140002Du);
    EXPECT_EQ(float_bits(player().z), 0x42AFFFFAu);
    EXPECT_EQ(float_bits(player().y), 0x41F77FF0u) << "on the slope at the grid point z 85";
}

}  // namespace player_slopes_test
