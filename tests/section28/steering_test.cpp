// The players' steering under the lockstep stand-in for the recorder: the dead zone, the three
// speed levels, the heading and facing, what a throw, a hit and the late phases leave alone, the
// controller's stick bytes, and the intro's and finish's script. Headings are the library's
// angle of the pair, asked of it directly.
#include "game/section00/controller_tables.h"
#include "game/section00/model_instance.h"
#include "game/section00/random_angles.h"
#include "game/section28/pending.h"
#include "game/section28/player_steering.h"
#include "section28_fixture.h"
#include "test_support/minigame_lockstep.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

namespace steering_test {

using namespace section28_test;
using test_support::MinigameHookEvent;
namespace s0 = game::section00;
namespace fn = game::section28::fn;

constexpr std::uint32_t kModels = 0x80440000;

class Steering : public Section28Test {
protected:
    Steering() {
        lockstep.expect_routines(velm_section28_definition(), recorded_routines());
        // The computer's own routine stands in: its steps are the computer players' tests'.
        stand_ins({fn::velm_s28_cpu_think});
        mem.set_f64(s0::kRadiansToDegreesDivisor, std::numbers::pi);
        for (std::uint32_t p = 0; p < s28::kPlayerCount; ++p) {
            mem.set_u32(actor_record(p) + 0x74, kModels + 0x100 * p);
            mem.set_u32(actor_record(p) + 0x94, 1);
            work(p).hit_points = 3;
        }
        set_computers({0, 0, 0, 0});
        set_phase(s28::kPhaseReady, 20);
    }
    s0::velm_model_instance model(std::uint32_t p) const { return {mem, kModels + 0x100 * p}; }
    void set_pair(std::uint32_t p, float x, float y) const {
        player(p).stick_x = x;
        player(p).stick_y = y;
    }
    float speed(std::uint32_t p) const { return mem.f32(work_of(p) + 0x00); }
    float heading(std::uint32_t p) const { return mem.f32(work_of(p) + 0x04); }
    float yaw(std::uint32_t p) const { return mem.f32(actor_record(p) + 0x10); }
    void steer(std::uint32_t p) {
        test_support::run_as_caller(lockstep, ctx, [&] {
            call(velm_s28_player_steer, {actor_record(p), s28::player_state_address(p), 0xABCD0000u | p});
        });
    }
    float angle_of(float x, float y) { return call_ff(velm_atan2_deg360, x, -y); }
    std::vector<std::pair<std::uint32_t, std::uint32_t>> tagged() const {
        std::vector<std::pair<std::uint32_t, std::uint32_t>> out;
        for (const MinigameHookEvent& e : lockstep.events()) {
            if (e.kind == MinigameHookEvent::instruction && e.tag != 0) {
                out.emplace_back(e.address, e.tag);
            }
        }
        return out;
    }

