// Section 34's companions on their attack run: the drop off and glide, companion 0's closing orbit
// with its volleys, companion 1's outer orbit that stops in its windows and its charge across the
// arena and back, on the object library stood in (twin_world.h); their return under the creature
// and the solo role of the one that outlives the other. Expected floats come from
// twin_expected_values.py.
#include "game/section34/companions.h"
#include "game/section34/pending.h"
#include "game/section_definitions.h"
#include "twin_world.h"

#include <array>
#include <bit>
#include <cstdint>
#include <vector>

namespace companion_run_test {

using namespace twin_test;
namespace site34 = game::section34::site;

constexpr std::uint32_t kFirstSnapUpper = 0x80229358;
constexpr std::uint32_t kFirstSnapLower = 0x80229360;
constexpr std::uint32_t kOrbitFactor = 0x80229350;

class CompanionRunTest : public TwinWorld {
protected:
    CompanionRunTest() : TwinWorld(velm_section34_definition(), kSection34Tables) { object.state = 2; }
    void run0() { call().call(velm_s34_k411_sortie); }
    void run1() { call().call(velm_s34_remaining_8021EB1C); }
    std::int16_t sub_state() const { return work.counter[0]; }
};

TEST_F(CompanionRunTest, ItDropsOffGlidesAndTakesItsOrbitWhereItStands) {
    work.first_call = 0;
    object.rotation_y = 340.0f;
    run0();
    EXPECT_EQ(sub_state(), 0);  // animation 14 still playing
    ended = 1;
    run0();
    EXPECT_EQ(sub_state(), 1);
    EXPECT_EQ(work.speed, 25.0f);
    EXPECT_EQ(work.heading, 30.0f);
    EXPECT_EQ(work.vertical_speed, 15.0f);
    EXPECT_EQ(work.pitch, 90.0f);
    object.x = -300.0f;
    object.z = 400.0f;
    corner_angle = 323.0f;
    for (int i = 0; i < 9; ++i) {
        run0();
    }
    EXPECT_EQ(work.speed, 25.0f);
    run0();
    EXPECT_EQ(work.speed, 0.0f);  // from the tenth glide frame on
    for (int i = 0; i < 9; ++i) {
        run0();
    }
    EXPECT_EQ(sub_state(), 1);
    run0();
    EXPECT_EQ(sub_state(), 2);
    EXPECT_EQ(work.heading, 340.0f);
    EXPECT_EQ(work.value_float[4], 500.0f);
    EXPECT_EQ(work.value_float[5], 323.0f);
    EXPECT_EQ(work.counter[1], 30);
}

TEST_F(CompanionRunTest, CompanionZeroClosesTo600AndFiresAPairEverySixtyFrames) {
    work.counter[0] = 2;
    work.counter[1] = 30;
    work.value_float[4] = 603.0f;
    work.value_float[5] = 1.0f;
    turned = 12.0f;
    for (int i = 0; i < 29; ++i) {
        run0();
    }
    EXPECT_TRUE(groups.empty());
    run0();  // the thirtieth orbit frame
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].list, 0x80229094u);
    EXPECT_EQ(groups[0].yaw, 12.0f);
    EXPECT_EQ((velm_object_work{mem, kGroupWork}.speed), 20.0f);  // the second of the pair
    EXPECT_EQ(work.value_float[4], 599.0f);  // 601 is still above 600; 599 is the first that is not
    EXPECT_EQ(values_at(site34::kCompanion0OrbitRadiusSite).size(), 2u);
    EXPECT_EQ(work.value_float[5], 316.0f);  // 1.0 less 1.5 a frame, 30 frames
    EXPECT_EQ(object.rotation_y, 12.0f);
    for (int i = 0; i < 60; ++i) {
        run0();
    }
    EXPECT_EQ(groups.size(), 4u);
}

TEST_F(CompanionRunTest, CompanionOneOrbitsOutTo800AndStopsInItsWindow) {
    set_double(kFirstSnapUpper, 92.0);
    set_double(kFirstSnapLower, 88.0);
    set_double(kOrbitFactor, 0.0174533);
    work.counter[0] = 2;
    work.value_float[4] = 797.0f;
    work.value_float[5] = 86.5f;
    run1();
    EXPECT_EQ(work.value_float[4], 802.0f);
    EXPECT_EQ(work.value_float[5], 88.0f);  // on the bound: not inside
    EXPECT_EQ(sub_state(), 2);
    const float x = object.x;
    run1();
    EXPECT_EQ(work.value_float[4], 802.0f);
    EXPECT_EQ(work.value_float[5], 90.0f);
    EXPECT_EQ(sub_state(), 3);
    EXPECT_NE(object.x, x);  // placed by the angle before the snap
    run1();
    EXPECT_EQ(sub_state(), 3);  // waits for the creature's command
}

