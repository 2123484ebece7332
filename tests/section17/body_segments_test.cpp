// Section 17's body segments, kinds 301, 302, 306 and 307, through their behaviour routine.
#include "game/section17/body_segments.h"
#include "game/section17/hook_sites.h"
#include "section17_world.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace section17_body_segments_test {

using namespace game::section17;
using namespace section17_world;

// The equation sites met, with the trail entry the hook was handed in a0.
std::vector<std::pair<std::uint32_t, std::uint32_t>> g_sites_with_entry;

class BodySegmentsTest : public Section17Test {
protected:
    BodySegmentsTest() {
        // Entry e, field f holds 1000 f + e + 0.5: every entry and field tells itself apart.
        for (std::int32_t e = 0; e < 60; ++e) {
            for (std::uint32_t f = 0; f < 5; ++f) {
                mem.set_f32(trail_field(e, f), static_cast<float>(1000 * f + static_cast<std::uint32_t>(e)) + 0.5f);
            }
        }
        head_work.value[0] = trail;
        make_current(segment(3));
        segment_work(3).parent = kHeadSlot;
        g_sites_with_entry.clear();
        velm_native_enemy_equation_hook.install([](std::uint8_t*, guest_context* c, std::uint32_t site) {
            g_sites_with_entry.emplace_back(site, static_cast<std::uint32_t>(c->r[4]));
        });
        place(-7.25f);
    }
    void place(float v) const {
        segment(3).x = v;
        segment(3).y = v;
        segment(3).z = v;
        segment(3).rotation_y = v;
        segment(3).rotation_x = v;
    }
    std::array<std::uint32_t, 5> shown() const {
        return {bits(segment(3).x), bits(segment(3).y), bits(segment(3).z), bits(segment(3).rotation_y),
                bits(segment(3).rotation_x)};
    }
    std::array<std::uint32_t, 5> entry(std::int32_t e) const {
        std::array<std::uint32_t, 5> found{};
        for (std::uint32_t f = 0; f < 5; ++f) {
            found[f] = mem.u32(trail_field(e, f));
        }
        return found;
    }
};

// Segment n reads the entry 5n (leaping swimmer) or 8n (circling swimmer) behind the head's
// newest, wrapping through the ring of 40 or 60; the hook sees the entry it reads in a0.
TEST_F(BodySegmentsTest, ASegmentShowsTheEntryItsNumberTimesTheSpacingBehindTheNewest) {
    struct Case {
        std::int16_t selector;
        std::int16_t newest;
        std::int16_t number;
        std::int32_t read;
    };
    const Case cases[] = {{0, 3, 7, 8}, {0, 39, 1, 34}, {0, 2, 1, 37}, {0, 35, 7, 0},
                          {1, 0, 7, 4}, {1, 59, 1, 51}, {1, 5, 1, 57}, {2, 16, 2, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "selector " << c.selector << " newest " << c.newest << " n " << c.number);
        segment_work(3).counter[7] = c.selector;
        segment_work(3).counter[8] = c.number;
        head_work.counter[8] = c.newest;
        g_sites_with_entry.clear();
        call().call_at(fn::velm_s17_8023EFB0);
        EXPECT_EQ(shown(), entry(c.read));
        const std::uint32_t at = trail_field(c.read, 0);
        EXPECT_EQ(g_sites_with_entry,
                  (std::vector<std::pair<std::uint32_t, std::uint32_t>>{{site::kSegmentXSite, at},
                                                                        {site::kSegmentYSite, at},
                                                                        {site::kSegmentZSite, at},
                                                                        {site::kSegmentYawSite, at},
                                                                        {site::kSegmentPitchSite, at}}));
    }
}

