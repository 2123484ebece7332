// Section 34's creature in its attacks: the charge from the corner, the launch of the diver and the
// rise and re-entry drop, on the object library stood in (twin_world.h).
#include "game/section34/creature.h"
#include "game/section34/pending.h"
#include "game/section_definitions.h"
#include "twin_world.h"

#include <array>
#include <bit>
#include <cstdint>
#include <vector>

namespace attacks_test {

using namespace twin_test;
namespace site34 = game::section34::site;

constexpr std::uint32_t kTurnFactor = 0x80229468;
constexpr std::uint32_t kRiseEasing = 0x80229520;

class AttacksTest : public TwinWorld {
protected:
    AttacksTest() : TwinWorld(velm_section34_definition(), kSection34Tables) {
        stand_ins({fn3::velm_object_set_vertical_motion});
        answer(fn3::velm_object_fall_and_land, landed);
        // Every entry of the rise's sub-step table names a case inside the code.
        for (std::uint32_t i = 0; i < 8; ++i) {
            mem.set_u32(0x80229500 + 4 * i, 0x8021D6D0 + 4 * i);
        }
        work.counter[8] = -1;
    }
    void charge() { call().call(velm_s34_k410_charge); }
    void launch() { call().call(velm_s34_k410_launch); }
    void rise() { call().call(velm_s34_remaining_8022512C); }
    std::int16_t step() const { return work.counter[0]; }

