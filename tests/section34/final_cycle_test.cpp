// Section 34's creature in its final cycle: the climb to 400, the tail of eight segments and the
// five released objects at the middle, the dive that never goes below 80 and brakes at a wall, the
// shed tail, the 72 frames of swaying with their pairs, and the restart.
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

namespace final_cycle_test {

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

}  // namespace final_cycle_test