// Without a head, with a head that has no trail (its allocation failed) or with a number that
// reaches past the ring, the segment stays where it is and reads nothing (guest address 0 is no
// guest RAM at all).
TEST_F(BodySegmentsTest, ASegmentWithoutAHeadOrATrailStaysWhereItIs) {
    struct Case {
        const char* what;
        std::int16_t parent;
        std::uint32_t head_block;
        std::uint32_t trail;
        std::int16_t number;
    };
    const Case cases[] = {{"no parent", -1, kHeadWork, trail, 1},
                          {"a parent past the pool", 600, kHeadWork, trail, 1},
                          {"a parent without its work block", kHeadSlot, 0, trail, 1},
                          {"a trail that was never allocated", kHeadSlot, kHeadWork, 0, 1},
                          {"a number past the ring", kHeadSlot, kHeadWork, trail, 40}};
    head_work.counter[8] = 3;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        segment_work(3).parent = c.parent;
        segment_work(3).counter[8] = c.number;
        segment_work(3).counter[7] = 0;
        head.work = c.head_block;
        head_work.value[0] = c.trail;
        place(-7.25f);
        call().call_at(fn::velm_s17_8023EFB0);
        EXPECT_EQ(shown(),
                  (std::array<std::uint32_t, 5>{bits(-7.25f), bits(-7.25f), bits(-7.25f), bits(-7.25f), bits(-7.25f)}));
    }
}

// Defeated, a leaping swimmer's segment waits twice its number of calls and jumps on the next; a
// circling swimmer's jumps at once in a random heading at speed 30 and keeps moving along it (only
// with the selector exactly 1). Once jumped it falls, and goes when the fall ends.
TEST_F(BodySegmentsTest, ADefeatedSegmentWaitsItsTurnJumpsFallsAndGoes) {
    struct Case {
        std::int16_t selector;
        std::int16_t number;
        int jump_call;
        bool steered;
    };
    const Case cases[] = {{0, 7, 15, false}, {0, 1, 3, false}, {1, 5, 1, true}, {2, 3, 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "selector " << c.selector << " n " << c.number);
        segment_work(3).counter[7] = c.selector;
        segment_work(3).counter[8] = c.number;
        segment_work(3).velocity_x = 3.5f;
        segment_work(3).speed = 2.0f;
        segment(3).state = 10;
        segment_work(3).first_call = 0;
        randoms = {123};
        random_limits.clear();
        landed = 0;
        forget_calls();
        for (int n = 1; n <= 20; ++n) {
            call().call_at(fn::velm_s17_8023EFB0);
            const auto jumps = recent(fn3::velm_object_set_vertical_motion);
            ASSERT_EQ(jumps.size(), n >= c.jump_call ? 1u : 0u) << "call " << n;
            EXPECT_EQ(recent(fn3::velm_object_fall_and_land).size(),
                      n >= c.jump_call ? static_cast<std::size_t>(n - c.jump_call + 1) : 0u);
            EXPECT_EQ(recent(fn3::velm_object_set_velocity_from_heading).size(), c.steered ? std::size_t(n) : 0u);
        }
        const auto jump = recent(fn3::velm_object_set_vertical_motion)[0];
        EXPECT_EQ(jump.args,
                  (std::array<std::uint32_t, 4>{segment(3).address(), bits(15.0f), bits(5.0f), jump.args[3]}));
        EXPECT_EQ(recent(fn3::velm_object_fall_and_land)[0].args[3], bits(-100.0f));
        EXPECT_EQ(bits(segment_work(3).velocity_x), bits(0.0f));
        if (c.selector != 0) {
            EXPECT_EQ(random_limits, std::vector<std::int32_t>{360});
            EXPECT_EQ(bits(segment_work(3).heading), bits(123.0f));
            EXPECT_EQ(bits(segment_work(3).speed), bits(30.0f));
        } else {
            EXPECT_TRUE(random_limits.empty());
        }
        EXPECT_TRUE(recent(fn3::velm_object_destroy_with_drop).empty());
        landed = 1;
        call().call_at(fn::velm_s17_8023EFB0);
        EXPECT_EQ(recent_args(fn3::velm_object_destroy_with_drop, 0), std::vector<std::uint32_t>{segment(3).address()});
    }
}

}  // namespace section17_body_segments_test
