// Kind 347, the wandering shooter, run tick by tick through its behaviour routine.
#include "enemy_world.h"
#include "game/section00/matrix.h"
#include "game/section00/model_instance.h"
#include "game/section03/object_creation.h"
#include "game/section04/walking_shooters.h"
#include "runtime/native_hooks/object_library.h"

#include <cstdint>
#include <vector>

namespace wandering_shooter_test {

using section04_test::EnemyWorldTest;
namespace fn0 = game::section00::fn;
namespace fn3 = game::section03::fn;

constexpr std::uint32_t kBehaviour = 0x8022438C;
constexpr std::uint32_t kModel = 0x80613000;

class WandererTest : public EnemyWorldTest {
protected:
    WandererTest() {
        for (std::uint32_t i = 0; i < 10; ++i) {
            mem.set_u32(game::section04::kWandererStateJumps + 4 * i, 0x80224390 + 4 * i);
        }
        stand_ins({fn3::velm_object_group_join, fn0::velm_object_set_rotation_axis_order, fn0::velm_mtxf_rotate_axis,
                   fn0::velm_mtxf_translate, fn0::velm_mtxf_multiply, fn0::velm_mtxf_transform_point});
        answer_float(fn3::velm_object_angle_to_player, player_angle);
        stand_in(fn3::velm_object_turn_direction_to_player,
                 [this](std::uint8_t*, guest_context* c) { c->r[2] = direction; });
        stand_in(fn3::velm_object_create_group, [](std::uint8_t*, guest_context* c) { c->r[2] = 0x804B5000; });
        object.part_handle(0) = kModel;
    }
    void tick() { call().call_at(kBehaviour); }
    // The pause counter reads 10: the state acts on its next tick.
    void skip_pause() { work.counter[3] = 10; }
    std::size_t shots() const { return calls_to(fn3::velm_object_create_group).size(); }

