// Kind 362, the flying shooter, and kind 363, its shot, run tick by tick through their behaviour
// routines.
#include "game/section07/flying_shooter.h"
#include "game/section00/matrix.h"
#include "level_world.h"

namespace flying_shooter_test {

using level_world::LevelTest;
namespace fn0 = game::section00::fn;
namespace fn3 = game::section03::fn;

constexpr std::uint32_t kFlyer = 0x80220538;
constexpr std::uint32_t kShot = 0x802207C8;
constexpr std::int16_t kShotSlot = 51;

class FlyerTest : public LevelTest {
protected:
    FlyerTest() {
        stand_ins({fn0::velm_mtxf_rotate_axis, fn0::velm_mtxf_translate, fn0::velm_mtxf_multiply,
                   fn0::velm_mtxf_transform_point, fn3::velm_object_group_join});
        answer_float(fn3::velm_object_turn_pitch_toward_player, pitch_answer);
        stand_in(fn3::velm_object_probe_next_position, [this](std::uint8_t*, guest_context* c) {
            const GuestArgs args{rdram, c};
            mem.set_f32(args.u32(1), 5.0f);
            mem.set_f32(args.u32(2), 20.0f);
            c->r[2] = floor_found;
        });
        mem.set_f64(game::section07::kKind362NearWeight, 1.0);
        flat_distance = 600.0f;
    }
    void tick() { LevelTest::tick(kFlyer); }
    // Hovering with heading and yaw 0.
    void hovering() {
        enter(1);
        floor_found = 1;
        tick();
        floor_found = 0;
        work.heading = 0.0f;
        object.rotation_y = 0.0f;
    }

