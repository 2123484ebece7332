// A scripted play through the action states, tick by tick as the player update dispatches them:
// the current state's control routine, then the motion routine of the state it leaves the player
// in. The player stands, jumps, takes off, falls, lands, walks on, is hit and knocked back, lands,
// recovers with protection, and falls into a pit. The state table is planted with the states'
// routines; the movement step is a small stand-in (gravity of 10 a tick, the animation clock).
#include "game/section03/pending.h"
#include "game/section03/player_air_states.h"
#include "game/section03/player_exit_states.h"
#include "game/section03/player_free_states.h"
#include "game/section03/player_hit_states.h"
#include "osemu/os_records.h"
#include "player_states_fixture.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace player_state_play_test {

using namespace game::section03;
using section03_test::PlayerStatesTest;
namespace g = velm_player_globals;

class PlayerStatePlayTest : public PlayerStatesTest {
public:
    PlayerStatePlayTest() {
        namespace f = game::section03::fn;
        const std::pair<std::int32_t, std::pair<std::uint32_t, std::uint32_t>> table[] = {
            {1, {f::velm_player_free_control, f::velm_player_walk_motion}},
            {2, {f::velm_player_free_control, f::velm_player_walk_motion}},
            {8, {f::velm_player_jump_control, f::velm_player_jump_motion}},
            {9, {f::velm_player_fall_control, f::velm_player_air_motion}},
            {10, {f::velm_player_land_control, f::velm_player_land_motion}},
            {35, {f::velm_player_hurt_ground_control, f::velm_player_hurt_ground_motion}},
            {36, {f::velm_player_hurt_ground_landing_control, 0x801C5F88}},
            {51, {f::velm_player_pit_fall_control, f::velm_player_slow_brake_motion}},
            // The arrival the pit fall's reload leaves the player in, its motion stood in.
            {player_state::kArrival, {f::velm_player_arrival_control, kArrivalMotion}},
        };
        stand_in(kArrivalMotion);
        for (const auto& [state, routines] : table) {
            const velm_player_state_table entry{mem, state};
            entry.control = routines.first;
            entry.motion = routines.second;
        }
        mem.set_f64(kLandingFactor, 0.5);
        set_state(1);
        set_probe_flags(g::kProbeGround);
    }

    // One tick: the dispatch of the player update, then the movement step and the clock.
    void tick() {
        press(pressed_next_);
        pressed_next_ = 0;
        call_at_state(&velm_player_state_table::control);
        call_at_state(&velm_player_state_table::motion);
        work().velocity_y = work().velocity_y - 10.0f;
        set_time(model().time + 1.0f);
    }
    void call_at_state(GuestField<std::uint32_t> velm_player_state_table::*routine) {
        const velm_player_state_table entry{mem, state()};
        call().call_at(entry.*routine);
    }

    std::uint16_t pressed_next_ = 0;
    static constexpr std::uint32_t kArrivalMotion = 0x806A0200;
};

TEST_F(PlayerStatePlayTest, StandJumpFallLandWalkGetHitRecoverAndFallIntoAPit) {
    struct Step {
        const char* what;
        std::function<void(PlayerStatePlayTest&)> before;
        std::int32_t state_after;
    };
    const Step script[] = {
        {"A jumps, the take-off frame comes in the same tick",
         [](PlayerStatePlayTest& t) { t.pressed_next_ = osemu::kContButtonA; }, 8},
        {"rising off the ground", [](PlayerStatePlayTest& t) { t.set_probe_flags(0); }, 8},
        {"the top", [](PlayerStatePlayTest&) {}, 8},
        {"sinking: the fall", [](PlayerStatePlayTest&) {}, 9},
        {"the ground: the landing", [](PlayerStatePlayTest& t) { t.set_probe_flags(g::kProbeGround); }, 10},
        {"the landing's animation ends", [](PlayerStatePlayTest& t) { t.set_ended(true); }, 1},
        {"the stick walks", [](PlayerStatePlayTest& t) { t.params().stick_level = 1; }, 2},
        {"a hit on the ground",
         [](PlayerStatePlayTest& t) {
             t.work().contact_direction = 10.0f;
             t.work().hit_state = velm_player_work_block::kHitPending;
         },
         35},
        {"knocked back into the air", [](PlayerStatePlayTest& t) { t.set_probe_flags(0); }, 35},
        {"down again", [](PlayerStatePlayTest& t) { t.set_probe_flags(g::kProbeGround); }, 36},
        {"the recovery ends", [](PlayerStatePlayTest& t) { t.set_ended(true); }, 2},
        {"into a pit", [](PlayerStatePlayTest& t) { t.set_contact_code(249); }, 51},
    };
    int tick_number = 0;
    for (const Step& step : script) {
        SCOPED_TRACE(step.what);
        step.before(*this);
        tick();
        ++tick_number;
        EXPECT_EQ(state(), step.state_after) << "tick " << tick_number;
        if (tick_number == 1) {
            EXPECT_EQ(work().velocity_y, 23.5f - 10.0f) << "the jump speed, less one tick of gravity";
            EXPECT_TRUE(airborne());
        }
        if (step.state_after == 35 && work().launch_latch == 1) {
            EXPECT_EQ(work().heading, 190.0f) << "away from the hit";
        }
    }
    EXPECT_EQ(work().hit_state, 30) << "the recovery's protection";
    EXPECT_EQ(work().heading, player().rotation_y);

    // The pit fall with health left fades and returns to the area on the 17th tick after.
    int returned_on = 0;
    for (int t = 1; t <= 20 && returned_on == 0; ++t) {
        tick();
        if (returned()) {
            returned_on = t;
        }
    }
    EXPECT_EQ(returned_on, 1 + 17);
    EXPECT_EQ(count(fn::velm_world_open_screen), 0u);
}

}  // namespace player_state_play_test
