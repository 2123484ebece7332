// Kind 318, the charging ground creature: the look-around's three swings before a charge, the
// charge straight at 17 or steered at 22 within 600, the chase's bounce that turns only the
// heading, and the tip-over of the down state that only a landing ends.
#include "game/section11/ground_charger.h"
#include "game/section00/random_angles.h"
#include "section11_fixture.h"

#include <cstdint>
#include <deque>
#include <vector>

namespace section11_ground_charger_test {

namespace fn0 = game::section00::fn;
namespace fn3 = game::section03::fn;

constexpr std::uint32_t kCharger = 0x8022DE70;

class GroundChargerTest : public section11_test::Section11Test {
protected:
    GroundChargerTest() {
        stand_in(fn0::velm_random_below, [this](std::uint8_t*, guest_context* c) {
            c->r[2] = draws.front();
            draws.pop_front();
        });
    }
    void tick() { call().call_at(kCharger); }
    std::deque<std::uint32_t> draws;
};

TEST_F(GroundChargerTest, LooksAroundInThreeSwingsThenCharges) {
    work.first_call = 0;
    work.heading = 100.0f;
    // A look of 15 + 2 ticks, the first swing 30 + 4 degrees on.
    draws = {2, 4};
    tick();  // entry; the wait's timer 1 runs down
    tick();
    EXPECT_EQ(work.counter[1], 1) << "looking around";
    EXPECT_EQ(work.counter[0], 17);
    EXPECT_EQ(work.heading, 134.0f);
    // The yaw turns 12 a tick toward 134; within 12 of it the first swing turns the heading 30 back.
    const float yaws[] = {112.0f, 124.0f, 124.0f};
    for (const float yaw : yaws) {
        tick();
        EXPECT_EQ(object.rotation_y, yaw);
    }
    EXPECT_EQ(work.counter[2], 1);
    EXPECT_EQ(work.heading, 104.0f);
    // Back to 104 (the second swing then turns it to 134), and on to 134: the charge.
    const float back_and_on[] = {112.0f, 112.0f, 124.0f, 124.0f};
    for (const float yaw : back_and_on) {
        tick();
        EXPECT_EQ(object.rotation_y, yaw);
    }
    EXPECT_EQ(work.counter[1], 2) << "charging";
    EXPECT_EQ(work.counter[2], 0);
    const auto sounds = calls_to(fn0::velm_object_play_sound);
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0].args[2], 247u);
    EXPECT_EQ(section11_test::g_world_equation_sites, std::vector<std::uint32_t>(7, 0x8022D92Cu));
}

struct ChargeCase {
    float player_distance;
    float speed;
    bool steered;
};

class ChargeTest : public GroundChargerTest, public ::testing::WithParamInterface<ChargeCase> {};

TEST_P(ChargeTest, ChargesStraightOrSteersTowardAPlayerWithin600) {
    const ChargeCase& c = GetParam();
    work.first_call = 1;
    work.counter[1] = 2;
    work.counter[0] = 5;
    work.heading = 10.0f;
    turned = 25.0f;
    player_distance = c.player_distance;
    tick();
    EXPECT_EQ(work.speed, c.speed);
    EXPECT_EQ(work.heading, c.steered ? 25.0f : 10.0f);
    EXPECT_EQ(section11_test::g_world_equation_sites,
              c.steered ? (std::vector<std::uint32_t>{0x8022DA38, 0x8022DA3C}) : std::vector<std::uint32_t>{});
    EXPECT_EQ(work.counter[0], 4);
}

INSTANTIATE_TEST_SUITE_P(Distances, ChargeTest,
                         ::testing::Values(ChargeCase{599.0f, 22.0f, true}, ChargeCase{600.0f, 17.0f, false},
                                           ChargeCase{2000.0f, 17.0f, false}));

TEST_F(GroundChargerTest, AnObstacleInTheChaseTurnsTheHeadingAndTheYawFollowsItAtItsStore) {
    object.state = 2;
    work.first_call = 1;
    turned = 40.0f;
    bounced = 220.0f;
    blocked = 1;
    player_distance = 100.0f;
    tick();
    EXPECT_EQ(work.heading, 220.0f);
    EXPECT_EQ(object.rotation_y, 220.0f);
    EXPECT_EQ(section11_test::g_world_equation_sites, (std::vector<std::uint32_t>{0x8022DC44, 0x8022DCDC}));
    EXPECT_EQ(object.state, 2);
}

TEST_F(GroundChargerTest, TipsOver60DegreesInTenTicksAndOnlyALandingEndsIt) {
    enter(10);
    object.rotation_x = 0.0f;
    landing = 2;
    for (int t = 1; t <= 12; ++t) {
        tick();
        EXPECT_EQ(object.rotation_x, t <= 10 ? 360.0f - 6.0f * static_cast<float>(t) : 300.0f) << "tick " << t;
    }
    EXPECT_EQ(work.value_float[4], 300.0f);
    EXPECT_TRUE(calls_to(fn3::velm_object_destroy_with_drop).empty());
    landing = 1;
    tick();
    EXPECT_EQ(calls_to(fn3::velm_object_destroy_with_drop).size(), 1u);
}

}  // namespace section11_ground_charger_test
