// Section 34's creature in its later states: the weaving run (its weave, its stops, the run to the
// middle and the spin bouts), the track pursuit (its drop, shake and landing, the
// walk to the track, the track itself and the pairs it sends out), and the final cycle (the climb
// to 400, the tail of eight segments and the five released objects at the middle, the dive that
// never goes below 80 and brakes at a wall, the shed tail, the 72 frames of swaying with their
// pairs, and the restart).
#include "game/section03/object_motion.h"
#include "game/section34/creature.h"
#include "game/section34/hook_sites.h"
#include "game/section_definitions.h"
#include "twin_world.h"

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace later_states_test {

using namespace twin_test;
namespace site34 = game::section34::site;

constexpr std::uint32_t bits(float f) { return std::bit_cast<std::uint32_t>(f); }

class FinalCycleTest : public TwinWorld {
protected:
    FinalCycleTest() : TwinWorld(velm_section34_definition(), kSection34Tables) {
        stand_ins(
            {fn0::velm_object_set_rotation_axis_order, fn0::velm_atan2_deg_reverse, fn3::velm_object_work_set_byte_df});
        answer(fn0::velm_object_part_sprite_anim_ended, sprite_ended);
        // The way ahead is blocked for the first `blocked_probes` probes.
        stand_in(fn3::velm_s3_demo_801E7B78, [this](std::uint8_t*, guest_context* c) {
            c->r[2] = blocked_probes > 0 ? 1 : 0;
            if (blocked_probes > 0 && blocked_probes < kAlwaysBlocked) {
                --blocked_probes;
            }
        });
        object.state = 9;
        work.first_call = 0;
    }
    void frame() { call().call(velm_s34_remaining_802270A4); }
    std::int16_t step() const { return work.counter[0]; }
    std::vector<std::uint32_t> probe_distances() const {
        std::vector<std::uint32_t> found;
        for (const auto& c : calls_to(fn3::velm_s3_demo_801E7B78)) {
            found.push_back(c.args[2]);
        }
        return found;
    }

    static constexpr int kAlwaysBlocked = 1000;
    std::uint32_t sprite_ended = 0;
    int blocked_probes = 0;
};

TEST_F(FinalCycleTest, ItClimbsToExactly400AndGrowsItsMissingSegmentsAndFiveObjectsAtTheMiddle) {
    set_double(game::section34::kFinalClimbBrake, 0.3);
    work.hit_flash = 0;
    frame();
    EXPECT_EQ(work.hit_flash, 1);
    EXPECT_EQ(step(), 0) << "it waits for its animation";
    ended = 1;
    frame();
    EXPECT_EQ(step(), 1);
    EXPECT_EQ(work.vertical_speed, 20.0f);
    EXPECT_EQ(work.pitch, 270.0f);
    object.y = 250.0f;
    frame();
    EXPECT_EQ(work.vertical_speed, 20.0f) << "no brake below 300";
    object.y = 350.0f;
    frame();
    EXPECT_EQ(values_at(site34::kFinalClimbSite), (std::vector<std::uint32_t>{0x419D999A}));  // 19.7 as a single
    object.y = 403.0f;
    corner_angle = 222.0f;
    frame();
    EXPECT_EQ(object.y, 400.0f);
    EXPECT_EQ(work.vertical_speed, 0.0f);
    EXPECT_EQ(work.heading, 222.0f);
    EXPECT_EQ(step(), 2);

    // Far from the middle it only flies there; within 30 it stops on it.
    object.x = 40.0f;
    object.z = 0.0f;
    frame();
    EXPECT_EQ(work.speed, 30.0f);
    EXPECT_EQ(step(), 2);
    const std::uint32_t kept = make_child(object, 3);
    object.x = 20.0f;
    object.z = -20.0f;
    object.rotation_y = 75.0f;
    frame();
    EXPECT_EQ(object.x, 0.0f);
    EXPECT_EQ(object.z, 0.0f);
    EXPECT_EQ(work.speed, 0.0f);
    EXPECT_EQ(work.heading, 75.0f);
    std::vector<std::uint32_t> slots;
    for (const Created& c : created) {
        slots.push_back(c.index);
        EXPECT_EQ(c.list, game::section34::kCreatureList);
    }
    EXPECT_EQ(slots, (std::vector<std::uint32_t>{0, 1, 2, 4, 5, 6, 7}));
    for (const std::uint32_t slot : {0u, 1u, 2u, 4u, 5u, 6u, 7u}) {
        EXPECT_EQ(child(slot).state, 100);
        EXPECT_EQ(work_of(child(slot)).counter[7], static_cast<std::int16_t>(slot));
    }
    EXPECT_EQ((velm_object_record{mem, kept}.state), 1) << "a taken slot is left alone";
    ASSERT_EQ(groups.size(), 5u);
    for (const Created& g : groups) {
        EXPECT_EQ(g.list, game::section34::kDebrisList);
        EXPECT_LE(std::abs(g.x), 30.0f);
    }
    const std::int16_t released = velm_object_work{mem, kGroupWork}.counter[7];
    EXPECT_TRUE(released >= 30 && released <= 49) << released;
    EXPECT_EQ(sounds(), (std::vector<std::uint32_t>{242}));
    EXPECT_EQ(step(), 3);
}

TEST_F(FinalCycleTest, ItDivesOnlyOnceItsSpriteHasEndedAndFacingThePlayer) {
    work.first_call = 1;
    work.counter[0] = 3;
    turned = 100.0f;
    player_angle = 105.0f;
    object.rotation_x = 70.0f;
    frame();
    EXPECT_EQ(step(), 3) << "facing, but the sprite still plays";
    EXPECT_EQ(values_at(site34::kFinalTiltSite), (std::vector<std::uint32_t>{bits(85.0f)}));
    sprite_ended = 1;
    frame();
    EXPECT_EQ(step(), 4);
    EXPECT_EQ(work.speed, 2.0f);
    EXPECT_EQ(work.heading, 105.0f);
    EXPECT_EQ(work.value_float[4], 285.0f);
    EXPECT_EQ(sounds(), (std::vector<std::uint32_t>{253}));
    // The probe already runs in the frame that starts the dive.
    EXPECT_EQ(probe_distances(), (std::vector<std::uint32_t>{bits(8.0f)}));
}

TEST_F(FinalCycleTest, TheDiveNeverGoesBelow80AndBrakesBy1AtAWallUntilTheWayIsFree) {
    set_double(game::section34::kFinalDiveHeight, 0.5);
    set_double(game::section34::kFinalDiveSpeed, 1.25);
    work.first_call = 1;
    work.counter[0] = 4;
    work.speed = 24.0f;
    object.y = 100.0f;
    frame();
    EXPECT_EQ(object.y, 80.0f);
    EXPECT_EQ(work.speed, 30.0f);
    struct Case {
        float speed;
        int blocked;
        float after;
        std::vector<std::uint32_t> probes;
    };
    const Case cases[] = {
        {25.0f, 3, 22.0f, {bits(100.0f), bits(96.0f), bits(92.0f), bits(88.0f)}},
        {22.0f, 2, 0.0f, {bits(88.0f), bits(84.0f), bits(0.0f)}},  // 21, then 20 is 0
    };
    for (const Case& c : cases) {
        const std::size_t before = probe_distances().size();
        work.counter[1] = 1;  // stopped by a wall already: the speed changes only at the wall
        work.speed = c.speed;
        blocked_probes = c.blocked;
        frame();
        EXPECT_EQ(work.speed, c.after) << c.speed;
        const std::vector<std::uint32_t> probes = probe_distances();
        EXPECT_EQ(std::vector<std::uint32_t>(probes.begin() + static_cast<std::ptrdiff_t>(before), probes.end()),
                  c.probes);
    }
    frame();
    EXPECT_EQ(step(), 5) << "stopped at 0, it spins back";
}

// The wall the dive meets may stay reported at speed 0 (an object that keeps blocking the way):
// the braking then ends at 0 instead of probing for ever.
TEST_F(FinalCycleTest, AWallThatStaysBlockedStopsTheDiveAtSpeedZero) {
    work.first_call = 1;
    work.counter[0] = 4;
    work.counter[1] = 1;
    work.speed = 23.0f;
    object.y = 80.0f;
    blocked_probes = kAlwaysBlocked;
    frame();
    EXPECT_EQ(work.speed, 0.0f);
    EXPECT_EQ(probe_distances(), (std::vector<std::uint32_t>{bits(92.0f), bits(88.0f), bits(84.0f), bits(0.0f)}));
}

TEST_F(FinalCycleTest, ItShedsItsTailSwaysSeventyTwoFramesDroppingPairsAndStartsOver) {
    for (std::uint32_t slot = 0; slot < 8; ++slot) {
        make_child(object, slot);
    }
    work.first_call = 1;
    work.counter[0] = 6;
    work.counter[1] = 0;
    for (int frame_number = 1; frame_number <= 10; ++frame_number) {
        EXPECT_TRUE(calls_to(fn3::velm_object_detach_child).empty()) << frame_number;
        frame();
    }
    std::vector<std::uint32_t> detached;
    for (const auto& c : calls_to(fn3::velm_object_detach_child)) {
        detached.push_back(c.args[1]);
    }
    EXPECT_EQ(detached, (std::vector<std::uint32_t>{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(step(), 7);
    work.value_float[4] = 90.0f;
    int frames = 0;
    while (work.first_call == 1 && frames < 100) {
        frame();
        ++frames;
    }
    EXPECT_EQ(frames, 72);
    EXPECT_EQ(values_at(site34::kFinalSwayYawSite).size(), 72u);
    std::size_t pairs = 0;
    for (const Created& g : groups) {
        pairs += g.list == game::section34::kFinalPairList ? 1 : 0;
    }
    EXPECT_EQ(pairs, 36u) << "a pair every fourth frame";
    // The next frame sets the cycle up again and waits for the animation.
    work.hit_flash = 7;
    work.counter[0] = 7;
    frame();
    EXPECT_EQ(step(), 0);
    EXPECT_EQ(work.hit_flash, 7);
    EXPECT_EQ(calls_to(fn3::velm_object_work_set_byte_df).size(), 1u);
}

class PursuitTest : public TwinWorld {
protected:
    PursuitTest() : TwinWorld(velm_section34_definition(), kSection34Tables) {
        stand_ins({fn0::velm_object_set_rotation_axis_order, fn3::velm_object_work_set_byte_df});
        stand_in(fn3::velm_object_probe_next_position,
                 [this](std::uint8_t*, guest_context* c) { c->r[2] = on_ground; });
        object.state = 7;
        work.first_call = 1;
    }
    void frame() { call().call(velm_s34_remaining_802257E0); }
    std::uint32_t on_ground = 0;
};

TEST_F(PursuitTest, TheTrackHoldsTheCreatureOnZMinus850AndItsSlantedEnds) {
    struct Case {
        float x;
        float held_x;
        float z;
    };
    const Case cases[] = {{0.0f, 0.0f, -850.0f},      {500.0f, 500.0f, -850.0f}, {-500.0f, -500.0f, -850.0f},
                          {600.0f, 600.0f, -750.0f},  {800.0f, 700.0f, -650.0f}, {-650.0f, -650.0f, -700.0f},
                          {-900.0f, -700.0f, -650.0f}};
    work.counter[0] = 7;
    player_angle = 77.0f;
    for (const Case& c : cases) {
        object.x = c.x;
        object.z = 123.0f;
        work.counter[1] = 1;
        frame();
        EXPECT_EQ(object.x, c.held_x) << c.x;
        EXPECT_EQ(object.z, c.z) << c.x;
        EXPECT_EQ(work.speed, 20.0f);
        EXPECT_EQ(work.heading, 77.0f) << "toward the player, whatever the track";
    }
}

TEST_F(PursuitTest, APairComesOutAtTimer50AndIsReleasedFrom150UntilOneReportsItsEnd) {
    work.counter[0] = 7;
    work.counter[1] = 0;
    for (int t = 1; t <= 50; ++t) {
        frame();
    }
    ASSERT_EQ(created.size(), 2u);
    EXPECT_EQ(created[0].index, 10u);
    EXPECT_EQ(created[1].index, 11u);
    EXPECT_EQ(created[0].list, game::section34::kPursuitPairList);
    EXPECT_EQ(created[0].y, 0.0f);
    EXPECT_EQ(work_of(child(10)).counter[7], 1);
    EXPECT_EQ(work_of(child(11)).counter[7], -1);
    EXPECT_EQ(work_of(child(10)).counter[8], 0);
    const velm_object_record first{mem, game::section03::object_record_address(work.child[10])};
    const velm_object_record second{mem, game::section03::object_record_address(work.child[11])};
    for (int t = 51; t < 150; ++t) {
        frame();
    }
    EXPECT_EQ(first.state, 1) << "held until 150";
    frame();
    EXPECT_EQ(first.state, 2);
    EXPECT_EQ(second.state, 2);
    EXPECT_EQ(work_of(first).first_call, 0);
    second.state = 10;
    frame();
    std::vector<std::uint32_t> detached;
    for (const auto& c : calls_to(fn3::velm_object_detach_child)) {
        detached.push_back(c.args[1]);
    }
    EXPECT_EQ(detached, (std::vector<std::uint32_t>{11}));
    EXPECT_EQ(work.counter[1], 0) << "the cycle restarts";
    for (int t = 1; t <= 50; ++t) {
        frame();
    }
    EXPECT_EQ(created.size(), 4u) << "the next pair 50 frames later, into the slots as they are";
}

TEST_F(PursuitTest, ItLetsCompanionOneGoDropsShakesAndLandsAt80WithTwoSatellites) {
    const auto [c0, c1] = give_companions(5, 0);
    work.first_call = 0;
    ended = 1;
    frame();
    EXPECT_EQ((velm_object_record{mem, c1}.state), 10);
    EXPECT_EQ(work.counter[0], 0) << "the first frame's request keeps the drop back";
    EXPECT_EQ(work.counter[8], 0);
    work.counter[8] = -1;  // as the frame leaves it
    object.rotation_y = 30.0f;
    frame();
    EXPECT_EQ(work.counter[0], 1);
    EXPECT_EQ(work.counter[8], 14);
    EXPECT_EQ(work.speed, 24.0f);
    EXPECT_EQ(work.heading, 30.0f);
    EXPECT_EQ((velm_object_record{mem, c0}.state), 4) << "companion 0 takes its solo role";
    frame();
    EXPECT_EQ(work.counter[8], 17);
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(created[0].index, 5u);
    EXPECT_EQ(created[0].x, 0.0f) << "at the world's origin";
    velm_object_record{mem, c0}.y = 345.0f;
    animation_time = 33.0f;
    frame();
    EXPECT_EQ(object.y, 345.0f) << "at companion 0's height";
    EXPECT_EQ(work.heading, 210.0f);
    EXPECT_EQ(work.counter[0], 3);
    // The shake: base + 9, base - 8, ... base - 0.
    for (int t = 9; t >= 0; --t) {
        frame();
        const float expected = (t & 1) != 0 ? 345.0f + static_cast<float>(t) : 345.0f - static_cast<float>(t);
        EXPECT_EQ(object.y, expected) << t;
    }
    EXPECT_EQ(work.counter[0], 4);
    EXPECT_EQ(work.vertical_speed, 10.0f);
    frame();
    EXPECT_EQ(work.counter[0], 4) << "still falling";
    on_ground = 1;
    frame();
    EXPECT_EQ(object.y, 80.0f);
    EXPECT_EQ(work.counter[0], 5);
    EXPECT_EQ(calls_to(fn3::velm_object_work_set_byte_df).size(), 2u);
    ASSERT_EQ(created.size(), 3u);
    EXPECT_EQ(created[1].index, 8u);
    EXPECT_EQ(created[2].index, 9u);
    EXPECT_EQ(created[1].list, game::section34::kPursuitSatelliteList);
    EXPECT_EQ(work_of(child(8)).counter[8], 2);
    EXPECT_EQ(work_of(child(9)).counter[8], 3);
    // The new satellites have not run their first frame: the creature waits for them.
    frame();
    EXPECT_EQ(work.counter[0], 5);
    for (const std::uint32_t slot : {8u, 9u}) {
        child(slot).state = 5;
        work_of(child(slot)).first_call = 1;
    }
    frame();
    EXPECT_EQ(work.counter[0], 6);
    EXPECT_EQ(work.speed, 20.0f);
}

class WeaveTest : public TwinWorld {
protected:
    WeaveTest() : TwinWorld(velm_section34_definition(), kSection34Tables) {
        stand_ins({fn3::velm_object_work_set_byte_df});
        answer(fn3::velm_s3_demo_801E7B78, blocked);
        answer_float(fn3::velm_object_bounce_heading, bounced);
        object.state = 8;
        work.first_call = 1;
    }
    void frame() { call().call(velm_s34_remaining_80226254); }
    float game_sin(float a) { return call().f12(a).call_at(fn0::velm_sinf).f0(); }
    float game_wrap(float a, float b) { return call().f12(a).f14(b).call_at(fn0::velm_angle_add_wrap360).f0(); }
};

TEST_F(WeaveTest, TheWeaveStepsItsPhaseBy30AndSwings25AboutItsBaseHeading) {
    constexpr double kFactor = 0.017453292519943295;
    set_double(game::section34::kWeaveFactor, kFactor);
    work.counter[0] = 5;
    work.value_float[5] = 100.0f;
    work.speed = 33.0f;
    std::vector<std::int16_t> phases;
    for (int frame_number = 1; frame_number <= 13; ++frame_number) {
        frame();
        const std::int16_t phase = work.counter[1];
        phases.push_back(phase);
        const float swing = 25.0f * game_sin(static_cast<float>(static_cast<double>(phase) * kFactor));
        EXPECT_EQ(work.heading, game_wrap(100.0f, swing)) << phase;
        EXPECT_EQ(object.rotation_y, work.heading.get());
    }
    EXPECT_EQ(phases, (std::vector<std::int16_t>{30, 60, 90, 120, 150, 180, 210, 240, 270, 300, 330, 0, 30}));
    EXPECT_EQ(work.speed, 35.0f) << "it speeds up by 1 to 35";
}

TEST_F(WeaveTest, AfterFourStopsItRunsToTheMiddleAndSpinsFiveBoutsSendingOutPairs) {
    set_double(game::section34::kSpinDecay, 0.5);
    set_double(game::section34::kSpinApproach, 0.5);
    work.counter[0] = 5;
    bounced = 200.0f;
    object.x = 300.0f;
    object.z = 0.0f;
    for (int stop = 1; stop <= 4; ++stop) {
        blocked = 1;
        frame();
        blocked = 0;
        EXPECT_EQ(work.counter[2], 1) << "a wall";
        EXPECT_EQ(work.speed, 15.0f);
        EXPECT_EQ(work.value_float[5], 200.0f);
        int frames = 0;
        while (work.counter[2] == 1 && frames < 40) {
            frame();
            ++frames;
        }
        EXPECT_EQ(frames, 15) << "slowed by 1 a frame from 15";
    }
    EXPECT_EQ(work.counter[0], 6);
    EXPECT_EQ(work.speed, 25.0f);
    object.x = 10.0f;
    object.z = -10.0f;
    frame();
    EXPECT_EQ(object.x, 0.0f);
    ASSERT_EQ(created.size(), 2u);
    EXPECT_EQ(created[0].index, 12u);
    EXPECT_EQ(created[1].index, 13u);
    EXPECT_EQ(created[0].list, game::section34::kMiddleList);
    EXPECT_EQ(work_of(child(12)).counter[7], 1);
    EXPECT_EQ(work_of(child(13)).counter[7], -1);
    EXPECT_EQ(work.counter[0], 7);

    std::vector<float> rates_at_bout_end;
    std::vector<std::int16_t> lengths;
    for (int frame_number = 0; frame_number < 1000 && work.counter[0] == 7; ++frame_number) {
        frame();
        const std::int16_t t = work.counter[1];
        if (t == 10) {
            lengths.push_back(work.counter[3]);
        }
        if (t > 10 && t >= work.counter[3] && work.child[10] >= 0) {
            rates_at_bout_end.push_back(work.value_float[6]);
            child(10).state = 10;
        }
    }
    EXPECT_EQ(work.counter[0], 8);
    ASSERT_EQ(lengths.size(), 5u);
    for (const std::int16_t length : lengths) {
        EXPECT_TRUE(length >= 30 && length <= 99) << length;
    }
    ASSERT_GE(rates_at_bout_end.size(), 5u);
    // Odd bouts approach +15, even ones -15.
    EXPECT_GT(rates_at_bout_end[0], 0.0f);
    EXPECT_LT(rates_at_bout_end[1], 0.0f);
    EXPECT_GT(rates_at_bout_end[2], 0.0f);
    EXPECT_EQ(created.size(), 12u) << "a pair each bout";
    std::vector<std::uint32_t> detached;
    for (const auto& c : calls_to(fn3::velm_object_detach_child)) {
        detached.push_back(c.args[1]);
    }
    EXPECT_EQ(std::vector<std::uint32_t>(detached.end() - 2, detached.end()), (std::vector<std::uint32_t>{12, 13}));
}

}  // namespace later_states_test
