// Jump, fall, landing and the slides: the entries' first frames, the take-off at the jump's first
// frame with the high-jump factor, the fall's landing through its value site, the landing's speed
// factors (double steps, checked bit for bit), and the slides' transitions with the speed fix.
#include "game/section03/player_air_states.h"
#include "game/section00/random_angles.h"
#include "osemu/os_records.h"
#include "player_room.h"
#include "player_states_fixture.h"
#include "runtime/native_hooks/simulation_time.h"

#include <bit>
#include <vector>

namespace player_air_states_test {

using namespace game::section03;
using section03_test::PlayerStatesTest;
using section03_test::preview_script;
namespace g = velm_player_globals;

bool slice_does_not_start() { return false; }

class PlayerAirStatesTest : public PlayerStatesTest {
protected:
    PlayerAirStatesTest() {
        mem.set_f64(kHighJumpFactor, 1.501);
        mem.set_f64(kSlideLandingFactor, 0.151);
        mem.set_f64(kBackwardLandingFactor, 0.879);
        mem.set_f64(kLandingFactor, 0.499);
        section03_test::plant_player_constants(mem);
        // Ground rising toward +z, so that heading 0 points uphill.
        mem.set_f32(g::kGroundPlane[0], 0.0f);
        mem.set_f32(g::kGroundPlane[2], -0.5f);
    }
    // The stick at level 2 at `angle`, the heading 0 at the ground probe.
    void set_stick(float angle) const {
        params().stick_level = 2;
        mem.set_f32(g::kStickAngle, angle);
        mem.set_f32(g::kProbeHeading, 0.0f);
    }
};

struct AirEntryCase {
    guest_func entry;
    std::int32_t state;
    std::int32_t animation;
    bool held;
    bool airborne;
    std::int32_t sound;
};

TEST_F(PlayerAirStatesTest, EachEntryLeavesAConsistentFirstFrame) {
    const AirEntryCase cases[] = {
        {velm_player_enter_jump, 8, 5, true, false, -1},
        {velm_player_enter_fall, 9, 6, true, true, -1},
        {velm_player_enter_land, 10, 7, true, false, 204},
        {velm_player_enter_slide_backward_start, 11, 11, true, false, -1},
        {velm_player_enter_slide_backward, 12, 12, false, false, 206},
        {velm_player_enter_slide_backward_end, 13, 13, true, false, -1},
        {velm_player_enter_slide_forward_start, 14, 14, true, false, -1},
        {velm_player_enter_slide_forward, 15, 15, false, false, 206},
        {velm_player_enter_slide_forward_end, 16, 16, true, false, -1},
    };
    for (const AirEntryCase& c : cases) {
        SCOPED_TRACE(c.state);
        forget_calls();
        model().flags = 0;
        effect_slot(0).id = -1;
        params().air_flags = c.airborne ? 0x40 : 0x41;
        call(c.entry);
        EXPECT_EQ(state(), c.state);
        EXPECT_EQ(animations_set(), (std::vector<std::int32_t>{c.animation}));
        EXPECT_EQ(held(), c.held);
        EXPECT_EQ(params().air_flags, c.airborne ? 0x41 : 0x40);
        EXPECT_EQ(effects_started(), (std::vector<std::uint32_t>{0}));
        EXPECT_EQ(last_sound(), c.sound);
    }
}

TEST_F(PlayerAirStatesTest, TheJumpVoiceIsOneOfTwoByTheRandomGenerator) {
    // The generator's next value from 0 is 0xFFFF (voice 1), from 1 it is 548 (voice 0).
    mem.set_u16(game::section00::kRandomState, 0);
    call(velm_player_enter_jump);
    mem.set_u16(game::section00::kRandomState, 1);
    call(velm_player_enter_jump);
    EXPECT_EQ(voices_played(), (std::vector<std::uint32_t>{1, 0}));
}

TEST_F(PlayerAirStatesTest, TheJumpTakesOffAtItsFirstFrameWithTheHighJumpFactorOnlyWhenMarked) {
    character().jump_speed = 22.79f;
    set_time(1.0f);
    work().heading = 77.0f;
    player().rotation_y = 5.0f;
    call(velm_player_jump_motion);
    EXPECT_EQ(work().velocity_y, 0.0f);
    EXPECT_FALSE(airborne());
    EXPECT_EQ(player().rotation_y, 77.0f) << "the air steering faces the heading";

    set_time(0.0f);
    call(velm_player_jump_motion);
    EXPECT_EQ(work().velocity_y, 22.79f);
    EXPECT_TRUE(airborne());

    params().high_jump = 1;
    call(velm_player_jump_motion);
    // 22.79 times 1.501 in double precision, then rounded to single.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(static_cast<float>(work().velocity_y)), 0x4208D4C7u);
}

TEST_F(PlayerAirStatesTest, TheJumpFallsAtAContactOrOnceItSinksAndClearsTheRise) {
    ready_item_use();
    set_state(8);
    work().velocity_y = -0.5f;
    call(velm_player_jump_control);
    EXPECT_EQ(state(), 8) << "before the take-off the jump waits";
    EXPECT_EQ(item_uses(), 1u);

    params().air_flags = 1;
    work().velocity_y = 12.0f;
    set_probe_flags(g::kProbeHead);
    call(velm_player_jump_control);
    EXPECT_EQ(state(), 9);
    EXPECT_EQ(work().velocity_y, 0.0f) << "the ceiling stops the rise at once";

    set_state(8);
    set_probe_flags(0);
    work().velocity_y = -0.5f;
    call(velm_player_jump_control);
    EXPECT_EQ(state(), 9);
    EXPECT_EQ(work().velocity_y, -0.5f);
    EXPECT_EQ(item_uses(), 1u);
}

TEST_F(PlayerAirStatesTest, TheFallLandsByTheProbeFlagsTheHookLeaves) {
    ready_item_use();
    set_state(9);
    set_probe_flags(0);
    preview_script.v0[site::kPlayerFallLandingSite] = g::kProbeGround;
    call(velm_player_fall_control);
    EXPECT_EQ(state(), 10);
    EXPECT_EQ(preview_script.sites, (std::vector<std::uint32_t>{site::kPlayerFallLandingSite}));

    set_state(9);
    set_probe_flags(g::kProbeGround);
    preview_script.v0[site::kPlayerFallLandingSite] = g::kProbeHead;
    call(velm_player_fall_control);
    EXPECT_EQ(state(), 9);
    EXPECT_EQ(item_uses(), 1u);

    preview_script.v0.clear();
    call(velm_player_fall_control);
    EXPECT_EQ(state(), 10) << "with the hook silent the game's own flags decide";
}

TEST_F(PlayerAirStatesTest, TheLandingEndsInTheFreeStateAJumpOrTheFall) {
    set_state(10);
    set_probe_flags(g::kProbeGround);
    call(velm_player_land_control);
    EXPECT_EQ(state(), 10);
    set_ended(true);
    call(velm_player_land_control);
    EXPECT_EQ(state(), 1);

    // Slippery ground that the player, facing and moving uphill at speed, does not slide down.
    set_state(10);
    press(osemu::kContButtonA);
    params().slippery = 1;
    work().speed = 5.0f;
    call(velm_player_land_control);
    EXPECT_EQ(state(), 8);
    EXPECT_EQ(params().takeoff_speed, -1.0f);

    // At rest on it the slide starts, facing uphill, before A is looked at.
    set_state(10);
    work().speed = 0.0f;
    call(velm_player_land_control);
    EXPECT_EQ(state(), 11);
    params().slippery = 0;

    set_state(10);
    set_probe_flags(0);
    work().speed = -4.5f;
    call(velm_player_land_control);
    EXPECT_EQ(state(), 9);
    EXPECT_EQ(params().takeoff_speed, -4.5f);
}

struct LandingFactorCase {
    const char* name;
    bool slippery;
    std::int32_t stick_class;
    float speed;
    std::uint32_t speed_bits;
};

TEST_F(PlayerAirStatesTest, TheLandingScalesTheSpeedOnceByItsFactorInDoublePrecision) {
    // Expected from player_states_single_precision_steps.py: float(double(speed) * factor); the
    // single-precision product differs in the last bit.
    const LandingFactorCase cases[] = {
        {"on a slide surface", true, 3, 8.29f, 0x3FA03AA8},
        {"stick pointing back", false, 3, 34.25f, 0x41F0D893},
        {"stick forward", false, 2, 6.02f, 0x40404135},
    };
    for (const LandingFactorCase& c : cases) {
        SCOPED_TRACE(c.name);
        params().slippery = c.slippery ? 1 : 0;
        set_stick(c.stick_class == 3 ? 180.0f : 45.0f);
        work().speed = c.speed;
        set_time(0.0f);
        call(velm_player_land_motion);
        EXPECT_EQ(std::bit_cast<std::uint32_t>(static_cast<float>(work().speed)), c.speed_bits);
        set_time(3.0f);
        call(velm_player_land_motion);
        EXPECT_EQ(std::bit_cast<std::uint32_t>(static_cast<float>(work().speed)), c.speed_bits) << "only at frame 0";
    }
}

TEST_F(PlayerAirStatesTest, LeavingTheGroundInASlideTurnsABackwardSpeedRound) {
    for (const guest_func control : {velm_player_slide_backward_start_control, velm_player_slide_backward_control,
                                     velm_player_slide_end_control, velm_player_slide_forward_control}) {
        set_state(12);
        set_probe_flags(0);
        work().speed = -8.5f;
        work().heading = 350.0f;
        call(control);
        EXPECT_EQ(state(), 9);
        EXPECT_EQ(work().speed, 8.5f);
        EXPECT_EQ(work().heading, 170.0f);
        EXPECT_EQ(params().takeoff_speed, 8.5f);
    }
}

TEST_F(PlayerAirStatesTest, TheSlidesGoFromStartToSlideToEndToFreePlay) {
    set_probe_flags(g::kProbeGround);
    set_state(11);
    call(velm_player_slide_backward_start_control);
    EXPECT_EQ(state(), 11);
    set_ended(true);
    call(velm_player_slide_backward_start_control);
    EXPECT_EQ(state(), 12);
    set_ended(true);
    call(velm_player_slide_forward_start_control);
    EXPECT_EQ(state(), 15);

    // The slide ends where the ground grips and the player is not sliding back.
    set_state(12);
    work().speed = -3.0f;
    call(velm_player_slide_backward_control);
    EXPECT_EQ(state(), 12) << "still sliding back";
    work().speed = 3.0f;
    velm_native_slice_starts_source_tick.install(slice_does_not_start);
    call(velm_player_slide_backward_control);
    velm_native_slice_starts_source_tick.uninstall();
    EXPECT_EQ(state(), 12) << "the end test runs only on the slice that starts the tick";
    call(velm_player_slide_backward_control);
    EXPECT_EQ(state(), 13);
    EXPECT_EQ(work().speed, 0.0f);

    set_state(15);
    work().speed = -3.0f;
    work().heading = 100.0f;
    params().slippery = 1;
    call(velm_player_slide_forward_control);
    EXPECT_EQ(state(), 15) << "still slippery";
    params().slippery = 0;
    call(velm_player_slide_forward_control);
    EXPECT_EQ(state(), 16);
    EXPECT_EQ(work().speed, 3.0f);
    EXPECT_EQ(work().heading, 280.0f);

    set_ended(true);
    call(velm_player_slide_end_control);
    EXPECT_EQ(state(), 1);
}

TEST_F(PlayerAirStatesTest, TheUphillSlideJumpsOnlyOffASurfaceThatGrips) {
    set_probe_flags(g::kProbeGround);
    set_state(12);
    press(osemu::kContButtonA);
    params().slippery = 1;
    call(velm_player_slide_backward_control);
    EXPECT_EQ(state(), 12);

    params().slippery = 0;
    work().speed = -7.0f;
    work().heading = 90.0f;
    call(velm_player_slide_backward_control);
    EXPECT_EQ(state(), 8);
    EXPECT_EQ(work().speed, 7.0f);
    EXPECT_EQ(work().heading, 270.0f);
    EXPECT_EQ(params().takeoff_speed, 7.0f);
}

TEST_F(PlayerAirStatesTest, OnlyTheSlideStartLevelsTheModel) {
    // The model already tilted as the slope is; the heading a tenth of the way round to uphill.
    mem.set_f32(g::kGroundTiltX, 6.0f);
    mem.set_f32(g::kGroundTiltZ, 7.0f);
    mem.set_f32(g::kGroundSteepness, 20.0f);
    params().slippery = 1;
    set_state(12);
    player().rotation_x = 6.0f;
    player().rotation_z = 7.0f;
    work().heading = 100.0f;
    work().speed = 4.0f;
    call(velm_player_slide_motion);
    EXPECT_EQ(player().rotation_x, 6.0f) << "the slope tilts the sliding model";
    EXPECT_EQ(work().heading, 90.0f);
    EXPECT_EQ(params().surface_drift, -8.0f) << "the slippery ground's drift";
    EXPECT_EQ(work().speed, 2.0f) << "6 toward the resting speed 10, 8 down the slope";
    params().surface_drift = 0.0f;
    call(velm_player_slide_start_motion);
    EXPECT_EQ(player().rotation_x, 0.0f);
    EXPECT_EQ(player().rotation_z, 0.0f);
    EXPECT_EQ(params().surface_drift, -8.0f);
}

}  // namespace player_air_states_test