    float pitch_answer = 0.0f;
    std::uint32_t floor_found = 0;
};

TEST_F(FlyerTest, DroppedItFalls35ATickUntilTheProbe151BelowFindsGroundThenHovers150Above) {
    enter(1);
    tick();
    EXPECT_EQ(work.vertical_speed, 35.0f);
    EXPECT_EQ(work.pitch, 90.0f);
    EXPECT_EQ(work.counter[0], 0);
    EXPECT_EQ(calls_to(fn0::velm_object_play_sound).at(0).args[2], 261u);
    floor_found = 1;
    tick();
    EXPECT_EQ(object.y, 170.0f);
    EXPECT_EQ(work.counter[0], 1);
    EXPECT_EQ(work.vertical_speed, 0.0f);
    EXPECT_EQ(work.pitch, 0.0f);
}

TEST_F(FlyerTest, HoveringItStopsToTurnWhenThePlayerIs60To300DegreesOff) {
    struct Case {
        float player_angle;  // the bearing is the heading 0 less this, wrapped
        float speed;
        std::int16_t turning;
    };
    for (const Case c : {Case{180.0f, 0.0f, 1}, Case{300.0f, 0.0f, 1}, Case{60.0f, 0.0f, 1}, Case{301.0f, 20.0f, 0},
                         Case{59.0f, 20.0f, 0}}) {
        hovering();
        work.counter[2] = 0;
        player_angle = c.player_angle;
        turned = 0.0f;
        tick();
        EXPECT_EQ(work.speed, c.speed) << c.player_angle;
        EXPECT_EQ(work.counter[2], c.turning) << c.player_angle;
    }
    // Turned to within 10 degrees, it moves on at 20.
    hovering();
    player_angle = 180.0f;
    turned = 175.0f;
    tick();
    EXPECT_EQ(work.speed, 20.0f);
    EXPECT_EQ(work.counter[2], 0);
}

TEST_F(FlyerTest, Within500ItShootsOnTheEleventhTickAndThenEvery21WhileFacingThePlayer) {
    hovering();
    flat_distance = 400.0f;
    created = game::section03::object_record_address(kShotSlot);
    tick();
    ASSERT_EQ(object.state, 3);
    std::vector<int> shots;
    for (int t = 1; t <= 60; ++t) {
        const std::size_t before = calls_to(fn3::velm_object_create_group).size();
        tick();
        if (calls_to(fn3::velm_object_create_group).size() != before) {
            shots.push_back(t);
        }
    }
    EXPECT_EQ(shots, (std::vector<int>{11, 32, 53}));
    EXPECT_EQ(calls_to(fn3::velm_object_create_group).at(0).args[0], game::section07::kKind362ShotList);
    // Not facing the player, it holds its fire.
    player_angle = 20.0f;
    for (int t = 0; t < 30; ++t) {
        tick();
    }
    EXPECT_EQ(calls_to(fn3::velm_object_create_group).size(), 3u);
}

TEST_F(FlyerTest, FromShootingItChasesAgainWithoutANewDropOrSound) {
    hovering();
    flat_distance = 400.0f;
    tick();
    ASSERT_EQ(object.state, 3);
    const std::size_t sounds = calls_to(fn0::velm_object_play_sound).size();
    for (int t = 0; t < 10; ++t) {
        tick();
    }
    flat_distance = 500.0f;
    tick();
    EXPECT_EQ(object.state, 1);
    EXPECT_EQ(work.first_call, 10);
    tick();
    EXPECT_EQ(work.first_call, 1);
    EXPECT_EQ(work.counter[0], 1) << "hovering, not dropping in";
    EXPECT_EQ(calls_to(fn0::velm_object_play_sound).size(), sounds);
}

TEST_F(FlyerTest, Beyond900ItWandersWalking30TicksAndTurningOnTheSpot) {
    hovering();
    flat_distance = 900.0f;
    tick();
    ASSERT_EQ(object.state, 2);
    mem.set_u16(game::section00::kRandomState, 100);  // draws 16 of 20, then a side
    std::vector<float> headings;
    for (int t = 0; t < 60; ++t) {
        tick();
        headings.push_back(work.heading);
    }
    // Ticks 1 to 29 walk; from the 30th it turns 5 a tick until the count reaches 35 + 16.
    EXPECT_EQ(headings[28], 0.0f);
    EXPECT_NE(headings[29], 0.0f);
    EXPECT_EQ(std::abs(headings[29] - (headings[29] > 180.0f ? 360.0f : 0.0f)), 5.0f);
    EXPECT_EQ(work.speed, 10.0f);
    flat_distance = 799.0f;
    for (int t = 0; t < 40 && object.state == 2; ++t) {
        tick();
    }
    EXPECT_EQ(object.state, 1);
}

TEST_F(FlyerTest, AHitKnocksItBackAt10AndItTurnsTowardThePlayerAfter) {
    hovering();
    object.rotation_y = 30.0f;
    work.heading = 30.0f;
    contact = 1;
    reversed = 210.0f;
    tick();
    contact = 0;
    EXPECT_EQ(work.speed, 10.0f);
    EXPECT_EQ(work.heading, 210.0f);
    EXPECT_EQ(object.rotation_y, 30.0f);
    for (int t = 0; t < 10; ++t) {
        tick();
    }
    EXPECT_EQ(work.counter[1], 0);
    EXPECT_EQ(work.counter[2], 1) << "turning toward the player";
    EXPECT_EQ(work.heading, 30.0f);
}

TEST_F(FlyerTest, DefeatedItHopsAndIsDestroyedOnLanding) {
    std::uint32_t landed = 0;
    answer(fn3::velm_object_fall_and_land, landed);
    enter(10);
    tick();
    EXPECT_TRUE(calls_to(fn3::velm_object_destroy_with_drop).empty());
    landed = 1;
    tick();
    EXPECT_EQ(calls_to(fn3::velm_object_destroy_with_drop).size(), 1u);
    EXPECT_EQ(calls_to(fn0::velm_object_stop_sound).back().args[1], 0u);
}

TEST_F(FlyerTest, TheShotFliesAlongItsCreatorsYawAndPitchAndEndsOnAnything) {
    struct Case {
        std::uint32_t contact;
        std::uint32_t blocked;
        std::uint32_t floor;
    };
    for (const Case c : {Case{0, 0, 0}, Case{1, 0, 0}, Case{0, 1, 0}, Case{0, 0, 1}}) {
        enter(1);
        object.rotation_y = 33.0f;
        object.rotation_x = 4.0f;
        contact = c.contact;
        blocked = c.blocked;
        floor_found = c.floor;
        LevelTest::tick(kShot);
        EXPECT_EQ(work.speed, 25.0f);
        EXPECT_EQ(work.heading, 33.0f);
        EXPECT_EQ(work.pitch, 4.0f);
        EXPECT_EQ(object.state, c.contact + c.blocked + c.floor != 0 ? 10 : 1);
    }
    // Contact codes 0 and 3 end it; others do not.
    for (const std::int32_t code : {0, 1, 2, 3, 4}) {
        object.state = 1;
        mem.set_s32(game::section03::kContactCode, code);
        call().call_at(0x802205D8);
        EXPECT_EQ(object.state, code == 0 || code == 3 ? 10 : 1) << code;
    }
}

}  // namespace flying_shooter_test
