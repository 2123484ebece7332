// Kind 320, the burrower: buried upside down, it rises for fifteen frames righting itself, falls,
// walks at the player with its wobble, stops, sinks and waits again; its death spins it.
#include "game/section30/burrower.h"
#include "game/section30/hook_sites.h"
#include "section30_world.h"

#include <bit>
#include <cstdint>
#include <vector>

namespace burrower_test {

using namespace section30_test;
using namespace game::section30;

class BurrowerTest : public Section30World {
protected:
    BurrowerTest() {
        mem.set_f64(kBurrowerWobbleRadians, 0.017453292519943295);
        player_distance = 100.0f;
    }
    void tick() { Section30World::tick(fn::velm_s30_k320_update); }
    void in_phase(std::int16_t phase) {
        object.state = 2;
        work.first_call = 1;
        work.counter[0] = phase;
    }
};

TEST_F(BurrowerTest, BuriedItWaitsUpsideDownUnderTheGroundUntilThePlayerIsWithinThreeHundred) {
    ground = 40.5f;
    player_distance = 300.0f;
    enter(1);
    tick();
    EXPECT_EQ(object.rotation_z, 180.0f);
    EXPECT_EQ(object.y, -69.5f);
    EXPECT_EQ(object.state, 1);
    player_distance = 299.0f;
    tick();
    EXPECT_EQ(object.state, 2);
    EXPECT_EQ(animations_started(), std::vector<std::uint32_t>{1});
}

TEST_F(BurrowerTest, ItRisesForFifteenFramesAndRightsItselfOnceTheAmplitudeIsTwentyOrLess) {
    object.rotation_z = 180.0f;
    player_distance = 100.0f;
    enter(2);
    std::vector<float> amplitudes;
    std::vector<float> rolls;
    for (int t = 0; t < 15; ++t) {
        tick();
        amplitudes.push_back(work.vertical_speed);
        rolls.push_back(object.rotation_z);
        if (t < 14) {
            ASSERT_EQ(work.counter[0], 0) << t;
        }
    }
    EXPECT_EQ(amplitudes, (std::vector<float>{56, 52, 48, 44, 40, 36, 32, 28, 24, 20, 16, 12, 8, 4, 0}));
    EXPECT_EQ(rolls, (std::vector<float>{180, 180, 180, 180, 180, 180, 180, 180, 180, 165, 150, 135, 120, 105, 90}));
    EXPECT_EQ(work.counter[0], 1);
    EXPECT_EQ(work.pitch, 90.0f);
    const auto sounds = calls_to(fn0::velm_object_play_sound);
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0].args[2], 235u);
}

TEST_F(BurrowerTest, ItFallsUntilTheGroundIsAHundredBelowAndStartsToWalk) {
    object.rotation_z = 30.0f;
    work.vertical_speed = 0.0f;
    in_phase(1);
    tick();
    EXPECT_EQ(object.rotation_z, 15.0f);
    EXPECT_EQ(work.vertical_speed, 4.0f);
    EXPECT_EQ(probe_offsets.front(), -100.0f);
    floor_hit = 1;
    tick();
    EXPECT_EQ(work.counter[0], 2);
    EXPECT_EQ(object.rotation_z, 0.0f);
    EXPECT_EQ(work.vertical_speed, 0.0f);
    EXPECT_EQ(animations_started(), std::vector<std::uint32_t>{2});
    const auto scripts = calls_to(fn0::velm_object_part_start_sprite_anim);
    ASSERT_EQ(scripts.size(), 1u);
    EXPECT_EQ(scripts[0].args[2], kBurrowerWalkScript);
}

TEST_F(BurrowerTest, WalkingItsHeadingTurnsTowardThePlayerAndWobbles) {
    turned = 30.0f;
    sine = 0.5f;
    ground = 2.0f;
    in_phase(2);
    tick();
    ASSERT_EQ(sine_arguments.size(), 1u);
    // 20 degrees in radians, the product in double rounded to float.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(sine_arguments[0]), 0x3EB2B8C2u);
    EXPECT_EQ(work.counter[2], 20);
    EXPECT_EQ(work.heading, 37.5f);
    EXPECT_EQ(object.rotation_y, 37.5f);
    EXPECT_EQ(work.speed, 1.0f);
    EXPECT_EQ(object.y, 102.0f);
    tick();
    EXPECT_EQ(std::bit_cast<std::uint32_t>(sine_arguments[1]), 0x3F32B8C2u);
    EXPECT_EQ(work.counter[2], 40);
}