    test_support::MinigameLockstep lockstep;
};

TEST_F(Steering, TheDeadZoneAndTheThreeSpeedLevels) {
    struct Case {
        float x, y;
        float speed;  // 0: idle
    };
    const Case cases[] = {
        {10.0f, -10.0f, 0.0f}, {-10.0f, 10.0f, 0.0f},  {0.0f, 0.0f, 0.0f},   {10.5f, 0.0f, 6.0f},
        {0.0f, -10.5f, 6.0f},  {29.9f, 0.0f, 6.0f},    {0.0f, 30.0f, 12.0f}, {18.0f, -24.0f, 12.0f},
        {0.0f, -59.9f, 12.0f}, {-36.0f, 48.0f, 18.0f}, {0.0f, 60.0f, 18.0f}, {-80.0f, -80.0f, 18.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        work(2).action = c.speed == 0.0f ? 1 : 0;
        mem.set_f32(work_of(2) + 0x00, 99.0f);
        mem.set_f32(work_of(2) + 0x04, 77.0f);
        set_pair(2, c.x, c.y);
        steer(2);
        EXPECT_EQ(speed(2), c.speed);
        EXPECT_EQ(work(2).action, c.speed == 0.0f ? 0 : 1);
        const float expected_heading = c.speed == 0.0f ? 77.0f : angle_of(c.x, c.y);
        EXPECT_EQ(std::bit_cast<std::uint32_t>(heading(2)), std::bit_cast<std::uint32_t>(expected_heading));
        EXPECT_EQ(yaw(2), heading(2)) << "the actor faces its heading";
    }
}

TEST_F(Steering, AThrowPlaysOnUntilFrame24HasPassed) {
    struct Case {
        float time;
        float x;
        std::int32_t action_after;
        float speed_after;  // from 99
    };
    for (const Case& c : {Case{24.0f, 50.0f, 2, 99.0f}, Case{24.5f, 50.0f, 1, 12.0f}, Case{24.5f, 5.0f, 2, 99.0f}}) {
        SCOPED_TRACE(testing::Message() << c.time << " " << c.x);
        work(1).action = 2;
        model(1).time = c.time;
        mem.set_f32(work_of(1) + 0x00, 99.0f);
        set_pair(1, c.x, 0.0f);
        steer(1);
        EXPECT_EQ(work(1).action, c.action_after);
        EXPECT_EQ(speed(1), c.speed_after);
    }
}

TEST_F(Steering, AHumansPairComesFromItsControllerAndAHitKeepsTheActorsCourse) {
    set_phase(s28::kPhasePlay, 500);
    mem.set_u8(s0::kPadStickX + 3, static_cast<std::uint8_t>(-40));
    mem.set_u8(s0::kPadStickY + 3, 30);
    // Another controller's bytes, which player 3 never reads.
    mem.set_u8(s0::kPadStickX + 2, 90);
    mem.set_u8(s0::kPadStickY + 2, 91);
    for (const std::int32_t action : {3, 4, 1}) {
        SCOPED_TRACE(action);
        work(3).action = action;
        mem.set_f32(work_of(3) + 0x00, 10.0f);
        mem.set_f32(work_of(3) + 0x04, 33.0f);
        mem.set_f32(actor_record(3) + 0x10, 44.0f);
        set_pair(3, 0.0f, 0.0f);
        steer(3);
        EXPECT_EQ(player(3).stick_x, -40.0f);
        EXPECT_EQ(player(3).stick_y, 30.0f);
        EXPECT_EQ(speed(3), action == 1 ? 12.0f : 10.0f);
        EXPECT_EQ(heading(3), action == 1 ? angle_of(-40.0f, 30.0f) : 33.0f);
        EXPECT_EQ(yaw(3), action == 1 ? heading(3) : 44.0f);
    }
    EXPECT_EQ(std::vector<std::uint32_t>{}, called_addresses()) << "the computer's routine is not asked";
}

TEST_F(Steering, AComputersPairComesFromItsOwnRoutine) {
    set_phase(s28::kPhasePlay, 500);
    set_computers({0, 1, 0, 0});
    mem.set_u8(s0::kPadStickX + 1, 100);
    set_pair(1, 0.0f, 0.0f);
    steer(1);
    const std::vector<test_support::RecordedCall> seen = calls.calls();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].address, fn::velm_s28_cpu_think);
    EXPECT_EQ(seen[0].args,
              (std::array<std::uint32_t, 4>{s28::player_state_address(1), actor_record(1), work_of(1), 1u}));
    EXPECT_EQ(player(1).stick_x, 0.0f) << "the controller is not read";
}

TEST_F(Steering, TheResultsAndTheLeaveChangeNothing) {
    for (const std::int32_t phase : {4, 5, 9}) {
        SCOPED_TRACE(phase);
        set_phase(phase, 40);
        work(0).action = 1;
        mem.set_f32(work_of(0) + 0x00, 18.0f);
        set_pair(0, 50.0f, 50.0f);
        steer(0);
        EXPECT_EQ(speed(0), 18.0f);
        EXPECT_EQ(work(0).action, 1);
        EXPECT_EQ(player(0).stick_x, 50.0f);
    }
}

