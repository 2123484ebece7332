// Kind 282, the jumping glider, through its behaviour and message routines: the look-around and
// walk, the jump attack's rise, glide, dive and drop, the recoil, the knockback and the flight up.
#include "section31_world.h"

#include "game/section03/object_update.h"
#include "game/section31/jumping_glider.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace jumping_glider_test {

using namespace section31_test;
using namespace game::section31;

constexpr std::uint32_t kBehaviour = 0x802236D0;
constexpr std::uint32_t kMessage = 0x80222564;

class GliderTest : public Section31World {
protected:
    GliderTest() {
        stand_in(fn0::velm_random_below,
                 [this](std::uint8_t*, guest_context* c) { c->r[2] = draws[static_cast<std::int32_t>(c->r[4])]; });
        stand_in(fn3::velm_object_probe_collision, [this](std::uint8_t* r, guest_context* c) {
            const GuestArgs args{r, c};
            mem.set_f32(args.u32(1), ground);
            mem.set_f32(args.u32(2), second);
            probe_offsets.push_back(args.float_bits(4));
            c->r[2] = over;
        });
        answer_float(fn3::velm_object_angle_to_player, player_angle);
        mem.set_f32(game::section03::kPlayerCopyX, 1000.0f);
        mem.set_f32(game::section03::kPlayerCopyZ, 1000.0f);
        mem.set_f32(game::section03::kPlayerCopyHeading, 75.0f);
        object.rotation_y = 0.0f;
    }
    void tick() { Section31World::tick(kBehaviour); }
    void ticks(int n) {
        for (int i = 0; i < n; ++i) {
            tick();
        }
    }
    // The jump attack under way at sub-phase `step`.
    void jumping(std::int16_t step) {
        object.state = kGliderJump;
        work.first_call = 1;
        work.counter[0] = 0;
        work.counter[1] = 0;
        work.counter[2] = step;
        work.counter[3] = 0;
    }

    std::map<std::int32_t, std::uint32_t> draws{{2, 1}, {60, 10}, {180, 45}};
    float second = 5000.0f;
    std::uint32_t over = 0;
    float player_angle = 0.0f;
    std::vector<float> probe_offsets;
};

TEST_F(GliderTest, AHitInTheJumpMakesItRecoilElsewherePushesItAndADefeatSaysWhetherToFly) {
    struct Case {
        std::int32_t code;
        std::int32_t state;
        std::int32_t state_after;
        std::int16_t wait;
        std::int16_t latch;
        std::int16_t flash;
    };
    const Case cases[] = {
        {1, 3, 4, -10, 5, 30}, {1, 2, 5, -10, 5, 30}, {1, 5, 5, -10, 5, 30},
        {0, 3, 10, 7, 0, 0},   {0, 1, 10, 7, 1, 0},   {2, 3, 3, 7, 5, 3},
    };
    for (const Case& c : cases) {
        object.state = c.state;
        work.first_call = 1;
        work.counter[5] = 7;
        work.counter[1] = 5;
        work.hit_flash = 3;
        touch(kMessage, c.code);
        EXPECT_EQ(object.state, c.state_after) << c.code << " " << c.state;
        EXPECT_EQ(work.counter[5], c.wait) << c.code << " " << c.state;
        EXPECT_EQ(work.counter[1], c.latch) << c.code << " " << c.state;
        EXPECT_EQ(work.hit_flash, c.flash) << c.code << " " << c.state;
        EXPECT_EQ(work.first_call, c.code == 2 ? 1 : 0) << c.code << " " << c.state;
    }
}

