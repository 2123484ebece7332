// Kind 351, the bomber: the aim that waits for its follower, the run that releases its bombs and
// swerves, the brake, and the slowing after a bump.
#include "game/section30/bomber.h"
#include "game/section30/addresses.h"
#include "section30_world.h"

#include <bit>
#include <cstdint>
#include <vector>

namespace bomber_test {

using namespace section30_test;
using namespace game::section30;

class BomberTest : public Section30World {
protected:
    BomberTest() { mem.set_f64(kBomberBumpSlowing, 0.25); }
    void tick() { Section30World::tick(fn::velm_s30_k351_update); }
    // The attack run already under way in `phase`.
    void in_phase(std::int16_t phase) {
        object.state = 2;
        work.first_call = 1;
        work.counter[0] = phase;
    }
};

TEST_F(BomberTest, TheRunReleasesAtCountsZeroFourEightAndTwelveFromAPointAboveIt) {
    object.x = 100.5f;
    object.y = 7.25f;
    object.z = -30.75f;
    ground = -12.75f;
    work.speed = 50.0f;
    object.rotation_y = 32.5f;
    work.heading = 32.5f;
    // The matrix steps are the math library's; the point it gives is planted.
    stand_ins({fn0::velm_mtxf_rotate_axis, fn0::velm_mtxf_translate, fn0::velm_mtxf_multiply});
    stand_in(fn0::velm_mtxf_transform_point, [this](std::uint8_t* r, guest_context* c) {
        const GuestArgs args{r, c};
        mem.set_f32(args.u32(4), 1.5f);
        mem.set_f32(args.u32(5), 2.5f);
        mem.set_f32(args.u32(6), 3.5f);
    });
    in_phase(2);
    std::vector<std::size_t> released_by_frame;
    for (int t = 0; t < 14; ++t) {
        tick();
        released_by_frame.push_back(groups.size());
    }
    EXPECT_EQ(released_by_frame, (std::vector<std::size_t>{1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4}));
    ASSERT_EQ(groups.size(), 4u);
    for (const Created& bomb : groups) {
        EXPECT_EQ(bomb.list, kBomberReleaseList);
    }
    // The first release: the point 40 above and 15 behind, turned by the yaw, then moved to the
    // bomber's place.
    const auto rotation = calls_to(fn0::velm_mtxf_rotate_axis)[0];
    EXPECT_EQ(rotation.args[1], std::bit_cast<std::uint32_t>(32.5f));
    EXPECT_EQ(rotation.args[2], 0u);
    EXPECT_EQ(rotation.args[3], std::bit_cast<std::uint32_t>(1.0f));
    const auto translation = calls_to(fn0::velm_mtxf_translate)[0];
    EXPECT_EQ(translation.args[1], std::bit_cast<std::uint32_t>(100.5f));
    EXPECT_EQ(translation.args[2], std::bit_cast<std::uint32_t>(7.25f));
    EXPECT_EQ(translation.args[3], std::bit_cast<std::uint32_t>(-30.75f));
    const auto product = calls_to(fn0::velm_mtxf_multiply)[0];
    EXPECT_EQ(product.args[0], rotation.args[0]) << "the turn first";
    EXPECT_EQ(product.args[1], translation.args[0]);
    const auto point = calls_to(fn0::velm_mtxf_transform_point)[0];
    EXPECT_EQ(point.args[0], product.args[2]);
    EXPECT_EQ(point.args[1], std::bit_cast<std::uint32_t>(0.0f));
    EXPECT_EQ(point.args[2], std::bit_cast<std::uint32_t>(40.0f));
    EXPECT_EQ(point.args[3], std::bit_cast<std::uint32_t>(-15.0f));
    EXPECT_EQ(groups[0].x, 1.5f);
    EXPECT_EQ(groups[0].y, 2.5f);
    EXPECT_EQ(groups[0].z, 3.5f);
    EXPECT_EQ(groups[0].yaw, 32.5f);
    const auto joined = calls_to(fn3::velm_object_group_join);
    ASSERT_EQ(joined.size(), 4u);
    EXPECT_EQ(joined[0].args[0], object.address());
    EXPECT_EQ(joined[0].args[1], kGroupRecord);
    EXPECT_EQ(work.counter[0], 3) << "the brake";
    EXPECT_EQ(work.counter[2], 0);
    EXPECT_EQ(work.speed, 50.0f);
}

TEST_F(BomberTest, ItSwervesAwayFromThePlayersSideForTwoFramesAndBackForEleven) {
    struct Case {
        std::uint32_t side;
        std::vector<float> headings;
    };
    const Case cases[] = {
        {1, {85, 70, 85, 100, 115, 130, 145, 160, 175, 190, 205, 220, 235, 235}},
        {0xFFFFFFFF, {115, 130, 115, 100, 85, 70, 55, 40, 25, 10, 355, 340, 325, 325}},
    };
    for (const Case& c : cases) {
        player_side = c.side;
        work.heading = 100.0f;
        work.counter[2] = 0;
        in_phase(2);
        std::vector<float> headings;
        for (int t = 0; t < 14; ++t) {
            tick();
            headings.push_back(work.heading);
        }
        EXPECT_EQ(headings, c.headings) << c.side;
        EXPECT_EQ(object.rotation_y, c.headings.back()) << c.side;
    }
}

TEST_F(BomberTest, AReleaseWithoutRoomChangesNothingElse) {
    pool_full = true;
    work.heading = 100.0f;
    in_phase(2);
    tick();
    EXPECT_EQ(groups.size(), 1u);
    EXPECT_TRUE(calls_to(fn3::velm_object_group_join).empty());
    EXPECT_EQ(work.counter[2], 1);
    EXPECT_EQ(work.heading, 85.0f);
}

TEST_F(BomberTest, TheAimApproachesOnlyOnceTheFollowerHasNearlyItsYaw) {
    struct Case {
        float follower_yaw;  // -1: no follower
        std::int16_t phase;
    };
    player_distance = 700.0f;
    turned = 50.0f;
    player_angle = 70.0f;  // 340 off: within 30
    for (const Case c : {Case{35.5f, 1}, Case{64.0f, 1}, Case{34.0f, 0}, Case{66.0f, 0}, Case{-1.0f, 1}}) {
        next_child_slot = kFirstChildSlot;
        work.child[0] = -1;
        if (c.follower_yaw >= 0.0f) {
            velm_object_record{mem, make_child(object, 0)}.rotation_y = c.follower_yaw;
        }
        object.rotation_y = 50.0f;
        enter(2);
        tick();
        EXPECT_EQ(work.counter[0], c.phase) << c.follower_yaw;
        EXPECT_EQ(work.speed, 0.0f);
        EXPECT_EQ(work.value_float[4], 340.0f);
    }
    EXPECT_EQ(calls_to(fn0::velm_object_play_sound).size(), 3u);
}

TEST_F(BomberTest, TheApproachSpeedsUpAndRunsWithinThreeHundred) {
    player_distance = 400.0f;
    turned = 12.0f;
    in_phase(1);
    tick();
    tick();
    EXPECT_EQ(work.speed, 10.0f);
    EXPECT_EQ(work.heading, 12.0f);
    EXPECT_EQ(work.counter[0], 1);
    player_distance = 299.0f;
    tick();
    EXPECT_EQ(work.counter[0], 2);
}

TEST_F(BomberTest, TheBrakeStopsAtFiveOrLessAndAimsAgain) {
    work.speed = 20.0f;
    in_phase(3);
    std::vector<float> speeds;
    for (int t = 0; t < 3; ++t) {
        tick();
        speeds.push_back(work.speed);
    }
    EXPECT_EQ(speeds, (std::vector<float>{15, 10, 0}));
    EXPECT_EQ(work.counter[0], 0);
}

TEST_F(BomberTest, ABumpLosesAShareOfTheSpeedEachFrameAndAimsAgain) {
    player_distance = 400.0f;
    object.rotation_y = 70.0f;
    work.speed = 40.0f;
    in_phase(1);
    work.counter[1] = 1;
    std::vector<float> speeds;
    for (int t = 0; t < 3; ++t) {
        tick();
        speeds.push_back(work.speed);
        EXPECT_EQ(object.rotation_y, 70.0f) << "no yaw while it slows";
    }
    EXPECT_EQ(work.value_float[5], 10.0f);
    EXPECT_EQ(speeds, (std::vector<float>{30, 20, 5}));
    EXPECT_EQ(work.counter[0], 0);
    EXPECT_EQ(work.counter[1], 0);
    EXPECT_EQ(work.heading, 70.0f);
}

TEST_F(BomberTest, AContactTurnsItAndStartsTheSlowingUnlessOneRuns) {
    work.speed = 20.0f;
    in_phase(3);
    contact = 1;
    reversed = 200.0f;
    tick();
    contact = 0;
    EXPECT_EQ(work.heading, 200.0f);
    EXPECT_EQ(work.counter[1], 1);
    EXPECT_EQ(work.speed, 15.0f);
    tick();
    EXPECT_EQ(work.counter[1], 2);
    EXPECT_EQ(work.value_float[5], 3.75f);
    EXPECT_EQ(work.speed, 11.25f);
}

TEST_F(BomberTest, ItsDeathEndsItsFollower) {
    const velm_object_record follower{mem, make_child(object, 0)};
    enter(10);
    tick();
    EXPECT_EQ(follower.state, 10);
    EXPECT_EQ(calls_to(fn3::velm_object_detach_child).size(), 1u);
}

TEST_F(BomberTest, ItsMessageFlashesOrDefeatsIt) {
    touch(0x8021F720, 1, 0);
    EXPECT_EQ(work.hit_flash, 30);
    EXPECT_EQ(object.state, 1);
    touch(0x8021F720, 0, 0);
    EXPECT_EQ(object.state, 10);
}

}  // namespace bomber_test
