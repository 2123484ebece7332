// Section 17's circling swimmer, kind 305: its loop of straight runs and turns, its wiggle and its
// rocking pitch.
#include "game/section17/circling_swimmer.h"
#include "game/section17/hook_sites.h"
#include "section17_world.h"

#include <cstdint>
#include <vector>

namespace section17_circling_swimmer_test {

using namespace game::section17;
using namespace section17_world;

class CirclingSwimmerTest : public Section17Test {
protected:
    CirclingSwimmerTest() {
        make_head_current();
        head_work.value[0] = trail;
        head.state = 1;
        head_work.first_call = 0;
        head.x = 1000.0f;
        mem.set_f64(kWiggleAngleFactor, 0.25);
        mem.set_f64(kRockAngleFactor, 0.125);
    }
    void tick() { call().call_at(fn::velm_s17_8023ECF8); }
};

// Without a wiggle: 250 along -x at the start, 16 calls along heading 0, a turn of 7 a call that
// ends at the first heading within [165, 270] (168, after 24 calls), 32 calls along 180, a turn
// that ends at the first heading of 345 or more (348, 24 calls), and 32 calls along 0 again.
TEST_F(CirclingSwimmerTest, ItSwimsStraightRunsJoinedByTurnsOfSevenDegrees) {
    std::vector<float> headings;
    for (int n = 0; n < 16 + 24 + 32 + 24 + 33; ++n) {
        tick();
        headings.push_back(head_work.heading);
        ASSERT_EQ(bits(head.rotation_y), bits(head_work.heading)) << n;
    }
    EXPECT_EQ(bits(head.x), bits(750.0f));
    EXPECT_EQ(bits(head_work.speed), bits(30.0f));
    std::vector<float> expected;
    for (int n = 0; n < 16; ++n) {
        expected.push_back(0.0f);
    }
    for (int n = 1; n <= 24; ++n) {
        expected.push_back(7.0f * static_cast<float>(n));
    }
    for (int n = 0; n < 32; ++n) {
        expected.push_back(180.0f);
    }
    for (int n = 1; n <= 24; ++n) {
        expected.push_back(180.0f + 7.0f * static_cast<float>(n));
    }
    for (int n = 0; n < 32; ++n) {
        expected.push_back(0.0f);
    }
    expected.push_back(7.0f);
    ASSERT_EQ(headings.size(), expected.size());
    for (std::size_t n = 0; n < expected.size(); ++n) {
        EXPECT_EQ(bits(headings[n]), bits(expected[n])) << "call " << n + 1;
    }
    EXPECT_EQ(recent(fn3::velm_object_set_velocity_from_heading_pitch).size(), expected.size());
}

// On a straight run the heading is its base plus 25 sin of the wiggle phase, which steps 15
// degrees a call (the sine's argument 15 K, 30 K, ...); the pitch is 20 sin of its own phase (10
// degrees a call), a negative one wrapped to [340, 360); either one that the wrap rounds to 360 is
// stored as 0.
TEST_F(CirclingSwimmerTest, TheWiggleAndTheRockingPitchFollowTheirSines) {
    struct Case {
        float sine;
        std::int16_t base;
        float heading;
        float pitch;
    };
    // 25 x 0.5 = 12.5; 20 x 0.5 = 10; 20 x -0.5 = -10 -> 350; 20 x -1e-8 -> 360 - 2e-7, rounded to
    // 360.0f and stored as 0; base 0 with 25 x -1e-8 likewise.
    const Case cases[] = {{0.5f, 0, 12.5f, 10.0f},
                          {0.5f, 180, 192.5f, 10.0f},
                          {-0.5f, 0, 347.5f, 350.0f},
                          {-1e-8f, 180, 180.0f, 0.0f},
                          {-1e-8f, 0, 0.0f, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sine);
        sine = c.sine;
        head_work.first_call = 1;
        head_work.counter[0] = 3;
        head_work.counter[1] = 30;
        head_work.counter[2] = c.base;
        head_work.counter[3] = 40;
        head_work.counter[4] = 32;
        sine_arguments.clear();
        stage_overlay_test::g_world_equation_sites.clear();
        tick();
        EXPECT_EQ(head_work.counter[1], 45);
        EXPECT_EQ(head_work.counter[3], 50);
        EXPECT_EQ(sine_arguments, (std::vector<float>{45.0f * 0.25f, 50.0f * 0.125f}));
        EXPECT_EQ(bits(head_work.value_float[4]), bits(25.0f * c.sine));
        EXPECT_EQ(bits(head_work.heading), bits(c.heading));
        EXPECT_EQ(bits(head_work.pitch), bits(c.pitch));
        EXPECT_EQ(bits(head.rotation_x), bits(c.pitch));
        EXPECT_EQ(stage_overlay_test::g_world_equation_sites,
                  (std::vector<std::uint32_t>{
                      site::kWiggleSite, site::kWiggleHeadingSite, site::kRockSite, site::kRockWrapSite,
                      site::kCirclerHeadingSite, site::kCirclerPitchSite, site::kCirclerYawSite,
                      site::kCirclerRecordPitchSite, site::kCirclerTrailXSite, site::kCirclerTrailYSite,
                      site::kCirclerTrailZSite, site::kCirclerTrailYawSite, site::kCirclerTrailPitchSite}));
    }
}

}  // namespace section17_circling_swimmer_test