TEST_F(CompanionRunTest, CompanionOneChargesWeavingBouncesBrakesBackAndStopsOnItsTarget) {
    const float wobble_sine = 0.4f;
    stand_in(fn0::velm_sinf, [&](std::uint8_t*, guest_context* c) { guest_set_fpr_s(c, 0, wobble_sine); });
    work.counter[0] = 4;
    object.x = 300.0f;
    object.z = 0.0f;
    work.value_float[5] = 90.0f;
    player_angle = 250.0f;
    run1();
    EXPECT_EQ(work.counter[2], 1);
    EXPECT_EQ(work.value_float[6], -300.0f);
    EXPECT_EQ(work.value_float[5], 270.0f);
    EXPECT_EQ(animations_started(), (std::vector<std::uint32_t>{19}));
    EXPECT_EQ(work.speed, 30.0f);
    EXPECT_EQ(work.counter[3], 30);
    EXPECT_EQ(work.heading, 260.0f);  // 25 times the sine of the wobble about the player's 250
    EXPECT_EQ(object.rotation_y, 260.0f);

    blocked = 1;
    bounced = 70.0f;
    run1();
    EXPECT_EQ(work.counter[2], 2);
    EXPECT_EQ(work.heading, 70.0f);
    blocked = 0;
    // Braking: the target lies at 270 from here; from yaw 260 the turn is +5 a frame.
    corner_angle = 270.0f;
    object.rotation_y = 260.0f;
    run1();
    EXPECT_EQ(object.rotation_y, 265.0f);
    EXPECT_EQ(work.speed, 29.0f);
    run1();
    run1();
    EXPECT_EQ(object.rotation_y, 270.0f);  // within 5: the direction itself
    for (int i = 0; i < 27; ++i) {
        run1();
    }
    EXPECT_EQ(work.counter[2], 3);
    EXPECT_EQ(work.speed, 30.0f);
    EXPECT_EQ(work.heading, 270.0f);
    object.x = -280.0f;
    object.z = 10.0f;
    run1();
    EXPECT_EQ(object.x, -300.0f);
    EXPECT_EQ(object.z, 0.0f);
    EXPECT_EQ(work.speed, 0.0f);
    EXPECT_EQ(work.counter[2], 0);
    EXPECT_EQ(sub_state(), 3);
}

class CompanionReturnTest : public TwinWorld {
protected:
    CompanionReturnTest() : TwinWorld(velm_section34_definition(), kSection34Tables) {
        parent.work = 0x80520000;
        parent.y = 500.0f;
        for (std::uint32_t i = 0; i < 15; ++i) {
            work_of(parent).child[i] = -1;
        }
        work_of(parent).counter[8] = -1;
        work.parent = 30;
        work.first_call = 0;
    }
    const velm_object_record parent{mem, game::section03::object_record_address(30)};
};

TEST_F(CompanionReturnTest, EachCompanionClimbsAwayIsPutAboveTheArenaComesDownAndHangsOnAgain) {
    struct Case {
        guest_func routine;
        int pause_frames;
        float reentry_y;
        std::uint32_t descent_factor;
        std::uint32_t climb_site;
        std::uint32_t descent_site;
        std::vector<std::uint32_t> descent;
        float arrival_y;
        float depth;
    };
    const Case cases[] = {
        {velm_s34_remaining_8021DDC8,
         5,
         2357.0f,
         game::section34::kCompanion0DescentFactor,
         site34::kCompanion0ClimbSite,
         site34::kCompanion0DescentSite,
         {0x44D9C000, 0x44A3F000, 0x447C899A, 0x4447CD1F, 0x4422E2C9, 0x44090B8D, 0x43EDE9C5, 0x43D496D7, 0x43C2DCCA,
          0x43B67427},
         357.0f,
         73.0f},
        {velm_s34_k412_return,
         0,
         2172.0f,
         game::section34::kCompanion1DescentFactor,
         site34::kCompanion1ClimbSite,
         site34::kCompanion1DescentSite,
         {0x44C2A000, 0x448CD000, 0x444E499A, 0x44198D1F, 0x43E94592, 0x43B59719, 0x439169C5, 0x43702DAD, 0x434CB993,
          0x4333E84D},
         172.0f,
         158.0f},
    };
    for (const Case& c : cases) {
        set_double(c.descent_factor, 0.3);
        object.state = 3;
        work.first_call = 0;
        object.x = 40.0f;
        object.rotation_y = 80.0f;
        ended = 0;
        animation_time = 0.0f;
        for (int i = 0; i < c.pause_frames; ++i) {
            call().call(c.routine);
            EXPECT_TRUE(values_at(c.climb_site).empty()) << "the pause";
        }
        if (c.pause_frames > 0) {
            EXPECT_EQ(work.vertical_speed, 10.0f);
            EXPECT_EQ(work.pitch, 270.0f);
        }
        for (int i = 0; i < 30; ++i) {
            call().call(c.routine);
        }
        // From 10 by 10 to 100, and no further.
        const std::vector<std::uint32_t> climbs = values_at(c.climb_site);
        ASSERT_EQ(climbs.size(), 9u);
        EXPECT_EQ(climbs.front(), std::bit_cast<std::uint32_t>(20.0f));
        EXPECT_EQ(climbs.back(), std::bit_cast<std::uint32_t>(100.0f));
        EXPECT_EQ(object.x, 0.0f);
        EXPECT_EQ(object.y, c.reentry_y);
        EXPECT_EQ(object.z, -750.0f);
        EXPECT_EQ(object.rotation_y, 0.0f);
        EXPECT_EQ(work.vertical_speed, 0.0f);
        for (std::size_t i = 0; i < c.descent.size(); ++i) {
            call().call(c.routine);
        }
        EXPECT_EQ(values_at(c.descent_site), c.descent);
        EXPECT_EQ(object.y, c.arrival_y);
        // It waits for the creature's request 13, seen in the one frame it is there.
        const std::size_t animations_before = animations_started().size();
        work_of(parent).counter[8] = 12;
        call().call(c.routine);
        work_of(parent).counter[8] = -1;
        call().call(c.routine);
        EXPECT_EQ(animations_started().size(), animations_before);
        work_of(parent).counter[8] = 13;
        call().call(c.routine);
        EXPECT_EQ(animations_started().back(), 13u);
        work_of(parent).counter[8] = -1;
        ended = 1;
        call().call(c.routine);
        EXPECT_EQ(object.state, 1);
        EXPECT_EQ(work.first_call, 1) << "the attached state's set-up does not run again";
        EXPECT_EQ(object.y, 500.0f - c.depth);
        g_twin_site_values.clear();
    }
}

