// What section 17's two segmented swimmers, kinds 300 and 305, do alike: the spawn with its trail
// and seven segments, the trail the segments follow, the defeat of the whole body and its end.
#include "game/section17/body_segments.h"
#include "game/section17/circling_swimmer.h"
#include "game/section17/leaping_swimmer.h"
#include "section17_world.h"

#include <cstdint>
#include <vector>

namespace section17_swimmers_test {

using namespace game::section17;
using namespace section17_world;

struct Swimmer {
    const char* name;
    std::uint32_t spawn;
    std::uint32_t behaviour;
    std::uint32_t contact;
    std::uint32_t list;
    std::uint32_t segment_list;
    std::uint32_t tail_list;
    std::int32_t entries;
    std::int16_t spacing;
    std::int16_t selector;
    bool hidden;
    // The state in which the trail steps without other motion, and the first child the defeat takes.
    std::int32_t trail_state;
    std::uint32_t first_child;
};
const Swimmer kLeaper{"leaping",
                      fn::velm_s17_8023D6D0,
                      fn::velm_s17_8023E220,
                      fn::velm_s17_8023D8C4,
                      0x80240570,
                      0x80240610,
                      0x80240638,
                      40,
                      5,
                      0,
                      true,
                      3,
                      1};
const Swimmer kCircler{"circling",
                       fn::velm_s17_8023E584,
                       fn::velm_s17_8023ECF8,
                       fn::velm_s17_8023E764,
                       0x802405FC,
                       0x80240624,
                       0x8024064C,
                       60,
                       8,
                       1,
                       false,
                       1,
                       0};
const Swimmer kSwimmers[] = {kLeaper, kCircler};

class SwimmersTest : public Section17Test {
protected:
    SwimmersTest() {
        created = head.address();
        head.x = 11.5f;
        head.y = -22.25f;
        head.z = 33.75f;
        head.rotation_y = 44.5f;
        head.rotation_x = 55.25f;
    }
    std::array<std::uint32_t, 5> head_values() const {
        return {bits(head.x), bits(head.y), bits(head.z), bits(head.rotation_y), bits(head.rotation_x)};
    }
    std::array<std::uint32_t, 5> entry(std::uint32_t at, std::int32_t e) const {
        std::array<std::uint32_t, 5> found{};
        for (std::uint32_t f = 0; f < 5; ++f) {
            found[f] = mem.u32(trail_field_of(at, e, f));
        }
        return found;
    }
};

// The head comes from its list at the spawn point; its trail of 40 or 60 entries holds its first
// place everywhere; its segments 1-7 come from the segment list (the seventh from its own) at
// its place, numbered, with their spacing selector. A segment that could not be made is skipped.
TEST_F(SwimmersTest, TheSpawnFillsTheTrailAndMakesTheSevenSegments) {
    for (const Swimmer& s : kSwimmers) {
        SCOPED_TRACE(s.name);
        missing = {};
        missing[4] = true;
        for (std::int32_t i = 1; i <= 7; ++i) {
            segment_work(i).counter[8] = -1;
            segment_work(i).counter[7] = -1;
        }
        head_work.counter[8] = 17;
        call(velm_heap_free, {trail});
        forget_calls();
        spawn_at(-400, 25, 900, 270, 0);
        call().call_at(s.spawn);
        trail = head_work.value[0];
        ASSERT_NE(trail, 0u);
        const auto groups = recent(fn3::velm_object_create_group);
        ASSERT_EQ(groups.size(), 1u);
        EXPECT_EQ(groups[0].args, (std::array<std::uint32_t, 4>{s.list, bits(-400.0f), bits(25.0f), bits(900.0f)}));
        EXPECT_EQ(group_headings.back(), bits(270.0f));
        EXPECT_EQ(head_work.counter[8], 0);
        for (std::int32_t e = 0; e < s.entries; ++e) {
            ASSERT_EQ(entry(trail, e), head_values()) << "entry " << e;
        }
        const auto children = recent(fn3::velm_object_create_child);
        ASSERT_EQ(children.size(), 7u);
        std::vector<std::uint32_t> turned{head.address()};
        std::vector<std::uint32_t> hidden{head.address()};
        for (std::int32_t i = 1; i <= 7; ++i) {
            EXPECT_EQ(children[static_cast<std::size_t>(i - 1)].args,
                      (std::array<std::uint32_t, 4>{head.address(), static_cast<std::uint32_t>(i),
                                                    i == 7 ? s.tail_list : s.segment_list, bits(11.5f)}));
            EXPECT_EQ(segment_work(i).counter[8], i == 4 ? -1 : i);
            EXPECT_EQ(segment_work(i).counter[7], i == 4 ? -1 : s.selector);
            if (i != 4) {
                turned.push_back(segment(i).address());
                hidden.push_back(segment(i).address());
            }
        }
        EXPECT_EQ(recent_args(fn0::velm_object_set_rotation_axis_order, 0), turned);
        for (const auto& order : recent(fn0::velm_object_set_rotation_axis_order)) {
            EXPECT_EQ(order.args, (std::array<std::uint32_t, 4>{order.args[0], 2, 0, 1}));
        }
        const auto hides = recent(fn0::velm_object_part_set_hidden);
        EXPECT_EQ(recent_args(fn0::velm_object_part_set_hidden, 0), s.hidden ? hidden : std::vector<std::uint32_t>{});
        for (const auto& h : hides) {
            EXPECT_EQ(h.args[1], 0u);
            EXPECT_EQ(h.args[2], 1u);
        }
    }
}

// The game writes 40 or 60 entries through the allocation's result unchecked, through guest
// address 0 when the heap has no room; here the head goes at once and no segment is made.
TEST_F(SwimmersTest, WithNoRoomForTheTrailTheHeadGoesAndMakesNoSegment) {
    fill_heap();
    for (const Swimmer& s : kSwimmers) {
        SCOPED_TRACE(s.name);
        forget_calls();
        spawn_at(-400, 25, 900, 270, 0);
        call().call_at(s.spawn);
        EXPECT_EQ(head_work.value[0], 0u);
        EXPECT_EQ(recent_args(fn3::velm_object_destroy_with_drop, 0), std::vector<std::uint32_t>{head.address()});
        EXPECT_TRUE(recent(fn3::velm_object_create_child).empty());
        EXPECT_TRUE(recent(fn0::velm_object_set_rotation_axis_order).empty());
    }
}

// Segment n stands where the head stood 5n (8n) frames before, the head's ring of entries
// wrapping many times over: the head runs first in the object pass, then its segments.
TEST_F(SwimmersTest, SegmentNStandsWhereTheHeadWasItsNumberTimesTheSpacingFramesEarlier) {
    for (const Swimmer& s : kSwimmers) {
        SCOPED_TRACE(s.name);
        make_head_current();
        head.state = s.trail_state;
        head_work.first_call = 1;
        head_work.value[0] = trail;
        head_work.counter[8] = 0;
        for (std::int32_t e = 0; e < s.entries; ++e) {
            for (std::uint32_t f = 0; f < 5; ++f) {
                mem.set_f32(trail_field(e, f), -1.0f);
            }
        }
        for (std::int32_t i = 1; i <= 7; ++i) {
            segment_work(i).parent = kHeadSlot;
            segment_work(i).counter[8] = static_cast<std::int16_t>(i);
            segment_work(i).counter[7] = s.selector;
            segment(i).state = 1;
        }
        std::vector<std::array<std::uint32_t, 5>> history;
        for (int t = 0; t < 200; ++t) {
            head.x = 3.0f * static_cast<float>(t) + 0.5f;
            head.y = -2.0f * static_cast<float>(t) - 0.25f;
            head.z = 100.0f + static_cast<float>(t);
            make_head_current();
            call().call_at(s.behaviour);
            history.push_back(head_values());
            ASSERT_EQ(head_work.counter[8], (t + 1) % s.entries);
            for (std::int32_t i = 1; i <= 7; ++i) {
                make_current(segment(i));
                call().call_at(fn::velm_s17_8023EFB0);
                const int back = t - s.spacing * i;
                if (back >= 0) {
                    const auto& then = history[static_cast<std::size_t>(back)];
                    ASSERT_EQ((std::array<std::uint32_t, 5>{bits(segment(i).x), bits(segment(i).y), bits(segment(i).z),
                                                            bits(segment(i).rotation_y), bits(segment(i).rotation_x)}),
                              then)
                        << "frame " << t << " segment " << i;
                }
            }
        }
    }
}

// Code 1 flashes the head only when the head itself was hit; code 0 puts the head and every
// segment it still has into state 10 with their set-up pending and no flash, and lets each go.
// The circling swimmer's defeat also takes child 0; other codes change nothing.
TEST_F(SwimmersTest, TheDefeatTakesTheHeadAndEverySegmentTogether) {
    const velm_object_record extra{mem, game::section03::object_record_address(70)};
    const velm_object_work extra_work{mem, 0x80522000};
    extra.work = extra_work.address();
    struct Case {
        std::int32_t code;
        std::int32_t part;
        std::int16_t flash;
        bool defeated;
    };
    const Case cases[] = {{1, -1, 30, false}, {1, 2, 7, false}, {0, -1, 0, true}, {0, 4, 0, true}, {3, -1, 7, false}};
    for (const Swimmer& s : kSwimmers) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << s.name << " code " << c.code << " part " << c.part);
            make_head_current();
            head_work.child[0] = 70;
            head_work.child[5] = -1;
            head.state = 2;
            head_work.first_call = 1;
            head_work.hit_flash = 7;
            for (std::int32_t i = 1; i <= 7; ++i) {
                segment(i).state = 1;
                segment_work(i).first_call = 1;
                segment_work(i).hit_flash = 7;
            }
            extra.state = 1;
            forget_calls();
            contact(c.code, c.part);
            call().call_at(s.contact);
            EXPECT_EQ(head.state, c.defeated ? 10 : 2);
            EXPECT_EQ(head_work.first_call, c.defeated ? 0 : 1);
            EXPECT_EQ(head_work.hit_flash, c.flash);
            std::vector<std::uint32_t> let_go;
            if (c.defeated && s.first_child == 0) {
                let_go.push_back(0);
            }
            for (std::int32_t i = 1; i <= 7; ++i) {
                const bool taken = c.defeated && i != 5;
                EXPECT_EQ(segment(i).state, taken ? 10 : 1) << i;
                EXPECT_EQ(segment_work(i).first_call, taken ? 0 : 1) << i;
                EXPECT_EQ(segment_work(i).hit_flash, taken ? 0 : 7) << i;
                if (taken) {
                    let_go.push_back(static_cast<std::uint32_t>(i));
                }
            }
            EXPECT_EQ(extra.state, c.defeated && s.first_child == 0 ? 10 : 1);
            EXPECT_EQ(recent_args(fn3::velm_object_detach_child, 1), let_go);
            for (const auto& d : recent(fn3::velm_object_detach_child)) {
                EXPECT_EQ(d.args[0], head.address());
            }
        }
    }
}