TEST_F(GliderTest, TheFirstLookAroundWaitsFifteenFramesAndTurnsBackByTheDrawnAmountExactly) {
    enter(kGliderLookAround);
    work.heading = 50.0f;
    ticks(14);
    EXPECT_EQ(animations_started(), (std::vector<std::uint32_t>{0}));
    EXPECT_EQ(work.heading, 50.0f);
    tick();
    EXPECT_EQ(animations_started(), (std::vector<std::uint32_t>{0, 1}));
    EXPECT_EQ(work.counter[3], 130) << "120 + the drawn 10";
    EXPECT_EQ(work.counter[4], -20);
    ticks(6);
    EXPECT_EQ(work.heading, 290.0f);
    EXPECT_EQ(object.state, kGliderLookAround);
    tick();
    EXPECT_EQ(work.value_float[4], 230.0f);
    EXPECT_EQ(work.heading, 280.0f) << "50 - 130";
    EXPECT_EQ(object.rotation_y, 280.0f);
    EXPECT_EQ(object.state, kGliderWalk);
    EXPECT_EQ(work.first_call, 0);
}

TEST_F(GliderTest, AFreeLookAroundWithItsWaitDoneTurnsOnItsFirstFrameAndKeepsItsAnimation) {
    enter(kGliderLookAround);
    work.counter[2] = 1;
    work.counter[5] = 15;
    work.heading = 350.0f;
    draws[2] = 0;
    ticks(2);
    EXPECT_EQ(work.heading, 30.0f);
    EXPECT_EQ(object.state, kGliderLookAround);
    tick();
    EXPECT_EQ(work.heading, 35.0f) << "350 + the drawn 45";
    EXPECT_EQ(object.state, kGliderWalk);
    EXPECT_EQ(animations_started(), (std::vector<std::uint32_t>{0}));
}

TEST_F(GliderTest, TheWalkEndsAfter400UnitsAtAFirstObstacleOrNearThePlayer) {
    enter(kGliderWalk);
    work.heading = 40.0f;
    ticks(20);
    EXPECT_EQ(work.counter[0], 400);
    EXPECT_EQ(object.state, kGliderWalk);
    EXPECT_EQ(object.rotation_y, 40.0f);
    tick();
    EXPECT_EQ(object.state, kGliderLookAround);
    EXPECT_EQ(work.counter[2], 1) << "a free turn";
    EXPECT_EQ(work.counter[0], 0);

    enter(kGliderWalk);
    work.counter[1] = 1;
    blocked = 1;
    tick();
    EXPECT_EQ(object.state, kGliderWalk) << "blocked again, with the latch set";
    blocked = 0;
    tick();
    EXPECT_EQ(work.counter[1], 0);
    blocked = 1;
    tick();
    EXPECT_EQ(object.state, kGliderLookAround);
    EXPECT_EQ(work.counter[2], 0) << "a turn back";
    EXPECT_EQ(work.counter[1], 1);

    enter(kGliderWalk);
    blocked = 0;
    player_distance = 599.0f;
    tick();
    EXPECT_EQ(object.state, kGliderJump);
}

TEST_F(GliderTest, TheJumpRisesUntil110AboveTheGroundOrFallsBackUnderALowCeiling) {
    struct Case {
        float ground;
        float second;
        std::int16_t step;
    };
    for (const Case c : {Case{90.0f, 5000.0f, 2}, Case{90.5f, 5000.0f, 1}, Case{150.0f, 300.0f, 3}}) {
        enter(kGliderJump);
        object.y = 200.0f;
        ground = c.ground;
        second = c.second;
        turned = 33.0f;
        tick();
        EXPECT_EQ(work.counter[2], c.step) << c.ground;
        EXPECT_EQ(work.heading, 33.0f) << c.ground;
        EXPECT_EQ(object.rotation_y, 33.0f) << c.ground;
        EXPECT_EQ(work.speed, c.step == 2 ? 16.0f : 0.0f) << c.ground;
    }
    EXPECT_EQ(calls_to(fn0::velm_object_play_sound).size(), 3u);
    jumping(1);
    ground = 0.0f;
    object.y = 0.0f;
    work.counter[3] = 14;
    tick();
    EXPECT_EQ(work.velocity_y, 7.5f) << "the leap on its fifteenth frame";
}