TEST_F(BurrowerTest, TheWobbleAngleWrapsAndStaysWhole) {
    in_phase(2);
    work.counter[2] = 350;
    tick();
    EXPECT_EQ(work.counter[2], 10);
}

TEST_F(BurrowerTest, ItsWalkTopsOutAtTwentyAndStopsBeyondSevenHundred) {
    in_phase(2);
    work.speed = 19.5f;
    tick();
    EXPECT_EQ(work.speed, 20.5f);
    tick();
    EXPECT_EQ(work.speed, 20.5f);
    player_distance = 700.0f;
    tick();
    EXPECT_EQ(work.counter[0], 3);
    EXPECT_EQ(calls_to(fn0::velm_object_part_start_sprite_anim).back().args[2], kBurrowerWaitScript);
}

TEST_F(BurrowerTest, StoppedItSinksBackAndIsBuriedAgain) {
    in_phase(3);
    work.speed = 3.0f;
    tick();
    EXPECT_EQ(work.speed, 1.0f);
    tick();
    EXPECT_EQ(work.speed, -1.0f);
    EXPECT_EQ(work.counter[0], 4);
    EXPECT_EQ(work.vertical_speed, 5.0f);
    EXPECT_EQ(work.pitch, 90.0f);
    tick();
    EXPECT_EQ(probe_offsets.back(), 110.0f);
    EXPECT_EQ(object.state, 2);
    floor_hit = 1;
    tick();
    EXPECT_EQ(object.state, 1);
    EXPECT_EQ(work.first_call, 0);
    EXPECT_EQ(work.counter[0], 5);
    EXPECT_EQ(work.vertical_speed, 0.0f);
}

TEST_F(BurrowerTest, AContactWhileItRisesSetsItsSpeedToTenAtOnce) {
    object.rotation_y = 15.0f;
    contact = 1;
    reversed = 190.0f;
    enter(2);
    tick();
    EXPECT_EQ(work.speed, 10.0f);
    EXPECT_EQ(work.counter[1], 0);
    EXPECT_EQ(work.heading, 15.0f);
    EXPECT_EQ(object.rotation_y, 15.0f);
}

TEST_F(BurrowerTest, WallsTurnItOnlyWhileItWalksOrStops) {
    struct Case {
        std::int16_t phase;
        std::int16_t bump;
    };
    blocked = 1;
    bounced = 77.0f;
    for (const Case c : {Case{0, 0}, Case{1, 0}, Case{2, 1}, Case{3, 1}, Case{4, 0}}) {
        in_phase(c.phase);
        work.counter[1] = 0;
        work.speed = 15.0f;
        work.vertical_speed = 30.0f;
        tick();
        EXPECT_EQ(work.counter[1], c.bump) << c.phase;
    }
}

TEST_F(BurrowerTest, ItsVerticalSpeedSurvivesTheObstacleTest) {
    in_phase(0);
    work.vertical_speed = 40.0f;
    stand_in(fn3::velm_object_set_vertical_velocity_from_pitch,
             [this](std::uint8_t*, guest_context*) { work.velocity_y = -6.5f; });
    blocked = 1;
    stand_in(fn3::velm_s3_demo_801E7B78, [this](std::uint8_t*, guest_context* c) {
        work.velocity_y = 0.0f;
        c->r[2] = 1;
    });
    tick();
    EXPECT_EQ(work.velocity_y, -6.5f);
}

TEST_F(BurrowerTest, ItsDeathSpinsItForNineteenFrames) {
    object.rotation_z = 350.0f;
    enter(10);
    tick();
    EXPECT_EQ(object.rotation_z, 30.0f);
    EXPECT_EQ(animations_started(), std::vector<std::uint32_t>{2});
    for (int frame = 2; frame <= 18; ++frame) {
        tick();
    }
    EXPECT_EQ(destroyed(), 0u);
    tick();
    EXPECT_EQ(destroyed(), 1u);
}

}  // namespace burrower_test