TEST_F(CompanionReturnTest, CompanionOneLiftsOnFrame42OfItsReattachAndStopsWhenItEnds) {
    object.state = 3;
    work.counter[0] = 3;  // re-attaching
    work.first_call = 1;
    animation_time = 42.0f;
    call().call(velm_s34_k412_return);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(work.vertical_speed.get()), 0x4164CCCDu);
    EXPECT_EQ(work.pitch, 270.0f);
    ended = 1;
    animation_time = 50.0f;
    call().call(velm_s34_k412_return);
    EXPECT_EQ(work.vertical_speed, 0.0f);
    EXPECT_EQ(object.state, 1);
}

TEST_F(CompanionReturnTest, WithoutAParentTheReturnWaitsForEverAndKeepsItsHeight) {
    object.state = 3;
    work.counter[0] = 3;  // companion 0 waiting
    work.first_call = 1;
    work.parent = -1;
    object.y = 357.0f;
    for (int i = 0; i < 5; ++i) {
        call().call(velm_s34_remaining_8021DDC8);
    }
    EXPECT_EQ(work.counter[0], 3);
    EXPECT_TRUE(animations_started().empty());
}

TEST_F(CompanionReturnTest, TheSoloBurstsOnceAfterAnimation14AndCompanionOneAlternatesItsSwings) {
    struct Case {
        guest_func routine;
        std::int16_t burst_animation;
        float speed;
    };
    const Case cases[] = {{velm_s34_k411_solo, 2, 0.0f}, {velm_s34_k412_solo, 1, 15.0f}};
    work_of(parent).heading = 33.0f;
    for (const Case& c : cases) {
        const std::size_t groups_before = groups.size();
        object.state = 4;
        work.first_call = 0;
        work.speed = 0.0f;
        work.heading = 0.0f;
        ended = 0;
        call().call(c.routine);
        EXPECT_EQ(animations_started().back(), 14u);
        EXPECT_EQ(work.speed, c.speed);
        ended = 1;
        call().call(c.routine);
        EXPECT_EQ(animations_started().back(), 15u);
        EXPECT_EQ(work.speed, 0.0f);
        call().call(c.routine);
        EXPECT_EQ(groups.size(), groups_before + 1) << "only when animation 14 ends";
        EXPECT_EQ(groups.back().list, 0x80228F14u);
        EXPECT_EQ(work_at(stage_overlay_test::child_pool::kGroupRecord).counter[8], c.burst_animation);
        parent.x = 9.0f;
        call().call(c.routine);
        EXPECT_EQ(object.x, 9.0f);
        EXPECT_EQ(object.y, 500.0f) << "no hang depth";
    }
    EXPECT_EQ(work.heading, 33.0f) << "companion 1 takes the creature's heading";
    // Companion 1 answers the creature's sub-states 7 and 8 in turn, once each.
    const std::size_t before = animations_started().size();
    for (const std::int16_t parent_step : {7, 7, 8, 8, 7}) {
        work_of(parent).counter[0] = parent_step;
        call().call(velm_s34_k412_solo);
    }
    const auto animations = animations_started();
    EXPECT_EQ(std::vector<std::uint32_t>(animations.begin() + static_cast<std::ptrdiff_t>(before), animations.end()),
              (std::vector<std::uint32_t>{17, 18, 17}));
}

}  // namespace companion_run_test
