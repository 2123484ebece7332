// Kind 271, the circling diver, through its behaviour routine: the widening spiral over the
// terrain, the spin-down, aim and dive, the recovery and climb, and the squashing defeat.
#include "section31_world.h"

#include "game/section03/object_motion.h"
#include "game/section31/diver.h"
#include "game/section31/hook_sites.h"

#include <gtest/gtest.h>

#include <vector>

namespace diver_test {

using namespace section31_test;
using namespace game::section31;

constexpr std::uint32_t kBehaviour = 0x8022164C;

class DiverTest : public Section31World {
protected:
    DiverTest() {
        mem.set_f64(kDiverTiltReturn, 0.5);
        mem.set_f64(kDiverStretch, 0.5);
        mem.set_f64(kDiverSquash, 0.25);
        stand_in(fn3::velm_object_set_velocity_from_heading_pitch, [](std::uint8_t*, guest_context*) {});
        answer_float(fn3::velm_object_pitch_to_player, player_pitch);
        answer_float(fn3::velm_object_turn_pitch_toward_player, aimed_pitch);
        stand_in(fn3::velm_object_probe_collision, [this](std::uint8_t* r, guest_context* c) {
            const GuestArgs args{r, c};
            mem.set_f32(args.u32(1), ground_first);
            mem.set_f32(args.u32(2), 55.5f);
            c->r[2] = over_second;
        });
        stand_in(fn3::velm_object_probe_next_position, [this](std::uint8_t* r, guest_context* c) {
            const GuestArgs args{r, c};
            mem.set_f32(args.u32(1), 3.0f);
            mem.set_f32(args.u32(2), 44.5f);
            probe_offsets.push_back(args.float_bits(4));
            c->r[2] = surface;
        });
    }
    void tick() { Section31World::tick(kBehaviour); }
    void ticks(int n) {
        for (int i = 0; i < n; ++i) {
            tick();
        }
    }
    // The dive under way in `phase`.
    void diving(std::int16_t phase) {
        object.state = kDiverDive;
        work.first_call = 1;
        work.counter[0] = phase;
        work.counter[1] = 0;
        work.counter[2] = 0;
        work.counter[3] = 5;
    }