TEST_F(GliderTest, TheGlideReAimsEvery200UnitsDivesAtAFarPlayerAheadAndDropsOntoOneBelow) {
    struct Case {
        std::int16_t distance;
        float player_distance;
        float angle;  // the angle to the player; the model's yaw is 100
        float x;      // the player at x, z 1000
        std::int16_t step;
        std::int16_t distance_after;
    };
    const Case cases[] = {
        {0, 5000.0f, 150.0f, 0.0f, 2, 16},     {0, 5000.0f, 102.5f, 0.0f, 5, 16},
        {0, 719.0f, 100.0f, 0.0f, 2, 16},      {0, 5000.0f, 150.0f, 1000.0f, 7, 16},
        {201, 5000.0f, 100.0f, 1000.0f, 2, 0}, {201, 5000.0f, 116.0f, 1000.0f, 2, 201},
    };
    for (const Case& c : cases) {
        jumping(2);
        work.counter[0] = c.distance;
        work.speed = 16.0f;
        object.rotation_y = 100.0f;
        turned = 100.0f;
        object.x = c.x;
        object.z = 951.0f;  // 49 from the player along z
        player_distance = c.player_distance;
        player_angle = c.angle;
        ground = 20.0f;
        tick();
        EXPECT_EQ(object.y, 130.0f);
        EXPECT_EQ(work.counter[2], c.step) << c.distance << " " << c.angle << " " << c.x;
        EXPECT_EQ(work.counter[0], c.distance_after) << c.distance << " " << c.angle << " " << c.x;
    }
}

TEST_F(GliderTest, TheDiveLaunchesForSixFramesAndLandsWithALongerWaitAfter) {
    jumping(5);
    work.speed = 64.0f;
    ticks(5);
    EXPECT_EQ(work.counter[2], 5);
    tick();
    EXPECT_EQ(work.counter[2], 6);
    EXPECT_EQ(work.velocity_y, -17.0f);
    over = 1;
    second = 12.5f;
    tick();
    EXPECT_EQ(object.y, 12.5f);
    EXPECT_EQ(probe_offsets.back(), -17.0f);
    EXPECT_EQ(work.counter[2], 4);
    EXPECT_EQ(work.speed, 0.0f);
    EXPECT_EQ(work.counter[5], -15);
    EXPECT_EQ(animations_started().back(), 4u);
    tick();
    EXPECT_EQ(object.state, kGliderJump) << "until the landing animation ends";
    ended = 1;
    tick();
    EXPECT_EQ(object.state, kGliderLookAround);
    EXPECT_EQ(work.counter[2], 0);
    EXPECT_EQ(work.first_call, 0);
    EXPECT_EQ(mouths(), (std::vector<std::uint32_t>{0}));
}

TEST_F(GliderTest, TheDropFallsFromItsThirdFrameAndTheFallAtOnce) {
    jumping(7);
    work.velocity_y = 0.0f;
    ticks(2);
    EXPECT_EQ(work.velocity_y, 0.0f);
    tick();
    EXPECT_EQ(work.velocity_y, -17.0f);
    jumping(3);
    tick();
    EXPECT_EQ(work.velocity_y, -7.5f);
    EXPECT_EQ(probe_offsets.back(), -7.5f);
    over = 1;
    tick();
    EXPECT_EQ(work.counter[2], 4);
    EXPECT_EQ(work.counter[5], 0);
}

TEST_F(GliderTest, AContactInTheDiveRecoilsItAndInTheGlideTurnsItAway) {
    struct Case {
        std::int16_t step;
        std::int32_t state;
        float heading;
    };
    for (const Case c : {Case{5, 4, 9.0f}, Case{6, 4, 9.0f}, Case{7, 4, 9.0f}, Case{2, 3, 200.0f}}) {
        jumping(c.step);
        work.counter[0] = 300;
        work.heading = 9.0f;
        turned = 9.0f;
        player_angle = 0.0f;
        object.rotation_y = 9.0f;
        contact = 1;
        reversed = 200.0f;
        tick();
        EXPECT_EQ(object.state, c.state) << c.step;
        EXPECT_EQ(work.heading, c.heading) << c.step;
    }
}