TEST_F(Steering, TheIntroWalksEachPlayerInAlongItsDiagonal) {
    struct Step {
        float x, y;
    };
    const Step steps[4] = {{5.0f, -5.0f}, {-5.0f, -5.0f}, {5.0f, 5.0f}, {-5.0f, 5.0f}};
    for (std::uint32_t p = 0; p < s28::kPlayerCount; ++p) {
        SCOPED_TRACE(p);
        set_pair(p, 0.0f, 0.0f);
        work(p).action = 0;
        // Standing before the walk: the pair as it is.
        set_phase(s28::kPhaseIntro, 26);
        steer(p);
        EXPECT_EQ(work(p).action, 0);
        EXPECT_EQ(player(p).stick_x, 0.0f);
        float x = 0.0f, y = 0.0f;
        for (std::int16_t t = 25; t >= 23; --t) {
            set_phase(s28::kPhaseIntro, t);
            steer(p);
            x += steps[p].x;
            y += steps[p].y;
            EXPECT_EQ(player(p).stick_x, x);
            EXPECT_EQ(player(p).stick_y, y);
        }
        // The third walking tick leaves the dead zone: the slow level along the diagonal.
        EXPECT_EQ(work(p).action, 1);
        EXPECT_EQ(speed(p), 6.0f);
        EXPECT_EQ(heading(p), angle_of(x, y));
        set_phase(s28::kPhaseIntro, 5);
        steer(p);
        EXPECT_EQ(work(p).action, 0);
        EXPECT_EQ(player(p).stick_x, 0.0f);
        EXPECT_EQ(player(p).stick_y, 0.0f);
    }
    // Each walking step stores the pair with tag 1, the facing with tag 2.
    set_phase(s28::kPhaseIntro, 20);
    steer(1);
    using Sites = std::vector<std::pair<std::uint32_t, std::uint32_t>>;
    EXPECT_EQ(tagged(), (Sites{{0x801C61C8, 1}, {0x801C61D0, 1}, {0x801C66A4, 2}}));
    steer(2);
    EXPECT_EQ(tagged(), (Sites{{0x801C6198, 1}, {0x801C61D0, 1}, {0x801C66A4, 2}}));
}

TEST_F(Steering, TheFinishTurnsAndWalksThePlayersStillStanding) {
    struct Case {
        std::uint32_t player;
        std::int16_t timer;
        float x_after, y_after;     // from (7, 8)
        std::int32_t action_after;  // from 0
    };
    const Case cases[] = {
        {0, 60, 107.0f, -50.0f, 1}, {1, 51, -93.0f, -50.0f, 1}, {2, 50, 0.0f, -92.0f, 0},
        {3, 11, 0.0f, -92.0f, 0},   {3, 10, 0.0f, 0.0f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.player << " at " << c.timer);
        set_phase(s28::kPhaseFinish, c.timer);
        work(c.player).action = 0;
        set_pair(c.player, 7.0f, 8.0f);
        lockstep.clear_events();
        call(velm_s28_scripted_stick,
             {s28::player_state_address(c.player), actor_record(c.player), work_of(c.player), c.player});
        lockstep.settle();
        EXPECT_TRUE(lockstep.faults().empty());
        EXPECT_EQ(player(c.player).stick_x, c.x_after);
        EXPECT_EQ(player(c.player).stick_y, c.y_after);
        EXPECT_EQ(work(c.player).action, c.action_after);
    }
    // A player with no hit points left gets no script.
    work(0).hit_points = 0;
    set_phase(s28::kPhaseFinish, 60);
    set_pair(0, 7.0f, 8.0f);
    call(velm_s28_scripted_stick, {s28::player_state_address(0), actor_record(0), work_of(0), 0});
    EXPECT_EQ(player(0).stick_x, 7.0f);
    EXPECT_EQ(player(0).stick_y, 8.0f);
}

}  // namespace steering_test