    std::uint32_t landed = 0;
};

TEST_F(AttacksTest, TheChargesTurnIsTheFoldedAngleTimesItsFactorTruncated) {
    set_double(kTurnFactor, 0.05);
    struct Case {
        std::int16_t target;
        float yaw;
        std::int16_t turn;
    };
    // 180 stays 180 and -180 stays -180; 190 folds to -170 and -340 to 20.
    const Case cases[] = {{180, 0.0f, 9}, {0, 180.0f, -9}, {200, 10.0f, -8}, {10, 350.0f, 1}, {45, 45.5f, 0}};
    for (const Case& c : cases) {
        object.state = 3;
        work.first_call = 0;
        work.counter[2] = c.target;
        object.rotation_y = c.yaw;
        work.heading = 100.0f;
        charge();
        EXPECT_EQ(work.counter[2], c.turn) << c.target << " " << c.yaw;
        EXPECT_EQ(work.counter[8], 10);
        EXPECT_EQ(object.y, 335.0f);
        EXPECT_EQ(work.heading, 100.0f + static_cast<float>(c.turn));
        EXPECT_EQ(object.rotation_y, work.heading);
    }
}

TEST_F(AttacksTest, TheTurnEndsWithItsAnimationOnlyWhenNothingWasRequestedThatFrame) {
    give_companions(5, 5);
    set_double(kTurnFactor, 0.05);
    object.state = 3;
    work.first_call = 0;
    ended = 1;
    charge();
    EXPECT_EQ(step(), 0);  // the entry's request 10 holds the turn
    // The turn's trail runs the other way at 10.
    EXPECT_EQ((velm_object_work{mem, kGroupWork}.speed), 10.0f);
    EXPECT_EQ(block(object.address()), 1);
    EXPECT_EQ(work_at(child(0).address()).contact_handling, 1);
    work.counter[8] = -1;
    charge();
    EXPECT_EQ(object.y, 325.0f);
    EXPECT_EQ(step(), 1);
    EXPECT_EQ(work.speed, 10.0f);
    EXPECT_EQ(sounds(), (std::vector<std::uint32_t>{242, 253}));
    EXPECT_EQ((velm_object_work{mem, kGroupWork}.speed), 20.0f);
}

TEST_F(AttacksTest, TheFourthWallEndsTheChargeAndTheSlowingReturnsToTheRoam) {
    object.state = 3;
    work.counter[0] = 1;
    work.speed = 10.0f;
    blocked = 1;
    bounced = 77.0f;
    player_angle = 222.0f;
    charge();
    EXPECT_EQ(step(), 2);
    EXPECT_EQ(work.heading, 222.0f);  // an even wall aims at the player
    charge();
    EXPECT_EQ(work.heading, 77.0f);  // an odd one reflects
    charge();
    charge();
    EXPECT_EQ(step(), 5);
    EXPECT_EQ(work.speed, 30.0f);
    blocked = 0;
    corner_angle = 135.0f;
    const std::size_t debris_before = groups.size();
    charge();
    EXPECT_EQ(step(), 10);
    EXPECT_EQ(work.counter[8], 11);
    EXPECT_EQ(work.heading, 135.0f);
    EXPECT_EQ(groups.size() - debris_before, 2u);  // debris on that frame too, then the trail
    EXPECT_EQ(values_at(site34::kChargeSpeedSite).size(), 5u);
    const std::int16_t life = velm_object_work{mem, kGroupWork}.counter[7];
    EXPECT_GE(life, 20);
    EXPECT_LE(life, 39);

    ended = 0;
    charge();
    EXPECT_EQ(work.speed, 30.0f);
    work.counter[6] = 3;  // a companion lost: the shield stays
    work.contact_handling = 1;
    ended = 1;
    charge();
    EXPECT_EQ(object.state, 2);
    EXPECT_EQ(work.first_call, 0);
    EXPECT_EQ(block(object.address()), 1);
    EXPECT_EQ(values_at(site34::kSlowingSpeedSite),
              (std::vector<std::uint32_t>{std::bit_cast<std::uint32_t>(30.0f), std::bit_cast<std::uint32_t>(25.0f)}));
}

TEST_F(AttacksTest, TheLaunchKeepsChildFiveBelowTurnsUntilFrame75AndSendsTheDiverThere) {
    object.state = 4;
    work.first_call = 0;
    object.x = 100.0f;
    object.y = 330.0f;
    object.z = -200.0f;
    object.rotation_y = 0.0f;
    turned = 15.0f;
    animation_time = 30.0f;
    launch();
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(created[0].index, 5u);
    EXPECT_EQ(created[0].list, 0x80228FD0u);
    EXPECT_EQ(created[0].y, 0.0f);
    EXPECT_EQ(work_of(child(5)).counter[8], 0);
    EXPECT_EQ(work.counter[8], 12);
    EXPECT_EQ(work.heading, 15.0f);
    EXPECT_EQ(object.rotation_y, 15.0f);
    // The diver leaves from the point (0, 190, 47) of the creature's frame: turned by its yaw about
    // the vertical, then moved to its place.
    object.rotation_y = 33.0f;
    std::vector<float> turn;
    std::vector<float> moved;
    std::vector<float> point;
    stand_in(fn0::velm_mtxf_rotate_axis, [&](std::uint8_t* r, guest_context* c) {
        const GuestArgs args{r, c};
        turn = {args.float_bits(1), args.float_bits(2), args.float_bits(3), args.float_bits(4)};
    });
    stand_in(fn0::velm_mtxf_translate, [&](std::uint8_t* r, guest_context* c) {
        const GuestArgs args{r, c};
        moved = {args.float_bits(1), args.float_bits(2), args.float_bits(3)};
    });
    stand_in(fn0::velm_mtxf_transform_point, [&](std::uint8_t* r, guest_context* c) {
        const GuestArgs args{r, c};
        point = {args.float_bits(1), args.float_bits(2), args.float_bits(3)};
        mem.set_f32(args.u32(4), -1.5f);
        mem.set_f32(args.u32(5), 2.5f);
        mem.set_f32(args.u32(6), -3.5f);
    });
    animation_time = 75.0f;
    launch();
    EXPECT_EQ(turn, (std::vector<float>{33.0f, 0.0f, 1.0f, 0.0f}));
    EXPECT_EQ(moved, (std::vector<float>{100.0f, 330.0f, -200.0f}));
    EXPECT_EQ(point, (std::vector<float>{0.0f, 190.0f, 47.0f}));
    ASSERT_EQ(created.size(), 2u);
    EXPECT_EQ(created[1].index, 4u);
    EXPECT_EQ(created[1].list, 0x80228F94u);
    EXPECT_EQ(created[1].x, -1.5f);
    EXPECT_EQ(created[1].y, 2.5f);
    EXPECT_EQ(created[1].z, -3.5f);
    EXPECT_EQ(created[1].yaw, 33.0f);
    EXPECT_EQ(calls_to(fn0::velm_object_set_rotation_axis_order).back().args,
              (std::array<std::uint32_t, 4>{child(4).address(), 2, 0, 1}));
    animation_time = 76.0f;
    launch();
    EXPECT_EQ(created.size(), 2u);  // past frame 75 the exact test fails
}

// The pool full at frame 75 would leave the creature waiting for a diver that never reports.
TEST_F(AttacksTest, ADiverThePoolHadNoRoomForIsLaunchedOnTheNextFrame) {
    object.state = 4;
    work.first_call = 0;
    animation_time = 75.0f;
    pool_full = true;
    launch();
    EXPECT_EQ(work.child[4], -1);
    pool_full = false;
    animation_time = 76.0f;
    launch();
    ASSERT_NE(work.child[4], -1);
    animation_time = 77.0f;
    const std::size_t made = created.size();
    launch();
    EXPECT_EQ(created.size(), made);
}

TEST_F(AttacksTest, TheDiversReportsRenewChildFiveOnlyWhenGoneAndEndTheLaunch) {
    object.state = 4;
    work.first_call = 0;
    animation_time = 80.0f;
    launch();
    work.counter[0] = 1;
    launch();
    EXPECT_EQ(work.counter[0], 1);  // child 5 is still there
    work.child[5] = -1;
    launch();
    EXPECT_EQ(work.counter[0], 0);
    EXPECT_EQ(work_of(child(5)).counter[8], 1);
    work.counter[0] = 2;
    launch();
    EXPECT_EQ(object.state, 2);
    EXPECT_EQ(work.first_call, 0);
    EXPECT_EQ(calls_to(fn3::velm_object_detach_child).back().args[1], 5u);
}

TEST_F(AttacksTest, TheRiseTipsClimbsMovesOverTheArenaAndSinksTo530) {
    set_double(kRiseEasing, 0.5);
    const std::uint32_t c2 = make_child(object, 2);
    object.state = 6;
    work.first_call = 0;
    object.rotation_x = 0.0f;
    for (int i = 0; i < 10; ++i) {
        rise();
    }
    EXPECT_EQ(object.rotation_x, 270.0f);  // 9 tipping frames, the timer runs 10
    EXPECT_EQ(step(), 1);
    EXPECT_EQ(work.vertical_speed, 10.0f);
    EXPECT_EQ(work.pitch, 270.0f);
    EXPECT_EQ(created[0].index, 3u);  // section 34 makes child 3 first
    for (int i = 0; i < 30; ++i) {
        rise();
    }
    EXPECT_EQ(values_at(site34::kRiseClimbSite).size(), 9u);
    EXPECT_EQ(step(), 2);
    EXPECT_EQ(object.x, 0.0f);
    EXPECT_EQ(object.y, 2530.0f);
    EXPECT_EQ(object.z, -750.0f);
    EXPECT_EQ(work.vertical_speed, 0.0f);
    EXPECT_EQ((velm_object_record{mem, c2}.state), 10);
    const std::vector<std::uint32_t> sinks{0x44BC2000, 0x44782000, 0x44381000, 0x44180800, 0x44080400, 0x44000200};
    for (int i = 0; i < 6; ++i) {
        rise();
    }
    EXPECT_EQ(values_at(site34::kRiseSinkSite), sinks);
    EXPECT_EQ(object.y, 530.0f);
    EXPECT_EQ(step(), 3);
    EXPECT_EQ(work.counter[8], 13);
    EXPECT_EQ(groups.back().y, 100.0f);
    EXPECT_EQ(work_of(child(5)).counter[8], 2);
}

TEST_F(AttacksTest, TheDropShakesHopsAndLetsTheSatellitesGo) {
    object.state = 6;
    work.first_call = 1;
    work.counter[0] = 3;
    make_child(object, 5);
    animation_time = 42.0f;
    rise();
    EXPECT_EQ(std::bit_cast<std::uint32_t>(work.vertical_speed.get()), 0x4164CCCDu);
    EXPECT_EQ(work.pitch, 90.0f);
    ended = 1;
    rise();
    EXPECT_EQ(object.y, 430.0f);
    EXPECT_EQ(step(), 4);
    EXPECT_EQ(sounds(), (std::vector<std::uint32_t>{273}));
    std::vector<float> shakes;
    for (int i = 0; i < 10; ++i) {
        rise();
        shakes.push_back(object.y);
    }
    EXPECT_EQ(shakes, (std::vector<float>{439, 422, 437, 424, 435, 426, 433, 428, 431, 430}));
    EXPECT_EQ(step(), 5);
    ASSERT_EQ(calls_to(fn3::velm_object_set_vertical_motion).size(), 1u);
    rise();
    EXPECT_EQ(step(), 5);
    landed = 2;  // a ceiling ends the hop too
    rise();
    EXPECT_EQ(step(), 6);
    EXPECT_EQ(work.counter[8], 1);
    EXPECT_EQ(calls_to(fn3::velm_object_detach_child).back().args[1], 5u);
    rise();
    EXPECT_EQ(step(), 7);
    ASSERT_EQ(created.size(), 2u);
    EXPECT_EQ(created[0].index, 6u);
    EXPECT_EQ(created[1].index, 7u);
    EXPECT_EQ(created[0].list, 0x802290C4u);
    EXPECT_EQ(created[0].y, 360.0f);
    EXPECT_EQ(work_of(child(7)).counter[8], 1);
    rise();
    EXPECT_EQ(object.state, 6);
    child(6).state = 2;
    rise();
    EXPECT_EQ(object.state, 2);
    EXPECT_EQ(work.first_call, 0);
}

// The pool full at the release would leave the creature waiting for a satellite that never flies.
TEST_F(AttacksTest, ASatelliteThePoolHadNoRoomForIsMadeOnTheNextFrame) {
    object.state = 6;
    work.first_call = 1;
    work.counter[0] = 6;
    ended = 1;
    pool_full = true;
    rise();
    EXPECT_EQ(step(), 7);
    EXPECT_EQ(work.child[6], -1);
    pool_full = false;
    rise();
    ASSERT_NE(work.child[6], -1);
    child(6).state = 2;
    rise();
    EXPECT_EQ(object.state, 2);
}

}  // namespace attacks_test