TEST_F(GliderTest, AFirstObstacleInTheAirEndsTheGlideInAFall) {
    jumping(2);
    work.speed = 16.0f;
    player_angle = 150.0f;
    object.rotation_y = 100.0f;
    blocked = 1;
    tick();
    EXPECT_EQ(work.counter[2], 3);
    EXPECT_EQ(work.speed, 0.0f);
    EXPECT_EQ(work.counter[1], 1);
    work.counter[2] = 2;
    tick();
    EXPECT_EQ(work.counter[2], 2) << "the latch holds";
}

TEST_F(GliderTest, TheRecoilHopsSeventyAlongThePlayersYawAndLandsToLookAround) {
    enter(kGliderRecoil);
    object.y = 100.0f;
    object.rotation_y = 12.0f;
    tick();
    EXPECT_EQ(work.heading, 75.0f);
    EXPECT_EQ(work.speed, 40.0f);
    EXPECT_EQ(work.velocity_y, 25.0f);
    object.y = 169.5f;
    tick();
    EXPECT_EQ(work.counter[2], 1);
    object.y = 170.0f;
    tick();
    EXPECT_EQ(work.counter[2], 2);
    EXPECT_EQ(work.velocity_y, -30.0f);
    over = 1;
    second = 4.0f;
    tick();
    EXPECT_EQ(object.y, 4.0f);
    EXPECT_EQ(object.state, kGliderLookAround);
    EXPECT_EQ(work.heading, 12.0f);
    EXPECT_EQ(work.velocity_y, 0.0f);
}

TEST_F(GliderTest, TheKnockbackPushesOneFrameUnlessItIsBlockedWithTheLatchSet) {
    struct Case {
        std::uint32_t blocked;
        std::int16_t latch;
        std::int32_t state;
        std::int16_t mode;
        std::int16_t latch_after;
    };
    for (const Case c : {Case{0, 1, 1, 1, 0}, Case{1, 0, 1, 0, 1}, Case{1, 1, 5, 7, 1}}) {
        enter(kGliderKnockback);
        object.rotation_y = 12.0f;
        work.counter[1] = c.latch;
        work.counter[2] = 7;
        blocked = c.blocked;
        tick();
        EXPECT_EQ(work.speed, 120.0f);
        EXPECT_EQ(object.state, c.state) << c.blocked << " " << c.latch;
        EXPECT_EQ(work.counter[2], c.mode) << c.blocked << " " << c.latch;
        EXPECT_EQ(work.counter[1], c.latch_after) << c.blocked << " " << c.latch;
        EXPECT_EQ(work.first_call, 0);
        EXPECT_EQ(work.heading, 12.0f);
    }
}

TEST_F(GliderTest, DefeatedInTheJumpItFliesUpThirteenFramesAndElsewhereGoesAtOnce) {
    enter(10);
    object.y = 0.0f;
    object.rotation_y = 0.0f;
    ticks(12);
    EXPECT_EQ(destroyed(), 0u);
    EXPECT_EQ(object.y, 192.0f);
    EXPECT_EQ(object.rotation_y, 240.0f) << "12 x 80, wrapped";
    EXPECT_EQ(work.heading, 75.0f);
    tick();
    EXPECT_EQ(destroyed(), 1u);
    enter(10);
    work.counter[1] = 1;
    object.y = 0.0f;
    tick();
    EXPECT_EQ(destroyed(), 2u);
    EXPECT_EQ(object.y, 0.0f);
}

TEST_F(GliderTest, StatesWithoutARoutineDoNothing) {
    for (const std::int32_t state : {0, 6, 7, 8, 9, 11, -1}) {
        object.state = state;
        work.first_call = 0;
        tick();
        EXPECT_EQ(work.first_call, 0) << state;
    }
    EXPECT_TRUE(calls.calls().empty());
}

}  // namespace jumping_glider_test
