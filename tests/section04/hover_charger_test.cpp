// Kind 341, the hovering charger, run tick by tick through its behaviour routine.
#include "game/section04/hover_charger.h"
#include "enemy_world.h"
#include "runtime/native_hooks/object_library.h"

#include <cstdint>
#include <vector>

namespace section04_test {
namespace {

constexpr std::uint32_t kBehaviour = 0x8021E29C;

class ChargerTest : public EnemyWorldTest {
protected:
    ChargerTest() {
        mem.set_f64(game::section04::kChargerBobFactor, 0.5);
        mem.set_f64(game::section04::kChargerSettleFactor, 0.25);
        work.first_call = 0;
        object.rotation_y = 45.0f;
        ground = 100.0f;
    }
    void tick() { call().call_at(kBehaviour); }
    std::int16_t step() const { return work.counter[0]; }
    std::int16_t knocked() const { return work.counter[1]; }
};

TEST_F(ChargerTest, AsleepItBobsTenDegreesOfPhaseATickTenAboveTheFloor) {
    sine = 0.25f;
    tick();
    tick();
    // Phase 10 then 20, times the factor 0.5; the height 100 + 10 + 10 * 0.25.
    EXPECT_EQ(sine_arguments, (std::vector<float>{5.0f, 10.0f}));
    EXPECT_EQ(step(), 20);
    EXPECT_EQ(object.y, 112.5f);
    EXPECT_EQ(work.value_float[4], 2.5f);
    EXPECT_EQ(g_world_equation_sites, (std::vector<std::uint32_t>{0x8021DA28, 0x8021DA28}));
    EXPECT_EQ(object.state, 1);
    EXPECT_EQ(animations_started(), std::vector<std::uint32_t>{0});
}

TEST_F(ChargerTest, WakesOneTickAfterThePlayerComesWithin1000AndSettlesTowardTheFloor) {
    player_distance = 1000.0f;
    tick();
    EXPECT_EQ(work.counter[2], 0);
    player_distance = 999.0f;
    tick();
    EXPECT_EQ(work.counter[2], 1);
    EXPECT_EQ(object.state, 1);
    ASSERT_EQ(object.y, 110.0f);
    ground = 50.0f;
    tick();
    // 110 + (50 - 110) * 0.25
    EXPECT_EQ(object.y, 95.0f);
    EXPECT_EQ(work.value_float[4], -60.0f);
    EXPECT_EQ(object.state, 2);
    EXPECT_EQ(work.first_call, 0);
    EXPECT_EQ(g_world_equation_sites.back(), 0x8021DAC4u);
}

TEST_F(ChargerTest, APushWhileAsleepSlowsByOneATickWithTheFacingUnchanged) {
    tick();
    contact = 1;
    reversed = 200.0f;
    tick();
    EXPECT_EQ(work.speed, 7.0f);
    EXPECT_EQ(work.heading, 200.0f);
    contact = 0;
    for (float expected : {6.0f, 5.0f, 4.0f, 3.0f, 2.0f, 1.0f}) {
        tick();
        EXPECT_EQ(work.speed, expected);
        EXPECT_EQ(knocked(), 1);
    }
    tick();
    EXPECT_EQ(work.speed, 0.0f);
    EXPECT_EQ(work.heading, 45.0f);
    EXPECT_EQ(knocked(), 0);
    EXPECT_EQ(object.rotation_y, 45.0f);
    EXPECT_EQ(object.state, 1);
}

TEST_F(ChargerTest, AWallWhileAsleepBouncesAtPushSpeed) {
    blocked = 1;
    bounced = 300.0f;
    tick();
    EXPECT_EQ(work.speed, 7.0f);
    EXPECT_EQ(work.heading, 300.0f);
    EXPECT_EQ(knocked(), 1);
}

TEST_F(ChargerTest, ChargesAfterTheWindUpAndLungesWithin400) {
    object.state = 2;
    turned = 30.0f;
    tick();
    EXPECT_EQ(step(), 0);
    EXPECT_EQ(work.heading, 30.0f);
    EXPECT_EQ(object.rotation_y, 30.0f);
    ended = 1;
    tick();
    EXPECT_EQ(step(), 1);
    EXPECT_EQ(work.speed, 20.0f);
    ended = 0;
    player_distance = 800.0f;
    tick();
    EXPECT_EQ(object.state, 2);
    player_distance = 399.0f;
    tick();
    EXPECT_EQ(object.state, 3);
    EXPECT_EQ(work.first_call, 0);
    EXPECT_EQ(animations_started(), (std::vector<std::uint32_t>{1}));
}

TEST_F(ChargerTest, AChargeBeyond1100GivesUpAndSleepsWhenItsAnimationEnds) {
    object.state = 2;
    ended = 1;
    tick();
    ended = 0;
    player_distance = 1100.0f;
    tick();
    EXPECT_EQ(step(), 3);
    EXPECT_EQ(work.speed, 0.0f);
    tick();
    EXPECT_EQ(object.state, 2);
    ended = 1;
    tick();
    EXPECT_EQ(object.state, 1);
    EXPECT_EQ(animations_started(), (std::vector<std::uint32_t>{1, 2}));
}

TEST_F(ChargerTest, TheLungeGainsFifteenATickAndOnlyFifteenOnceKnockedBack) {
    object.state = 3;
    player_distance = 100.0f;
    ended = 1;
    tick();  // set-up at 20, aim slows by 2, animation 3 ends
    EXPECT_EQ(work.speed, 18.0f);
    EXPECT_EQ(step(), 1);
    ended = 0;
    tick();
    EXPECT_EQ(work.speed, 33.0f);
    tick();
    EXPECT_EQ(work.speed, 48.0f);
    contact = 1;
    tick();
    EXPECT_EQ(work.speed, 63.0f);
    EXPECT_EQ(knocked(), 1);
    contact = 0;
    tick();
    EXPECT_EQ(work.speed, 15.0f);
    tick();
    EXPECT_EQ(work.speed, 15.0f);
    EXPECT_EQ(animations_started(), (std::vector<std::uint32_t>{3, 4}));
}

TEST_F(ChargerTest, BacksOffFacingThePlayerAndLungesAgainWhileItStaysWithin400) {
    object.state = 3;
    turned = 45.0f;
    player_distance = 100.0f;
    ended = 1;
    tick();
    tick();  // animation 4 ends: back off, turned about
    EXPECT_EQ(step(), 2);
    EXPECT_EQ(work.heading, 225.0f);
    EXPECT_EQ(object.rotation_y, 45.0f);
    ended = 0;
    tick();
    EXPECT_EQ(work.speed, 1.0f);
    EXPECT_EQ(g_world_equation_sites.back(), 0x8021E030u);
    ended = 1;
    tick();
    EXPECT_EQ(object.state, 3);
    EXPECT_EQ(work.first_call, 0);
    player_distance = 400.0f;
    tick();  // a new lunge: set-up, aim ends at once, then lunge
    tick();
    tick();
    EXPECT_EQ(object.state, 1);
}

// The back-off speeds up by 1 a tick only while below 10, so it may end just above 10.
TEST_F(ChargerTest, TheBackOffSpeedsUpOnlyWhileBelowTen) {
    struct Case {
        float speed;
        float after;
    };
    for (const Case c : {Case{9.0f, 10.0f}, Case{9.5f, 10.5f}, Case{10.0f, 10.0f}, Case{12.0f, 12.0f}}) {
        SCOPED_TRACE(c.speed);
        object.state = 3;
        work.first_call = 0;
        player_distance = 100.0f;
        ended = 1;
        tick();
        tick();
        ASSERT_EQ(step(), 2);
        ended = 0;
        work.speed = c.speed;
        tick();
        EXPECT_EQ(work.speed, c.after);
    }
}

TEST_F(ChargerTest, DefeatedItShakesAndAnUnknownStateDoesNothing) {
    object.state = 10;
    object.y = 70.0f;
    tick();
    EXPECT_EQ(object.y, 80.0f);
    object.state = 4;
    tick();
    EXPECT_EQ(object.y, 80.0f);
    EXPECT_TRUE(calls.calls().empty());
}

}  // namespace
}  // namespace section04_test
