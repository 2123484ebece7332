// What the action states share: the guard chains in their order, each stopping at the first guard
// that switched; the model sampled right after its ended flag is read; and the frame event test
// at frame 0 on the animation's first tick.
#include "game/section03/player_air_states.h"
#include "game/section03/player_free_states.h"
#include "game/section03/player_hit_states.h"
#include "game/section03/player_item_states.h"
#include "player_states_fixture.h"
#include "runtime/native_hooks/player.h"

#include <cstdint>
#include <vector>

namespace player_state_steps_test {

using namespace game::section03;
using section03_test::PlayerStatesTest;

struct Sample {
    std::uint32_t a0;
    std::uint32_t v0;
};
std::vector<Sample> samples;
void sample_model(std::uint8_t*, guest_context* ctx) {
    samples.push_back({static_cast<std::uint32_t>(ctx->r[reg::a0]), static_cast<std::uint32_t>(ctx->r[reg::v0])});
}

class PlayerStateStepsTest : public PlayerStatesTest {
protected:
    PlayerStateStepsTest() {
        samples.clear();
        velm_native_sample_model_animation.install(sample_model);
    }
    ~PlayerStateStepsTest() override { velm_native_sample_model_animation.uninstall(); }
};

// What each guard of a chain looks at, planted so that it would switch: a pending hit (the contact
// guard enters the hurt, 48 in flight), the flight byte (the ground chain's mode test enters the flight
// stand, the flight chain's leave guard stays), a spin surface underfoot (the event test spins, 60).
struct GuardCase {
    const char* name;
    guest_func control;
    bool pending_hit;
    std::uint8_t flight_mode;
    bool spin_surface;
    std::int32_t state_after;
};

TEST_F(PlayerStateStepsTest, TheGuardChainsRunInTheirOrderAndStopAtTheFirstSwitch) {
    const GuardCase cases[] = {
        {"ground, none switches", velm_player_fall_control, false, 0, false, 10},
        {"ground, the contact guard before the others", velm_player_fall_control, true, 1, true, 48},
        {"ground, the mode test before the event test", velm_player_fall_control, false, 1, true,
         player_state::kFlightStand},
        {"ground, the event test", velm_player_fall_control, false, 0, true, 60},
        {"flight, none switches", velm_player_item_use_20_control, false, 1, false, 9},
        {"flight, the leave guard before the event test", velm_player_item_use_20_control, false, 0, true,
         player_state::kStanding},
        {"flight, the event test", velm_player_item_use_20_control, false, 1, true, 60},
        // Its argument 1 keeps the pending hit from switching, and no other guard runs.
        {"hit states run the contact guard alone", velm_player_hurt_air_control, true, 0, true, 33},
    };
    for (const GuardCase& c : cases) {
        SCOPED_TRACE(c.name);
        work().hit_state = c.pending_hit ? velm_player_work_block::kHitPending : velm_player_work_block::kHitReady;
        params().flight_mode = c.flight_mode;
        set_contact_code(c.spin_surface ? 245 : 0);
        set_state(9);
        set_probe_flags(velm_player_globals::kProbeGround);
        call(c.control);
        // A switch ends the routine: nothing of the state's own tests runs.
        EXPECT_EQ(state(), c.state_after);
    }
}

TEST_F(PlayerStateStepsTest, TheModelIsSampledRightAfterItsEndedFlagIsRead) {
    set_state(10);
    set_probe_flags(velm_player_globals::kProbeGround);
    set_ended(true);
    call(velm_player_land_control);
    ASSERT_EQ(samples.size(), 1u);
    EXPECT_EQ(samples[0].a0, kModel);
    EXPECT_EQ(samples[0].v0, game::section00::velm_model_instance::kEnded);
    EXPECT_EQ(state(), 1);
}

TEST_F(PlayerStateStepsTest, AFrameEventAtZeroFiresOnTheAnimationsFirstTick) {
    call(velm_player_enter_jump);
    call(velm_player_jump_motion);
    EXPECT_TRUE(airborne()) << "the take-off, before any step of the animation";
}

}  // namespace player_state_steps_test
