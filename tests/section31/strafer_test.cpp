// Kind 278, the flying strafer: the line it slides along toward the player's side, the recoil,
// the hover over what lies below, the drift's drawn pitch rate and side, and its defeat.
#include "game/section31/strafer.h"
#include "section31_world.h"

#include <bit>
#include <cstdint>
#include <vector>

namespace strafer_test {

using namespace section31_test;
using namespace game::section31;

constexpr std::uint32_t kBehaviour = 0x8021F444;
// The drift's pitch factor, a double float cannot hold: the rate times it rounds to another float
// in double precision than in single.
constexpr double kPitchFactor = 0.21;

class StraferTest : public Section31World {
protected:
    StraferTest() {
        mem.set_f64(kStraferPitchFactor, kPitchFactor);
        mem.set_f64(kStraferLastScale, 0.25);
        mem.set_f64(kStraferShrinkShare, 0.5);
        answer_float(fn3::velm_object_angle_to_player, player_angle);
        stand_in(fn3::velm_object_pitch_to_player,
                 [](std::uint8_t*, guest_context* c) { guest_set_fpr_s(c, 0, 120.0f); });
        stand_in(fn3::velm_object_probe_next_position, [this](std::uint8_t* r, guest_context* c) {
            const GuestArgs args{r, c};
            mem.set_f32(args.u32(1), 3.0f);
            mem.set_f32(args.u32(2), 55.5f);
            probe_offsets.push_back(args.float_bits(4));
            c->r[2] = below;
        });
        work.hit_points = 2;
    }
    void tick() { Section31World::tick(kBehaviour); }
    // The strafe under way, its line at `line`.
    void strafing(float line) {
        object.state = 2;
        work.first_call = 1;
        work.counter[0] = 0;
        work.counter[1] = 0;
        work.value_float[4] = line;
    }

    float player_angle = 0.0f;
    std::uint32_t below = 0;
    std::vector<float> probe_offsets;
};

TEST_F(StraferTest, ItSlidesTowardThePlayersSideAndHangsStillWhileThePlayerIsToItsSide) {
    struct Case {
        float line;
        float player;
        float speed;
        float heading;
    };
    // d = |line - the angle to the player|.
    const Case cases[] = {
        {100.0f, 15.5f, 5.0f, 100.0f},  // 84.5: ahead
        {100.0f, 15.0f, 0.0f, 7.0f},    // 85: still
        {100.0f, 10.0f, 0.0f, 7.0f},    // 90
        {100.0f, 5.0f, 0.0f, 7.0f},     // 95
        {100.0f, 4.5f, 5.0f, 280.0f},   // 95.5: behind
        {300.0f, 35.5f, 5.0f, 120.0f},  // 264.5: behind
        {300.0f, 35.0f, 0.0f, 7.0f},    // 265
        {300.0f, 25.0f, 0.0f, 7.0f},    // 275
        {300.0f, 24.5f, 5.0f, 300.0f},  // 275.5: ahead
        {10.0f, 100.0f, 0.0f, 7.0f},    // -90: still
        {10.0f, 290.0f, 5.0f, 10.0f},   // -280: ahead
    };
    for (const Case& c : cases) {
        strafing(c.line);
        work.heading = 7.0f;
        work.speed = 2.0f;
        player_angle = c.player;
        tick();
        EXPECT_EQ(work.speed, c.speed) << c.line << " " << c.player;
        EXPECT_EQ(work.heading, c.heading) << c.line << " " << c.player;
        EXPECT_EQ(work.pitch, 60.0f) << "the pitch toward the player, folded";
    }
}

TEST_F(StraferTest, ARecoilSlowsItFromFiveAndEndsOnItsFifthFrame) {
    strafing(100.0f);
    work.speed = 5.0f;
    work.heading = 30.0f;
    work.pitch = 200.0f;
    contact = 1;
    tick();
    contact = 0;
    EXPECT_EQ(work.heading, 210.0f);
    EXPECT_EQ(work.pitch, 20.0f);
    std::vector<float> speeds{work.speed};
    for (int frame = 0; frame < 4; ++frame) {
        tick();
        speeds.push_back(work.speed);
    }
    EXPECT_EQ(speeds, (std::vector<float>{4, 3, 2, 1, 5}));
    EXPECT_EQ(work.counter[1], 0);
    EXPECT_EQ(work.heading, 210.0f) << "no line rule during the recoil";
    EXPECT_EQ(work.pitch, 20.0f);
}

TEST_F(StraferTest, ItKeepsFortyAboveWhatLiesBelowAndItsHeightOverNothing) {
    object.y = 500.0f;
    strafing(100.0f);
    tick();
    EXPECT_EQ(object.y, 500.0f);
    EXPECT_EQ(probe_offsets.back(), -40.0f);
    below = 1;
    tick();
    EXPECT_EQ(object.y, 95.5f);
}

TEST_F(StraferTest, TheDriftDrawsItsPitchRateAndThenItsSide) {
    struct Case {
        std::uint16_t seed;
        float rate;           // r(-180)
        float heading;        // the yaw turned by 90 to the side r(2) gives
        std::uint32_t pitch;  // 50 turned by the rate times 0.21, the product in double precision
    };
    // Worked out step by step: the rate widened, times the double, rounded to float, added to 50
    // in single precision. Single-precision products give 0x41AD3334 and 0x41DA8F5D.
    for (const Case c : {Case{1000, -135.0f, 40.0f, 0x41AD3333}, Case{36, -108.0f, 220.0f, 0x41DA8F5C}}) {
        seed(c.seed);
        object.rotation_y = 130.0f;
        work.pitch = 50.0f;
        enter(1);
        for (int frame = 0; frame < 30; ++frame) {
            tick();
        }
        EXPECT_EQ(work.value_float[4], c.rate) << c.seed;
        EXPECT_EQ(work.heading, c.heading) << c.seed;
        EXPECT_EQ(std::bit_cast<std::uint32_t>(work.pitch.get()), c.pitch) << c.seed;
        EXPECT_EQ(object.rotation_x, 90.0f);
    }
}

TEST_F(StraferTest, NearThePlayerItAttacksAndOnceHurtItPursues) {
    player_angle = 90.0f;
    enter(1);
    tick();
    player_distance = 199.0f;
    tick();
    EXPECT_EQ(object.state, 2);
    tick();
    EXPECT_EQ(work.vertical_speed, 5.0f);
    EXPECT_EQ(work.value_float[4], 90.0f);
    ended = 1;
    tick();
    tick();
    work.hit_points = 1;
    tick();
    EXPECT_EQ(object.state, 3);
    tick();
    EXPECT_EQ(work.speed, 7.0f);
    EXPECT_EQ(work.vertical_speed, 7.0f);
}

TEST_F(StraferTest, ItsDefeatShrinksItAway) {
    object.scale_x = 0.5f;
    enter(10);
    tick();
    EXPECT_EQ(object.scale_x, 0.25f);
    EXPECT_EQ(object.scale_y, 0.25f);
    tick();
    EXPECT_EQ(object.scale_x, 0.125f);
    tick();
    EXPECT_EQ(destroyed(), 1u);
}

}  // namespace strafer_test