// A defeated head jumps (speed 15 up, gravity 5) and falls without moving its trail on; when the
// fall ends it frees its trail and goes. The circling swimmer's head swims off at speed 30 in a
// random heading as it falls.
TEST_F(SwimmersTest, ADefeatedHeadFallsThenFreesItsTrailAndGoes) {
    for (const Swimmer& s : kSwimmers) {
        SCOPED_TRACE(s.name);
        make_head_current();
        head.state = 10;
        head_work.first_call = 0;
        head_work.value[0] = trail;
        head_work.counter[8] = 12;
        head_work.velocity_y = 4.5f;
        randoms = {200};
        landed = 0;
        forget_calls();
        call().call_at(s.behaviour);
        call().call_at(s.behaviour);
        EXPECT_EQ(head_work.counter[8], 12);
        EXPECT_EQ(bits(head_work.velocity_y), bits(0.0f));
        const auto jumps = recent(fn3::velm_object_set_vertical_motion);
        ASSERT_EQ(jumps.size(), 1u);
        EXPECT_EQ(jumps[0].args[1], bits(15.0f));
        EXPECT_EQ(jumps[0].args[2], bits(5.0f));
        EXPECT_EQ(recent(fn3::velm_object_fall_and_land).size(), 2u);
        EXPECT_EQ(recent(fn3::velm_object_set_velocity_from_heading).size(), s.first_child == 0 ? 2u : 0u);
        if (s.first_child == 0) {
            EXPECT_EQ(bits(head_work.heading), bits(200.0f));
            EXPECT_EQ(bits(head_work.speed), bits(30.0f));
        }
        EXPECT_FALSE(block_free(trail));
        landed = 2;
        call().call_at(s.behaviour);
        EXPECT_TRUE(block_free(trail));
        trail = call(velm_heap_alloc, {kLargestTrail}).v0();
        EXPECT_EQ(recent_args(fn3::velm_object_destroy_with_drop, 0), std::vector<std::uint32_t>{head.address()});
    }
}

