// Section 17's patrolling darters, kinds 377 and 378: their spawns, patrols and darts.
#include "game/section17/darters.h"
#include "game/section17/hook_sites.h"
#include "section17_world.h"

#include <cstdint>
#include <vector>

namespace section17_darters_test {

using namespace game::section17;
using namespace section17_world;

class DartersTest : public Section17Test {
protected:
    DartersTest() {
        created = made.address();
        work.home_x = 40;
        work.home_z = 60;
        object.x = 40.0f;
        object.z = 60.0f;
        object.y = 7.5f;
        mem.set_f64(kSteeringFactor, 0.25);
    }
    void tick() { call().call_at(fn::velm_s17_8023F628); }
};

// The sprite parts' scripts follow spawn parameter 1: the one-part darter's part 2, the two-part
// darter's parts 2 and 3 (the third's script 24 bytes on); part 0 plays animation 0.
TEST_F(DartersTest, TheSpawnsChooseTheirSpriteScriptsByParameterOne) {
    struct Case {
        std::uint32_t spawn;
        std::int16_t parameter;
        std::uint32_t list;
        std::vector<std::uint32_t> scripts;
    };
    const Case cases[] = {{fn::velm_s17_8023F004, 0, 0x802406C8, {0x8024066C}},
                          {fn::velm_s17_8023F004, 1, 0x802406C8, {0x80240678}},
                          {fn::velm_s17_8023F0DC, 0, 0x802406E4, {0x80240698, 0x802406B0}},
                          {fn::velm_s17_8023F0DC, -4, 0x802406E4, {0x802406A4, 0x802406BC}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(&c - cases);
        forget_calls();
        spawn_at(-300, 20, 500, 45, 0);
        mem.set_s16(game::section03::kSpawnContext + 0x0A, c.parameter);
        call().call_at(c.spawn);
        EXPECT_EQ(recent_args(fn3::velm_object_create_group, 0), std::vector<std::uint32_t>{c.list});
        EXPECT_EQ(group_headings.back(), bits(45.0f));
        EXPECT_EQ(recent_args(fn0::velm_object_part_start_sprite_anim, 2), c.scripts);
        std::vector<std::uint32_t> slots{2};
        if (c.scripts.size() == 2) {
            slots.push_back(3);
        }
        EXPECT_EQ(recent_args(fn0::velm_object_part_start_sprite_anim, 1), slots);
        EXPECT_EQ(recent_args(fn0::velm_object_part_start_sprite_anim, 0),
                  std::vector<std::uint32_t>(slots.size(), made.address()));
        EXPECT_EQ(animations(), std::vector<std::uint32_t>{0});
    }
}

// Kind 377's cycle of 20 calls: 15 along its heading, then 5 turns of 18 degrees, so four cycles
// close the square at heading 0 again. Any other kind turns 10 degrees a call for 36 calls (a full
// circle back to 0) and then 36 calls the other way. Whatever the spawn's rotation, the patrol
// starts along heading 0 at speed 10, and the record faces the heading.
TEST_F(DartersTest, ThePatrolsTraceASquareOrAFigureEight) {
    struct Case {
        std::int16_t kind;
        std::vector<std::pair<int, float>> headings;  // call, heading after it
    };
    const Case cases[] = {
        {377, {{1, 0.0f}, {15, 0.0f}, {16, 18.0f}, {19, 72.0f}, {20, 90.0f}, {21, 90.0f}, {40, 180.0f}, {80, 0.0f}}},
        {378, {{1, 10.0f}, {35, 350.0f}, {36, 0.0f}, {37, 350.0f}, {71, 10.0f}, {72, 0.0f}, {73, 10.0f}}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        work.kind = c.kind;
        enter(1);
        work.heading = 123.0f;
        object.rotation_y = 45.0f;
        std::size_t next = 0;
        for (int n = 1; n <= 80 && next < c.headings.size(); ++n) {
            tick();
            ASSERT_EQ(bits(object.rotation_y), bits(work.heading)) << n;
            if (c.headings[next].first == n) {
                EXPECT_EQ(bits(work.heading), bits(c.headings[next].second)) << "call " << n;
                ++next;
            }
        }
        EXPECT_EQ(bits(work.speed), bits(10.0f));
        EXPECT_EQ(bits(work.vertical_speed), bits(0.0f));
        EXPECT_EQ(object.state, 1);
    }
    player_distance = 299.0f;
    tick();
    EXPECT_EQ(object.state, 2);
    EXPECT_EQ(work.first_call, 0);
}

// Fleeing, the darter steers toward its random heading by K times the difference brought into
// [-180, 180]; the first call 500 units or more from home ends the flight unsteered.
TEST_F(DartersTest, FleeingItSteersTowardItsRandomHeadingUntil500FromHome) {
    struct Case {
        std::int32_t target;
        float heading;
        float x;
        float after;
        std::int16_t phase;
    };
    // K = 0.25: 90 - 0 = 90 -> 22.5; 350 - 10 = 340 -> -20 -> -5; 10 - 300 = -290 -> 70 -> 17.5.
    const Case cases[] = {{90, 0.0f, 140.0f, 22.5f, 0},
                          {350, 10.0f, 140.0f, 5.0f, 0},
                          {10, 300.0f, 140.0f, 317.5f, 0},
                          {90, 0.0f, 539.75f, 22.5f, 0},
                          {90, 0.0f, 540.0f, 0.0f, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(&c - cases);
        enter(2);
        work.heading = c.heading;
        object.x = c.x;
        randoms = {c.target};
        random_limits.clear();
        tick();
        EXPECT_EQ(random_limits, std::vector<std::int32_t>{360});
        EXPECT_EQ(bits(work.speed), bits(20.0f));
        EXPECT_EQ(bits(work.heading), bits(c.after));
        EXPECT_EQ(bits(object.rotation_y), bits(c.after));
        EXPECT_EQ(work.counter[0], c.phase);
    }
}

// Turning about: the speed falls by 1 a call to 5, the heading turns 10 degrees on calls 10 to 27
// of the phase (180 in all), and call 28 heads for home at speed 10.
TEST_F(DartersTest, ItSlowsTurnsAboutAndHeadsHome) {
    enter(2);
    work.first_call = 1;
    work.counter[0] = 1;
    work.counter[2] = 0;
    work.speed = 20.0f;
    work.heading = 30.0f;
    object.x = 640.0f;
    object.z = 60.0f;
    for (int n = 1; n <= 27; ++n) {
        tick();
        EXPECT_EQ(bits(work.speed), bits(n < 15 ? 20.0f - static_cast<float>(n) : 5.0f)) << n;
        EXPECT_EQ(bits(work.heading), bits(n < 10 ? 30.0f : 30.0f + 10.0f * static_cast<float>(n - 9))) << n;
    }
    tick();
    EXPECT_EQ(bits(work.speed), bits(10.0f));
    EXPECT_EQ(work.counter[0], 2);
    EXPECT_EQ(work.counter[2], 0);
    const float home = call().f12(-600.0f).f14(0.0f).call(velm_atan2_deg360).f0();
    EXPECT_EQ(bits(work.heading), bits(home));
    EXPECT_EQ(bits(object.rotation_y), bits(home));
}

// Returning, the darter is put exactly at home (its height kept) once it is nearer than its speed,
// and patrols again from a fresh start; at exactly its speed away it swims on.
TEST_F(DartersTest, TheReturnEndsExactlyAtHome) {
    struct Case {
        float x;
        bool home;
    };
    const Case cases[] = {{49.75f, true}, {50.0f, false}, {30.25f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        enter(2);
        work.first_call = 1;
        work.counter[0] = 2;
        work.speed = 10.0f;
        work.heading = 270.0f;
        object.rotation_y = 5.0f;
        object.x = c.x;
        object.z = 60.0f;
        forget_calls();
        tick();
        EXPECT_EQ(bits(object.x), bits(c.home ? 40.0f : c.x));
        EXPECT_EQ(bits(object.z), bits(60.0f));
        EXPECT_EQ(bits(object.y), bits(7.5f));
        EXPECT_EQ(object.state, c.home ? 1 : 2);
        EXPECT_EQ(work.first_call, c.home ? 0 : 1);
        EXPECT_EQ(bits(object.rotation_y), bits(c.home ? 5.0f : 270.0f));
        EXPECT_EQ(recent(fn3::velm_object_set_velocity_from_heading).size(), c.home ? 0u : 1u);
    }
}

}  // namespace section17_darters_test
