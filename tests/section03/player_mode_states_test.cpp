// Flight, float and the floor-driven states: the flight cycle's phase kept between stand and climb,
// A switching them, the wing sound's parameter, the floor entries' airborne byte through its value
// site, the spin's and the carried state's turn steps and their skip sites, the push floor's one
// hop, and the float's end by B.
#include "game/section03/player_mode_states.h"
#include "game/section00/random_angles.h"
#include "osemu/os_records.h"
#include "player_states_fixture.h"

#include <cstdint>
#include <vector>

namespace player_mode_states_test {

using namespace game::section03;
using section03_test::PlayerStatesTest;
using section03_test::preview_script;
namespace g = velm_player_globals;

using PlayerModeStatesTest = PlayerStatesTest;

TEST_F(PlayerModeStatesTest, StandAndClimbKeepTheFlightCyclesPhaseOnAnEvenFrame) {
    params().animation = 9;
    set_length(animation_length(9));
    set_time(25.0f);
    params().air_flags = 1;
    call(velm_player_enter_flight_stand);
    EXPECT_EQ(state(), 57);
    EXPECT_EQ(animations_set(), (std::vector<std::int32_t>{8}));
    // 25 / 66 of the climb, in the stand's 62 frames: 23.48 -> 23 -> even 22.
    EXPECT_EQ(model().time, 22.0f);
    EXPECT_FALSE(held());
    EXPECT_FALSE(airborne());

    set_time(16.0f);
    call(velm_player_enter_flight_climb);
    EXPECT_EQ(state(), 58);
    EXPECT_EQ(model().time, 16.0f) << "16 / 62 in 66 frames: 17.03 -> 16";

    params().animation = 31;
    set_time(16.0f);
    call(velm_player_enter_flight_stand);
    EXPECT_EQ(model().time, 0.0f) << "from another animation the cycle starts over";
}

TEST_F(PlayerModeStatesTest, AHeldClimbsAndItsReleaseStands) {
    params().flight_mode = 1;
    set_state(57);
    call(velm_player_flight_stand_control);
    EXPECT_EQ(state(), 57);
    hold_buttons(osemu::kContButtonA);
    call(velm_player_flight_stand_control);
    EXPECT_EQ(state(), 58);
    call(velm_player_flight_climb_control);
    EXPECT_EQ(state(), 58);
    hold_buttons(0);
    call(velm_player_flight_climb_control);
    EXPECT_EQ(state(), 57);
    // Their guard chain is the flight's: the mode test leaves flight once the flight byte is off.
    params().flight_mode = 0;
    call(velm_player_flight_climb_control);
    EXPECT_EQ(state(), player_state::kStanding);

    params().flight_mode = 1;
    set_state(57);
    ready_item_use();
    hold_buttons(osemu::kContButtonA);
    call(velm_player_flight_stand_control);
    EXPECT_EQ(state(), 57) << "an item use started";
    EXPECT_EQ(item_uses(), 1u);
}

TEST_F(PlayerModeStatesTest, TheWingSoundComesByChanceWithParameterZero) {
    // An effect 250 already sounding: with parameter 0 the sound system refuses a second one.
    effect_slot(0).handle = 0x80390000;
    effect_slot(0).id = 250;
    work().sound_channel[0] = 7;
    // The flight speed follows A, the stick to the right turns the heading left.
    character().flight_speed = 31;
    work().speed = 5.0f;
    work().heading = 100.0f;
    mem.set_f32(g::kStickX, 20.0f);
    mem.set_u16(game::section00::kRandomState, 0);  // the next draw below 30 is 29
    call(velm_player_flight_motion);
    EXPECT_EQ(work().sound_channel[0], 7);
    EXPECT_EQ(work().speed, 4.75f) << "A not held";
    hold_buttons(osemu::kContButtonA);
    mem.set_u16(game::section00::kRandomState, 1);  // the next draw below 30 is 0
    call(velm_player_flight_motion);
    EXPECT_EQ(work().sound_channel[0], 0xFF) << "refused: no repeat allowed";
    EXPECT_EQ(work().speed, 5.0f) << "A held";
    EXPECT_EQ(work().heading, 92.0f);
}

struct FloorEntryCase {
    guest_func entry;
    std::int32_t state;
    std::int32_t animation;
    std::uint32_t site;
};

TEST_F(PlayerModeStatesTest, TheFloorEntriesStoreTheAirborneByteTheHookLeaves) {
    const FloorEntryCase cases[] = {
        {velm_player_enter_spin, 60, 9, site::kPlayerSpinEntrySite},
        {velm_player_enter_push, 61, 5, site::kPlayerPushEntrySite},
        {velm_player_enter_carried, 62, 9, site::kPlayerCarriedEntrySite},
    };
    for (const FloorEntryCase& c : cases) {
        SCOPED_TRACE(c.state);
        forget_calls();
        preview_script = {};
        params().air_flags = 0xC3;
        work().state_counter = 9;
        call(c.entry);
        EXPECT_EQ(state(), c.state);
        EXPECT_EQ(animations_set(), (std::vector<std::int32_t>{c.animation}));
        EXPECT_TRUE(held());
        EXPECT_EQ(params().air_flags, 0xC2);
        EXPECT_EQ(preview_script.sites, (std::vector<std::uint32_t>{c.site}));
        EXPECT_EQ(work().state_counter, c.state == 61 ? 0 : 9);

        preview_script.v0[c.site] = 0x15A;
        call(c.entry);
        EXPECT_EQ(params().air_flags, 0x5A) << "its low byte";
    }
}

TEST_F(PlayerModeStatesTest, TheSpinLastsOnItsFloorAndTurnsThirtyDegreesATick) {
    set_state(60);
    set_contact_code(245);
    call(velm_player_spin_control);
    EXPECT_EQ(state(), 60);
    preview_script.answers[site::kPlayerSpinEndSite] = 1;
    set_contact_code(0);
    call(velm_player_spin_control);
    EXPECT_EQ(state(), 60) << "the preview decided this tick already";
    preview_script.answers.clear();
    work().velocity_y = 4.0f;
    call(velm_player_spin_control);
    EXPECT_EQ(state(), 9);
    EXPECT_EQ(work().velocity_y, 0.0f);

    player().rotation_y = 345.0f;
    params().stick_level = 2;
    mem.set_f32(g::kStickAngle, 200.0f);
    work().speed = 5.0f;
    call(velm_player_spin_motion);
    EXPECT_EQ(player().rotation_y, 15.0f);
    EXPECT_EQ(work().heading, 200.0f) << "the stick steers";
    EXPECT_EQ(work().speed, 11.0f) << "6 toward the level-2 speed 24";
    preview_script.answers[site::kPlayerSpinTurnSite] = 1;
    preview_script.f0[site::kPlayerSpinTurnSite] = 27.5f;
    call(velm_player_spin_motion);
    EXPECT_EQ(player().rotation_y, 27.5f) << "the angle the preview answered";
}

TEST_F(PlayerModeStatesTest, ThePushFloorMovesAtFiftyAndGivesOneHopWhenItEnds) {
    call(velm_player_enter_push);
    set_contact_code(244);
    work().speed = 3.0f;
    call(velm_player_push_motion);
    EXPECT_EQ(work().speed, 50.0f);
    EXPECT_EQ(work().velocity_y, 0.0f);
    set_contact_code(0);
    call(velm_player_push_motion);
    EXPECT_EQ(work().velocity_y, 30.0f);
    EXPECT_TRUE(airborne());
    set_contact_code(244);
    call(velm_player_push_motion);
    set_contact_code(0);
    work().velocity_y = 12.0f;
    call(velm_player_push_motion);
    EXPECT_EQ(work().velocity_y, 12.0f) << "one hop only, even when the floor came back";

    set_probe_flags(g::kProbeHead);
    call(velm_player_push_control);
    EXPECT_EQ(state(), 9);
    EXPECT_EQ(work().velocity_y, 0.0f);
}

TEST_F(PlayerModeStatesTest, TheCarriedStateTakesItsHeadingFromTheFloorEveryTick) {
    set_state(62);
    set_contact_code(246);
    call(velm_player_carried_control);
    EXPECT_EQ(state(), 62);
    // A code no guard acts on.
    set_contact_code(240);
    preview_script.answers[site::kPlayerCarriedEndSite] = 1;
    call(velm_player_carried_control);
    EXPECT_EQ(state(), 62);
    preview_script.answers.clear();
    call(velm_player_carried_control);
    EXPECT_EQ(state(), 1);

    // A stick that would steer elsewhere.
    params().stick_level = 2;
    mem.set_f32(g::kStickAngle, 200.0f);
    for (const auto& [direction, heading] : {std::pair{3, 135.0f}, std::pair{-1, -45.0f}, std::pair{7, 315.0f}}) {
        mem.set_s32(g::kGroundParam, direction);
        player().rotation_y = 100.0f;
        call(velm_player_carried_motion);
        EXPECT_EQ(work().heading, heading);
        EXPECT_EQ(work().speed, 50.0f);
        EXPECT_EQ(player().rotation_y, 130.0f);
    }
}

TEST_F(PlayerModeStatesTest, TheFloatHoversWithItsLoopSoundUntilB) {
    work().sound_channel[2] = 9;
    call(velm_player_enter_float);
    EXPECT_EQ(state(), 63);
    EXPECT_EQ(animations_set(), (std::vector<std::int32_t>{35}));
    EXPECT_FALSE(held());
    EXPECT_EQ(last_sound(), 285);
    EXPECT_EQ(work().sound_channel[2], 0) << "on sound slot 2";

    params().float_mode = 1;
    call(velm_player_float_control);
    EXPECT_EQ(state(), 63);
    press(osemu::kContButtonB);
    call(velm_player_float_control);
    EXPECT_EQ(state(), 9);
    EXPECT_EQ(params().float_mode, 0);

    // Without A the float steering points the motion down at 10 a tick.
    call(velm_player_float_motion);
    EXPECT_EQ(work().pitch, 90.0f);
    EXPECT_EQ(work().vertical_speed, 10.0f);
    preview_script.answers[site::kPlayerFloatMotionSkipSite] = 1;
    player().rotation_x = 5.0f;
    work().pitch = 1.0f;
    call(velm_player_float_motion);
    EXPECT_EQ(work().pitch, 1.0f) << "no steering";
    EXPECT_EQ(player().rotation_x, 5.0f) << "the routine ended at its first site";
}

}  // namespace player_mode_states_test
