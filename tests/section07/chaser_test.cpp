// Kind 360, the chaser, run tick by tick through its behaviour routine.
#include "game/section07/chaser.h"
#include "level_world.h"

namespace chaser_test {

using level_world::LevelTest;
namespace fn3 = game::section03::fn;

constexpr std::uint32_t kBehaviour = 0x8021F428;
constexpr std::int16_t kChildSlot = 49;

class ChaserTest : public LevelTest {
protected:
    ChaserTest() {
        mem.set_f64(game::section07::kKind360RiseSlowing, 0.5);
        flat_distance = 500.0f;
    }
    void tick() { LevelTest::tick(kBehaviour); }
    // In the chase phase at `speed`, heading 0.
    void chasing(float speed) {
        enter(2);
        tick();
        work.counter[0] = 1;
        work.speed = speed;
        work.heading = 0.0f;
        object.rotation_y = 0.0f;
    }
};

TEST_F(ChaserTest, WithinEightHundredItRisesAndChases) {
    flat_distance = 800.0f;
    enter(1);
    tick();
    EXPECT_EQ(object.state, 1);
    flat_distance = 799.0f;
    tick();
    EXPECT_EQ(object.state, 2);
    tick();
    EXPECT_EQ(work.vertical_speed, 4.5f);
    EXPECT_EQ(work.pitch, 270.0f);
    ended = 1;
    tick();
    EXPECT_EQ(work.counter[0], 1);
    tick();
    EXPECT_EQ(work.speed, 2.0f);
}

TEST_F(ChaserTest, ABankedTurnStartsOnlyAboveSpeed20WithThePlayer60To300DegreesOff) {
    struct Case {
        float speed;
        float player_angle;
        std::int16_t phase;
        std::int16_t roll_step;
    };
    // The way off is the heading less the angle to the player, wrapped.
    const std::vector<Case> cases{
        {22.0f, 300.0f, 2, 2}, {22.0f, 180.0f, 2, 2}, {22.0f, 179.0f, 2, -2}, {22.0f, 60.0f, 2, -2},
        {22.0f, 301.0f, 1, 0}, {22.0f, 59.0f, 1, 0},  {18.0f, 180.0f, 1, 0},
    };
    for (const Case& c : cases) {
        chasing(c.speed);
        work.counter[2] = 0;
        player_angle = c.player_angle;
        tick();
        EXPECT_EQ(work.counter[0], c.phase) << c.speed << " " << c.player_angle;
        EXPECT_EQ(work.counter[2], c.roll_step) << c.speed << " " << c.player_angle;
    }
}

TEST_F(ChaserTest, ATurnTakesNoKnockBackButItsHeadingIsStillReplaced) {
    chasing(22.0f);
    player_angle = 180.0f;
    tick();
    ASSERT_EQ(work.counter[0], 2);
    contact = 1;
    reversed = 123.0f;
    tick();
    EXPECT_EQ(work.heading, 123.0f);
    EXPECT_EQ(work.counter[1], 0);
    // Sped up to 24 on the tick the turn began, then the turn's slowing, and no push.
    EXPECT_EQ(work.speed, 22.0f);
    contact = 0;
    // Outside a turn the same contact pushes it back at 15.
    chasing(10.0f);
    player_angle = 0.0f;
    contact = 1;
    tick();
    EXPECT_EQ(work.counter[1], 1);
    EXPECT_EQ(work.speed, 14.0f) << "pushed to 15 and slowed by 1 in the same tick";
}

TEST_F(ChaserTest, TheTurnSlowsBy2AndEndsAtSpeed2OrLess) {
    chasing(22.0f);
    player_angle = 180.0f;
    tick();
    std::vector<float> speeds;
    while (work.counter[0] == 2 && speeds.size() < 30) {
        tick();
        speeds.push_back(work.speed);
    }
    // Sped up to 24 as the turn began; 22 to 2 in steps of 2 over eleven ticks, and the twelfth,
    // at 2, ends the turn.
    EXPECT_EQ(speeds.size(), 12u);
    EXPECT_EQ(speeds[0], 22.0f);
    EXPECT_EQ(speeds[10], 2.0f);
    EXPECT_EQ(speeds[11], 2.0f);
    EXPECT_EQ(work.heading, object.rotation_y.get());
    EXPECT_EQ(calls_to(game::section00::fn::velm_object_stop_sound).size(), 1u);
}

TEST_F(ChaserTest, BeyondTwelveHundredItSinksBackToWaiting) {
    chasing(10.0f);
    flat_distance = 1200.0f;
    tick();
    EXPECT_EQ(work.counter[0], 3);
    EXPECT_EQ(work.pitch, 90.0f);
    stand_in(fn3::velm_object_probe_next_position, [this](std::uint8_t*, guest_context* c) {
        const GuestArgs args{rdram, c};
        mem.set_f32(args.u32(2), 30.0f);
        c->r[2] = 1;
    });
    tick();
    EXPECT_EQ(object.y, 30.0f);
    EXPECT_EQ(object.state, 1);
    EXPECT_EQ(work.pitch, 0.0f);
}

TEST_F(ChaserTest, DefeatedItShakes41TicksThenFades31AndLetsItsChildGoAtTheTenth) {
    created = game::section03::object_record_address(kChildSlot);
    ground = 50.0f;
    enter(10);
    std::vector<float> heights;
    for (int t = 0; t < 41; ++t) {
        tick();
        heights.push_back(object.y);
    }
    EXPECT_EQ(heights[0], 60.0f);
    EXPECT_EQ(heights[1], 40.0f);
    EXPECT_EQ(calls_to(fn3::velm_object_create_child).size(), 1u);
    const auto left = calls_to(fn3::velm_object_create_group);
    ASSERT_EQ(left.size(), 1u) << "the remains after the 41st shake";
    EXPECT_EQ(left[0].args[0], game::section07::kKind360RemainsList);
    EXPECT_EQ(object.y, 50.0f);
    work.child[0] = kChildSlot;
    for (int t = 1; t <= 30; ++t) {
        tick();
        EXPECT_EQ(calls_to(fn3::velm_object_detach_child).size(), t >= 10 ? 1u : 0u) << t;
    }
    EXPECT_TRUE(calls_to(fn3::velm_object_destroy_with_drop).empty());
    tick();
    EXPECT_EQ(calls_to(fn3::velm_object_destroy_with_drop).size(), 1u);
}

}  // namespace chaser_test
