// Kind 319, the circling and diving flier: a dive of 37 ticks along the sine of its dive angle,
// and the circle's turn away from a contact, which reads the shared +0x5C as the contact left it
// on the first tick and as the height correction left it afterwards.
#include "game/section11/diving_flier.h"
#include "section11_fixture.h"

#include <cstdint>
#include <vector>

namespace section11_diving_flier_test {

using namespace game::section11;

constexpr std::uint32_t kFlier = 0x8022EA84;

class DivingFlierTest : public section11_test::Section11Test {
protected:
    void tick() { call().call_at(kFlier); }
};

TEST_F(DivingFlierTest, ADiveSpans37TicksAlongTheSineOfItsAngle) {
    mem.set_f64(kDiveRadians, 1.0);
    enter(kFlierDive);
    turned = 45.0f;
    toward_player = 45.0f;
    player_distance = 100.0f;
    sine = 0.5f;
    for (int t = 1; t <= 37; ++t) {
        tick();
        ASSERT_EQ(work.counter[0], t < 37 ? 1 : 2) << "tick " << t;
        EXPECT_EQ(work.speed, 30.0f);
    }
    std::vector<float> angles;
    for (int a = 0; a <= 360; a += 10) {
        angles.push_back(static_cast<float>(a));
    }
    EXPECT_EQ(sine_arguments, angles);
    EXPECT_EQ(work.pitch, 20.0f);
    EXPECT_EQ(work.first_call, 0) << "a new aim on the next tick";
    EXPECT_EQ(object.state, kFlierDive);
    EXPECT_EQ(calls_to(game::section00::fn::velm_object_play_sound).size(), 1u);
}

TEST_F(DivingFlierTest, AfterADiveWithThePlayerGoneItCirclesOnFromItsHeading) {
    object.state = kFlierDive;
    work.first_call = 1;
    work.counter[0] = 2;
    work.heading = 77.0f;
    tick();
    EXPECT_EQ(object.state, kFlierCircle);
    EXPECT_EQ(work.first_call, 1);
    tick();
    EXPECT_EQ(work.heading, 82.0f);
    EXPECT_EQ(work.speed, 20.0f);
}

TEST_F(DivingFlierTest, TheTurnAwayReadsTheContactAngleOnceThenTheHeightCorrection) {
    mem.set_f64(kCircleTurnDamping, 0.5);
    mem.set_f64(kCorrectionDamping, 0.25);
    work.first_call = 0;
    contact = 1;
    reversed = 90.0f;
    tick();
    EXPECT_EQ(work.heading, 0.0f);
    EXPECT_EQ(work.counter[2], 1);
    EXPECT_EQ(work.value_float[5], 90.0f);
    contact = 0;
    // By hand: the height correction is 250 each tick, damped to 62.5, so from the second tick on
    // the turn goes half the way to 62.5.
    const float headings[] = {45.0f, 53.75f, 58.125f, 58.125f, 63.125f};
    for (const float heading : headings) {
        tick();
        EXPECT_EQ(work.heading, heading);
    }
    EXPECT_EQ(work.counter[2], 0);
    EXPECT_EQ(work.vertical_speed, 62.5f);
}

}  // namespace section11_diving_flier_test