    float player_pitch = 0.0f;
    float aimed_pitch = 0.0f;
    float ground_first = 3.0f;
    std::uint32_t over_second = 0;
    std::uint32_t surface = 0;
    std::vector<float> probe_offsets;
};

TEST_F(DiverTest, ItCircles300AboveTheGroundBelowItWideningItsCircle) {
    enter(kDiverSpiral);
    object.rotation_y = 0.0f;
    work.heading = 0.0f;
    std::vector<std::int16_t> turns;
    std::vector<float> heights;
    for (int frame = 0; frame < 60; ++frame) {
        ground_first = static_cast<float>(frame);
        over_second = frame == 1 ? 1 : 0;
        tick();
        turns.push_back(work.counter[0]);
        heights.push_back(object.y);
    }
    std::vector<std::int16_t> expected(9, 45);
    for (const std::int16_t turn : {40, 35, 30, 25}) {
        expected.insert(expected.end(), 10, turn);
    }
    expected.insert(expected.end(), 11, 20);
    EXPECT_EQ(turns, expected);
    EXPECT_EQ(heights[0], 300.0f);
    EXPECT_EQ(heights[1], 355.5f) << "the second height, where the probe found one";
    EXPECT_EQ(heights[59], 359.0f);
    EXPECT_EQ(work.heading, 125.0f) << "9 x 45 + 10 x (40 + 35 + 30 + 25) + 11 x 20, wrapped";
    EXPECT_EQ(object.rotation_y, 240.0f) << "60 x 40, wrapped";
    EXPECT_EQ(work.speed, 20.0f);
    EXPECT_EQ(animations_started(), (std::vector<std::uint32_t>{0}));
}

TEST_F(DiverTest, ItDivesOnlyWithThePlayerFortyFiveToNinetyDegreesBelow) {
    struct Case {
        float pitch;
        std::int32_t state;
    };
    for (const Case c : {Case{44.5f, 1}, Case{45.0f, 2}, Case{90.0f, 2}, Case{90.5f, 1}}) {
        object.state = kDiverSpiral;
        work.first_call = 2;
        player_pitch = c.pitch;
        tick();
        EXPECT_EQ(object.state, c.state) << c.pitch;
    }
}

TEST_F(DiverTest, BackFromADiveTheSpiralSetsUpItsCircleButNotItsAnimation) {
    object.state = kDiverSpiral;
    work.first_call = 1;
    work.counter[0] = 20;
    work.speed = 3.0f;
    blocked = 1;
    bounced = 210.0f;
    tick();
    EXPECT_EQ(work.first_call, 2);
    EXPECT_EQ(work.counter[0], 45);
    EXPECT_EQ(work.speed, 20.0f);
    EXPECT_EQ(work.heading, 210.0f) << "an obstacle bounces it";
    EXPECT_TRUE(animations_started().empty());
}

TEST_F(DiverTest, ItSpinsDownOnSevenFramesThenAims) {
    enter(kDiverDive);
    object.rotation_y = 0.0f;
    std::vector<float> yaws;
    for (int frame = 0; frame < 7; ++frame) {
        tick();
        yaws.push_back(object.rotation_y);
    }
    EXPECT_EQ(yaws, (std::vector<float>{40, 75, 105, 130, 150, 165, 175}));
    EXPECT_EQ(animations_started(), (std::vector<std::uint32_t>{1}));
    EXPECT_EQ(work.heading, 175.0f);
    turned = 70.0f;
    aimed_pitch = 30.0f;
    tick();
    EXPECT_EQ(work.heading, 70.0f);
    EXPECT_EQ(object.rotation_y, 70.0f);
    EXPECT_EQ(work.pitch, 30.0f);
    EXPECT_EQ(object.rotation_x, 300.0f);
    EXPECT_EQ(work.counter[0], 0) << "aiming until the animation ends";
}

TEST_F(DiverTest, AnAimThatEndsOutsideTheSteepRangeDivesAtFortyFive) {
    struct Case {
        float player;
        float pitch;
        float tilt;
    };
    for (const Case c : {Case{60.0f, 60.0f, 300.0f}, Case{30.0f, 45.0f, 315.0f}, Case{95.0f, 45.0f, 315.0f}}) {
        diving(0);
        aimed_pitch = 30.0f;
        player_pitch = c.player;
        ended = 1;
        tick();
        EXPECT_EQ(work.counter[0], 1) << c.player;
        EXPECT_EQ(work.speed, 10.0f) << c.player;
        EXPECT_EQ(work.pitch, c.pitch) << c.player;
        EXPECT_EQ(object.rotation_x, c.tilt) << c.player;
    }
}

TEST_F(DiverTest, TheDiveSpeedsUpUntilASurfaceLiesSixtyBelowOrAnObstacleStopsIt) {
    diving(1);
    work.speed = 10.0f;
    std::vector<float> speeds;
    for (int frame = 0; frame < 4; ++frame) {
        tick();
        speeds.push_back(work.speed);
    }
    EXPECT_EQ(speeds, (std::vector<float>{15, 20, 25, 30}));
    surface = 1;
    tick();
    EXPECT_EQ(object.y, 104.5f);
    EXPECT_EQ(work.counter[0], 2);
    EXPECT_EQ(work.speed, 0.0f);
    EXPECT_EQ(probe_offsets, std::vector<float>(5, -60.0f));
    diving(1);
    surface = 0;
    blocked = 1;
    tick();
    EXPECT_EQ(work.counter[0], 2);
    EXPECT_EQ(work.speed, 0.0f);
}

TEST_F(DiverTest, ItPausesBacksOffSpinningUpAndClimbsTo300AboveTheGround) {
    diving(2);
    work.pitch = 45.0f;
    object.rotation_x = 300.0f;
    object.rotation_y = 0.0f;
    object.y = 100.0f;
    ticks(10);
    EXPECT_EQ(work.counter[1], 10);
    EXPECT_EQ(work.counter[2], 0);
    tick();
    EXPECT_EQ(work.pitch, 225.0f);
    EXPECT_EQ(work.counter[2], 1);
    EXPECT_EQ(work.counter[1], 16) << "12 and the back-off's first 4";
    EXPECT_EQ(object.rotation_y, 16.0f);
    EXPECT_EQ(object.rotation_x, 330.0f) << "halfway back to upright";
    EXPECT_EQ(work.speed, 19.0f);
    EXPECT_EQ(animations_started(), (std::vector<std::uint32_t>{0}));
    ticks(13);
    EXPECT_EQ(work.speed, 6.0f);
    ground_first = 20.0f;
    tick();
    EXPECT_EQ(work.counter[2], 2);
    EXPECT_EQ(work.speed, 6.0f) << "down to 5, and the climb's first step in the same frame";
    EXPECT_EQ(object.rotation_x, 0.0f);
    EXPECT_EQ(work.pitch, 270.0f);
    EXPECT_EQ(work.value_float[4], 320.0f);
    EXPECT_EQ(work.counter[1], 44) << "the spin rate stops at 44";
    std::vector<float> speeds;
    for (int frame = 0; frame < 3; ++frame) {
        tick();
        speeds.push_back(work.speed);
    }
    EXPECT_EQ(speeds, (std::vector<float>{7, 8, 9}));
    EXPECT_EQ(work.counter[1], 44);
    EXPECT_EQ(object.state, kDiverDive);
    object.y = 320.5f;
    tick();
    EXPECT_EQ(object.y, 320.0f);
    EXPECT_EQ(work.speed, 0.0f);
    EXPECT_EQ(work.pitch, 0.0f);
    EXPECT_EQ(object.state, kDiverSpiral);
    EXPECT_EQ(work.first_call, 1);
}

TEST_F(DiverTest, ItsDefeatSpinsUpForTwentyFramesThenSquashesItUntilItIsDestroyed) {
    enter(10);
    object.rotation_x = 300.0f;
    object.rotation_y = 0.0f;
    object.scale_x = 1.0f;
    object.scale_y = 1.0f;
    object.scale_z = 1.0f;
    work.velocity_x = 1.0f;
    work.velocity_y = 2.0f;
    work.velocity_z = 3.0f;
    ticks(20);
    EXPECT_EQ(work.counter[0], 40);
    EXPECT_EQ(object.rotation_y, 20.0f) << "0 + 2 + ... + 38, wrapped";
    EXPECT_EQ(object.scale_x, 1.0f);
    EXPECT_EQ(object.rotation_x, 0.0f);
    EXPECT_EQ(work.velocity_x, 0.0f);
    EXPECT_EQ(work.velocity_y, 0.0f);
    EXPECT_EQ(work.velocity_z, 0.0f);
    EXPECT_EQ(calls_to(fn0::velm_object_part_set_anim_paused).size(), 1u);
    struct Frame {
        float width;
        float height;
    };
    for (const Frame f : {Frame{0.75f, 2.0f}, Frame{0.5625f, 2.5f}, Frame{0.421875f, 2.75f}}) {
        tick();
        EXPECT_EQ(object.scale_x, f.width);
        EXPECT_EQ(object.scale_z, f.width);
        EXPECT_EQ(object.scale_y, f.height);
    }
    EXPECT_EQ(object.rotation_y, 140.0f);
    EXPECT_EQ(destroyed(), 0u);
    tick();
    EXPECT_EQ(destroyed(), 1u);
    EXPECT_EQ(object.scale_x, 0.421875f);
}

}  // namespace diver_test
