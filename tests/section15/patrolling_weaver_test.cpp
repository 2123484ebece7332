// Kind 331, the patrolling weaver, run tick by tick through its behaviour routine.
#include "game/section15/patrolling_weaver.h"
#include "../stage_overlays/enemy_world.h"
#include "game/section00/sprite_anims.h"

#include <bit>
#include <cstdint>
#include <vector>

namespace patrolling_weaver_test {

namespace fn0 = game::section00::fn;
namespace fn3 = game::section03::fn;

constexpr std::uint32_t kBehaviour = 0x8021E994;

class WeaverTest : public stage_overlay_test::EnemyWorldTest {
protected:
    WeaverTest() : EnemyWorldTest(velm_section15_definition()) {
        stand_ins({fn0::velm_object_part_start_sprite_anim, fn0::velm_object_part_set_sprite_anim_once});
        mem.set_f64(game::section15::kKind331PhaseFactor, 0.25);
    }
    void tick() { call().call_at(kBehaviour); }
    std::vector<std::uint32_t> scripts_started() const {
        std::vector<std::uint32_t> found;
        for (const auto& c : calls_to(fn0::velm_object_part_start_sprite_anim)) {
            found.push_back(c.args[2]);
        }
        return found;
    }
};

TEST_F(WeaverTest, ItPatrolsLegsOf70TicksTheFirstOf35) {
    enter(1);
    object.rotation_y = 90.0f;
    std::vector<int> turns;
    for (int t = 1; t <= 200; ++t) {
        const float before = work.heading;
        tick();
        if (t > 1 && work.heading != before) {
            turns.push_back(t);
        }
    }
    EXPECT_EQ(turns, (std::vector<int>{35, 105, 175}));
    EXPECT_EQ(work.heading, 270.0f);
    EXPECT_EQ(object.rotation_y, 270.0f);
    EXPECT_EQ(work.speed, 20.0f);
    EXPECT_EQ(object.state, 1);
}

TEST_F(WeaverTest, WithinSixHundredItStartsWeavingAtTheLegsFifthTick) {
    enter(1);
    player_distance = 599.0f;
    tick();
    EXPECT_EQ(object.state, 2);
    EXPECT_EQ(scripts_started(), std::vector<std::uint32_t>{game::section15::kKind331WeaveScript});
    // Entering with the leg at 36, the weave waits for the count to wrap at 70 and come to 5.
    int first_weave = 0;
    for (int t = 1; t <= 60 && first_weave == 0; ++t) {
        tick();
        if (work.counter[1] == 1) {
            first_weave = t;
        }
    }
    EXPECT_EQ(first_weave, 39);
    EXPECT_EQ(work.counter[0], 5);
    EXPECT_EQ(animations_started().back(), 1u);
}

TEST_F(WeaverTest, AWeaveLasts60TicksWithItsPhaseStepping12To720) {
    sine = 0.5f;
    enter(2);
    tick();
    EXPECT_EQ(work.counter[1], -12);
    work.counter[0] = 4;
    std::vector<float> speeds;
    std::vector<float> pitches;
    std::vector<float> rises;
    sine_arguments.clear();
    do {
        tick();
        speeds.push_back(work.speed);
        pitches.push_back(work.pitch);
        rises.push_back(work.vertical_speed);
    } while (work.counter[1] == 1 && speeds.size() < 100);
    ASSERT_EQ(speeds.size(), 60u);
    // Phases 12..180 and 552..720 are slow, 192..540 fast; the last tick ends it at speed 20.
    std::vector<float> want_speeds(15, 15.0f);
    want_speeds.insert(want_speeds.end(), 30, 25.0f);
    want_speeds.insert(want_speeds.end(), 14, 15.0f);
    want_speeds.push_back(20.0f);
    EXPECT_EQ(speeds, want_speeds);
    EXPECT_EQ(pitches[0], 15.0f);
    EXPECT_EQ(rises[0], 10.0f);
    EXPECT_EQ(pitches[20], 30.0f);
    EXPECT_EQ(rises[20], 40.0f);
    // Each tick takes the sine of the phase and of the slow or the fast phase, times 0.25.
    EXPECT_EQ(sine_arguments[0], 3.0f);
    EXPECT_EQ(sine_arguments[1], 3.0f);
    EXPECT_EQ(sine_arguments[30], 48.0f);   // phase 192
    EXPECT_EQ(sine_arguments[31], 1.5f);    // fast phase 6
    EXPECT_EQ(sine_arguments[90], 138.0f);  // phase 552
    EXPECT_EQ(sine_arguments[91], 3.0f);    // the slow phase starts again from 12
    EXPECT_EQ(work.counter[1], 0);
    EXPECT_EQ(work.value_float[4], 0.0f);
    EXPECT_EQ(work.value_float[5], 0.0f);
    EXPECT_EQ(work.value_float[6], 0.0f);
    EXPECT_EQ(animations_started().back(), 0u);
}

TEST_F(WeaverTest, APitchThatWrapsToAFullTurnIsStoredAsZero) {
    // 30 times the sine is a hair below 0; brought into [0, 360) it rounds to 360.0.
    sine = -1.0e-7f;
    enter(2);
    tick();
    work.counter[0] = 4;
    tick();
    EXPECT_EQ(work.pitch, 0.0f);
    EXPECT_EQ(object.rotation_x, 0.0f);
}

TEST_F(WeaverTest, ItReturnsToPatrollingOnlyBetweenWeavesWithThePlayerBeyond1200) {
    player_distance = 100.0f;
    enter(2);
    tick();
    work.counter[0] = 4;
    tick();
    player_distance = 1200.0f;
    tick();
    EXPECT_EQ(object.state, 2) << "weaving";
    work.counter[1] = 0;
    work.pitch = 12.0f;
    tick();
    EXPECT_EQ(object.state, 1);
    EXPECT_EQ(work.first_call, 0);
    EXPECT_EQ(work.pitch, 0.0f);
    EXPECT_EQ(scripts_started().back(), game::section15::kKind331PatrolScript);
}

TEST_F(WeaverTest, DefeatedItRollsByItsOwnShareAndSite) {
    stand_ins({fn0::velm_object_part_set_anim_paused, fn3::velm_object_set_vertical_motion});
    const std::uint32_t in_the_air = 0;
    answer(fn3::velm_object_fall_and_land, in_the_air);
    mem.set_f64(game::section15::kKind331RollShare, 0.25);
    enter(10);
    tick();
    EXPECT_EQ(object.rotation_z, 45.0f);
    EXPECT_EQ(stage_overlay_test::g_world_equation_sites, std::vector<std::uint32_t>{0x8021E964});
}

}  // namespace patrolling_weaver_test