// The culler shrinks a far head out and releases it without its state-10 end, which would leak its
// trail on every respawn: the head gives its trail back as the shrink-out starts, writes no more
// entries, and its segments stay where they are.
TEST_F(SwimmersTest, AHeadShrinkingOutForTheCullerFreesItsTrailOnce) {
    for (const Swimmer& s : kSwimmers) {
        SCOPED_TRACE(s.name);
        make_head_current();
        head.state = s.trail_state;
        head_work.first_call = 1;
        head_work.value[0] = trail;
        head_work.counter[8] = 4;
        head_work.grow_mode = game::section03::kShrinkOut;
        mem.set_f32(trail_field(5, 0), -9.0f);
        forget_calls();
        call().call_at(s.behaviour);
        EXPECT_TRUE(block_free(trail));
        const std::uint32_t other = call(velm_heap_alloc, {kLargestTrail}).v0();
        call().call_at(s.behaviour);
        EXPECT_FALSE(block_free(other)) << "freed once only";
        call(velm_heap_free, {other});
        EXPECT_EQ(head_work.value[0], 0u);
        EXPECT_EQ(head_work.counter[8], 4);
        EXPECT_EQ(bits(mem.f32(trail_field(5, 0))), bits(-9.0f));
        make_current(segment(1));
        segment_work(1).parent = kHeadSlot;
        segment_work(1).counter[7] = s.selector;
        segment_work(1).counter[8] = 1;
        segment(1).x = 77.0f;
        call().call_at(fn::velm_s17_8023EFB0);
        EXPECT_EQ(bits(segment(1).x), bits(77.0f));
        head_work.grow_mode = 0;
        trail = call(velm_heap_alloc, {kLargestTrail}).v0();
    }
}

}  // namespace section17_swimmers_test
