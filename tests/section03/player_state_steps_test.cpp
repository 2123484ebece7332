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
using section03_test::RecordedCall;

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

    // The guards called since the last forget_calls(), in order.
    std::vector<std::uint32_t> guards_called() const {
        std::vector<std::uint32_t> order;
        for (const RecordedCall& c : recorded()) {
            for (const std::uint32_t guard : kGuards) {
                if (c.address == guard) {
                    order.push_back(guard);
                }
            }
        }
        return order;
    }

    static constexpr std::uint32_t kGuards[] = {fn::velm_player_contact_guard, fn::velm_player_flight_enter_guard,
                                                fn::velm_player_flight_leave_guard, fn::velm_s3_core_801C2E94};
};

struct GuardCase {
    const char* name;
    guest_func control;
    std::uint32_t switching_guard;  // 0: none switches
    std::vector<std::uint32_t> called;
    std::uint32_t contact_argument;
    std::int32_t state_after;  // with no switch
};

TEST_F(PlayerStateStepsTest, TheGuardChainsRunInTheirOrderAndStopAtTheFirstSwitch) {
    namespace f = game::section03::fn;
    const GuardCase cases[] = {
        {"ground, none switches",
         velm_player_fall_control,
         0,
         {f::velm_player_contact_guard, f::velm_player_flight_enter_guard, f::velm_s3_core_801C2E94},
         0,
         10},
        {"ground, the contact guard",
         velm_player_fall_control,
         f::velm_player_contact_guard,
         {f::velm_player_contact_guard},
         0,
         10},
        {"ground, the mode test",
         velm_player_fall_control,
         f::velm_player_flight_enter_guard,
         {f::velm_player_contact_guard, f::velm_player_flight_enter_guard},
         0,
         10},
        {"ground, the event test",
         velm_player_fall_control,
         f::velm_s3_core_801C2E94,
         {f::velm_player_contact_guard, f::velm_player_flight_enter_guard, f::velm_s3_core_801C2E94},
         0,
         10},
        {"flight, none switches",
         velm_player_item_use_20_control,
         0,
         {f::velm_player_contact_guard, f::velm_player_flight_leave_guard, f::velm_s3_core_801C2E94},
         0,
         9},
        {"hit states run the contact guard alone",
         velm_player_hurt_air_control,
         0,
         {f::velm_player_contact_guard},
         1,
         33},
    };
    for (const GuardCase& c : cases) {
        SCOPED_TRACE(c.name);
        forget_calls();
        for (const std::uint32_t guard : kGuards) {
            answer(guard, guard == c.switching_guard ? 1 : 0);
        }
        set_state(9);
        set_probe_flags(velm_player_globals::kProbeGround);
        call(c.control);
        EXPECT_EQ(guards_called(), c.called);
        EXPECT_EQ(calls_to(f::velm_player_contact_guard).at(0).args[0], c.contact_argument);
        // A switch ends the routine: nothing of the state's own tests runs.
        EXPECT_EQ(state(), c.switching_guard != 0 ? 9 : c.state_after);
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