    float player_angle = 0.0f;
    std::int32_t direction = 0;
};

struct UTurnCase {
    std::int32_t direction;
    std::vector<float> headings;
};

class WandererUTurnTest : public WandererTest, public ::testing::WithParamInterface<UTurnCase> {};

TEST_P(WandererUTurnTest, TurnsAboutInEightTicksAfterItsPause) {
    direction = GetParam().direction;
    enter(2);
    work.heading = 100.0f;
    object.rotation_y = 100.0f;
    for (int t = 1; t <= 10; ++t) {
        tick();
        ASSERT_EQ(work.heading, 100.0f) << "pause tick " << t;
    }
    // Rates of 5, 10, ... 40 degrees, away from the player's side: 180 in all.
    for (std::size_t t = 0; t < 8; ++t) {
        ASSERT_EQ(object.state, 2) << "turning tick " << t + 1;
        tick();
        EXPECT_EQ(work.heading, GetParam().headings[t]) << "turning tick " << t + 1;
        EXPECT_EQ(object.rotation_y, GetParam().headings[t]);
    }
    EXPECT_EQ(object.state, 1);
    EXPECT_EQ(work.first_call, 0);
    EXPECT_EQ(work.counter[3], 0);
    EXPECT_EQ(work.value_float[4], GetParam().direction > 0 ? -180.0f : 180.0f);
    const std::vector<std::uint32_t> tick_sites{0x80223BB8, 0x80223BD4, 0x80223BE8, 0x80223BF0};
    ASSERT_EQ(section04_test::g_world_equation_sites.size(), 32u);
    EXPECT_EQ(std::vector<std::uint32_t>(section04_test::g_world_equation_sites.begin(),
                                         section04_test::g_world_equation_sites.begin() + 4),
              tick_sites);
}

INSTANTIATE_TEST_SUITE_P(
    Directions, WandererUTurnTest,
    ::testing::Values(UTurnCase{1, {95.0f, 85.0f, 70.0f, 50.0f, 25.0f, 355.0f, 320.0f, 280.0f}},
                      UTurnCase{-1, {105.0f, 115.0f, 130.0f, 150.0f, 175.0f, 205.0f, 240.0f, 280.0f}},
                      UTurnCase{0, {105.0f, 115.0f, 130.0f, 150.0f, 175.0f, 205.0f, 240.0f, 280.0f}}));

TEST_F(WandererTest, WalksItsLegInWholeUnitsAndSweepsOnThe28thWalkingTick) {
    enter(1);
    tick();  // the set-up and the first pause tick
    EXPECT_EQ(work.speed, 18.0f);
    // A fraction of a unit each tick is lost: 18 a tick, not 18.75.
    work.speed = 18.75f;
    for (int t = 2; t <= 10; ++t) {
        tick();
    }
    EXPECT_EQ(work.counter[0], 0);
    for (int t = 1; t <= 27; ++t) {
        tick();
        ASSERT_EQ(work.counter[0], 18 * t) << "walking tick " << t;
        ASSERT_EQ(object.state, 1);
    }
    tick();
    EXPECT_EQ(object.state, 3);
    EXPECT_EQ(work.counter[0], 0);
    EXPECT_EQ(animations_started(), (std::vector<std::uint32_t>{0, 1}));
}

TEST_F(WandererTest, TurnsAboutOnAContactAndOnAFreshBlockOnly) {
    enter(1);
    tick();
    skip_pause();
    contact = 1;
    tick();
    EXPECT_EQ(object.state, 2);
    // The way ahead was free: the block flag the turn set is cleared again.
    EXPECT_EQ(work.counter[1], 0);
    EXPECT_EQ(work.counter[3], 0);

    enter(1);
    tick();
    skip_pause();
    contact = 0;
    blocked = 1;
    work.counter[1] = 1;
    tick();
    EXPECT_EQ(object.state, 1);
    blocked = 0;
    tick();
    EXPECT_EQ(work.counter[1], 0);
    blocked = 1;
    tick();
    EXPECT_EQ(object.state, 2);
    EXPECT_EQ(animations_started(), (std::vector<std::uint32_t>{0, 1, 0, 1}));
}

struct ScanCase {
    std::int32_t direction;
    float player_angle;
    float distance;
    float heading;
    std::int32_t state;
};

class WandererScanTest : public WandererTest, public ::testing::WithParamInterface<ScanCase> {};

TEST_P(WandererScanTest, SweepsAwayFromThePlayersSideUntilItFacesIt) {
    const ScanCase& c = GetParam();
    direction = c.direction;
    player_angle = c.player_angle;
    player_distance = c.distance;
    enter(3);
    work.heading = 200.0f;
    object.rotation_y = 200.0f;
    tick();
    skip_pause();
    tick();
    EXPECT_EQ(work.heading, c.heading);
    EXPECT_EQ(object.state, c.state);
    // The walk pauses anew; the shooting state starts its clock in its set-up.
    EXPECT_EQ(work.counter[3], c.state == 1 ? 0 : 10);
}

// The first sweep step turns 200 to 225 or 175; the player counts as faced within 15 degrees.
INSTANTIATE_TEST_SUITE_P(
    Sweeps, WandererScanTest,
    ::testing::Values(ScanCase{-1, 240.0f, 100.0f, 225.0f, 4}, ScanCase{-1, 241.0f, 100.0f, 225.0f, 3},
                      ScanCase{1, 160.0f, 100.0f, 175.0f, 4}, ScanCase{0, 190.0f, 100.0f, 175.0f, 4},
                      ScanCase{0, 159.0f, 100.0f, 175.0f, 3}, ScanCase{-1, 225.0f, 600.0f, 225.0f, 1}));

TEST_F(WandererTest, ShootsAtMostOnceIn28TicksAtFrame27) {
    player_distance = 100.0f;
    game::section00::velm_model_instance model{mem, kModel};
    enter(4);
    int fired_at = 0;
    std::vector<int> shot_ticks;
    for (int t = 1; t <= 60; ++t) {
        // Each firing animation reaches frame 27 two ticks in and ends on its fourth.
        const int into = fired_at == 0 ? 0 : t - fired_at;
        model.time = into >= 2 ? 27.0f : 26.5f;
        ended = into >= 4 ? 1 : 0;
        const std::size_t before = shots();
        const std::int16_t step = work.counter[2];
        tick();
        if (step == 0 && work.counter[2] == 1) {
            fired_at = t;
        }
        if (shots() != before) {
            shot_ticks.push_back(t);
        }
        if (work.counter[2] == 0) {
            fired_at = 0;
        }
    }
    // Firing animations start on ticks 1, 29 and 57; each shot two ticks later.
    EXPECT_EQ(shot_ticks, (std::vector<int>{3, 31, 59}));
}

TEST_F(WandererTest, LeavingTheShootingRangeStartsTheSweepAtOnce) {
    enter(4);
    player_distance = 600.0f;
    direction = -1;
    turned = 10.0f;
    tick();
    EXPECT_EQ(object.state, 3);
    EXPECT_EQ(work.counter[3], 10);
    tick();
    EXPECT_EQ(work.heading, 35.0f);
}

TEST_F(WandererTest, AHitItSurvivesSpinsItThrough1860DegreesIn30Ticks) {
    mem.set_u32(game::section03::kContactCode, 1);
    call().call_at(0x80223854);
    EXPECT_EQ(object.state, 5);
    EXPECT_EQ(work.hit_flash, 30);
    work.heading = 0.0f;
    float turned = 0.0f;
    for (int t = 0; t < 30; ++t) {
        ASSERT_EQ(object.state, 5) << "tick " << t + 1;
        tick();
        turned += static_cast<float>(120 - 4 * t);
    }
    EXPECT_EQ(turned, 1860.0f);
    // 1860 = 5 turns and 60 degrees.
    EXPECT_EQ(work.heading, 60.0f);
    EXPECT_EQ(object.state, 3);
    EXPECT_EQ(work.counter[3], 0);
    EXPECT_EQ(section04_test::g_world_equation_sites.size(), 60u);
}

TEST_F(WandererTest, ContactCodesZeroAndOneOnlyChangeItsState) {
    for (std::int32_t code : {2, 3, 4}) {
        mem.set_u32(game::section03::kContactCode, static_cast<std::uint32_t>(code));
        call().call_at(0x80223854);
        EXPECT_EQ(object.state, 1) << "code " << code;
        EXPECT_EQ(work.first_call, 1) << "code " << code;
    }
    mem.set_u32(game::section03::kContactCode, 0);
    call().call_at(0x80223854);
    EXPECT_EQ(object.state, 10);
    EXPECT_EQ(work.hit_flash, 0);
}

TEST_F(WandererTest, AStateOutsideItsTableDoesNothing) {
    for (std::int32_t state : {0, 6, 11, 100}) {
        object.state = state;
        tick();
    }
    EXPECT_TRUE(calls.calls().empty());
}

}  // namespace wandering_shooter_test
