// Section 18's walkers: the walk to the end of the line through home, which arrives when no more
// than one step is left; the pause that turns about in 36 frames of 5 degrees through its two
// equation sites; kind 41's pause by animation; and the speed the behaviour leaves.
#include "section18_world.h"

#include "game/section00/math.h"

#include <cstdint>
#include <vector>

namespace section18_walkers_test {

using namespace section18_world;

constexpr double kDegreesToRadians = 0.017453292519943295;

class WalkersTest : public Section18Test {
protected:
    WalkersTest() {
        mem.set_f64(0x80233B88, kDegreesToRadians);
        mem.set_f64(0x802347C0, kDegreesToRadians);
        work.home_x = 0;
        work.home_z = 0;
        work.value_float[12] = 100.0f;
        work.heading = 90.0f;
        work.speed = 5.0f;
        object.state = 1;
        work.first_call = 1;
        sine = 1.0f;
        answer_float(fn0::velm_cosf, cosine);
    }

    float cosine = 0.0f;
};

// Heading 90, radius 100: the end of the line is (100, 0) with the sine and cosine stood in at 1
// and 0; 6 units short it walks on, 5 short it arrives there.
TEST_F(WalkersTest, AWalkerArrivesWhenOneStepIsLeft) {
    for (const float x : {94.0f, 95.0f}) {
        SCOPED_TRACE(x);
        object.x = x;
        object.z = 0.0f;
        object.state = 1;
        call().call_at(fn::velm_s18_8022E7B4);
        EXPECT_EQ(bits(sine_arguments.back()), bits(static_cast<float>(90.0 * kDegreesToRadians)));
        if (x == 94.0f) {
            EXPECT_EQ(object.state, 1);
            EXPECT_EQ(bits(work.speed), bits(5.0f));
            continue;
        }
        EXPECT_EQ(object.state, 2);
        EXPECT_EQ(bits(object.x), bits(100.0f));
        EXPECT_EQ(bits(object.z), bits(0.0f));
        EXPECT_EQ(bits(work.speed), bits(0.0f)) << "it stops on the frame it arrives";
        EXPECT_EQ(bits(work.heading), bits(90.0f)) << "kinds 31 and 32 turn in their pause";
    }
}

// Kind 41 turns its heading about on arrival and keeps its yaw until its pause's animation ends.
TEST_F(WalkersTest, Kind41TurnsItsHeadingOnArrivalAndItsYawAfterThePause) {
    object.x = 97.0f;
    object.rotation_y = 90.0f;
    mem.set_f64(0x802347C0, kDegreesToRadians);
    call().call_at(fn::velm_s18_80230B48);
    EXPECT_EQ(object.state, 2);
    EXPECT_EQ(bits(work.heading), bits(270.0f));
    EXPECT_EQ(bits(object.rotation_y), bits(90.0f));
    ended = 1;
    forget_calls();
    for (int t = 1; t <= 40; ++t) {
        call().call_at(fn::velm_s18_80230B48);
    }
    EXPECT_EQ(animations(), (std::vector<std::uint32_t>{0, 1}));
    EXPECT_EQ(object.state, 2);
    call().call_at(fn::velm_s18_80230B48);
    EXPECT_EQ(object.state, 1);
    EXPECT_EQ(bits(object.rotation_y), bits(270.0f));
}

// Kinds 31 and 32 stand 40 frames, then turn 5 degrees on each of frames 41 to 76, the heading and
// then the yaw through their equation sites, and walk on about-turned; a talk begun in the pause
// returns to the heading after the turn.
TEST_F(WalkersTest, ThePauseTurnsAboutInThirtySixFramesOfFive) {
    object.state = 2;
    work.first_call = 0;
    work.heading = 30.0f;
    forget_calls();
    g_world_equation_sites.clear();
    for (int t = 1; t <= 75; ++t) {
        call().call_at(fn::velm_s18_8022E7B4);
        ASSERT_EQ(object.state, 2) << t;
    }
    EXPECT_EQ(bits(work.value_float[4]), bits(210.0f));
    EXPECT_EQ(animations(), (std::vector<std::uint32_t>{0, 4}));
    call().call_at(fn::velm_s18_8022E7B4);
    EXPECT_EQ(object.state, 1);
    EXPECT_EQ(bits(work.heading), bits(210.0f));
    EXPECT_EQ(bits(object.rotation_y), bits(210.0f));
    ASSERT_EQ(g_world_equation_sites.size(), 72u);
    for (std::size_t n = 0; n < g_world_equation_sites.size(); n += 2) {
        ASSERT_EQ(g_world_equation_sites[n], 0x8022E430u);
        ASSERT_EQ(g_world_equation_sites[n + 1], 0x8022E434u);
    }
    EXPECT_EQ(bits(work.speed), bits(5.0f)) << "it walks from the frame the pause ends";
}

}  // namespace section18_walkers_test
