// Kinds 395 to 397, the vent, its crown and its puffs: waking on the player or a hit, the burst of
// ten puffs shaking the vent by the burst's count and putting its height back exactly, the pause
// after it, the end for good; the crown gone with its vent; the puff's heading away from 180, its
// pitch, its slowing and its fade.
#include "game/section43/vent.h"
#include "game/section43/hook_sites.h"
#include "section43_world.h"

#include <bit>
#include <cstdint>
#include <vector>

namespace section43_vent_test {

using namespace section43_test;
namespace site = game::section43::site;
using game::stage_overlays::kStateDefeated;
using game::stage_overlays::kStateFirst;

class VentTest : public Section43World {
protected:
    void tick() { call().call_at(fn::velm_s43_kind395_behaviour); }
    // The vent at height `height` with a burst about to start.
    void at_burst(float height) {
        enter(game::section43::kVentErupts);
        tick();
        object.y = height;
        ended = 1;
        tick();
        ended = 0;
        for (int frame = 0; frame < 10; ++frame) {
            tick();
        }
        ASSERT_EQ(work.counter[0], game::section43::kVentBurst);
        ASSERT_EQ(work.counter[1], 20);
    }
};

TEST_F(VentTest, APlayerNearOrAHitWakesTheVent) {
    enter(game::section43::kVentDormant);
    tick();
    EXPECT_EQ(object.state, game::section43::kVentDormant);
    touch(fn::velm_s43_kind395_contact, 1);
    EXPECT_EQ(work.hit_flash, 30);
    tick();
    EXPECT_EQ(object.state, game::section43::kVentErupts) << "the player far away";
    enter(game::section43::kVentDormant);
    tick();
    flat_distance = 499.0f;
    tick();
    EXPECT_EQ(object.state, game::section43::kVentErupts);
    const auto awake = calls_to(fn0::velm_object_part_start_sprite_anim);
    ASSERT_EQ(awake.size(), 2u);
    EXPECT_EQ(awake[1].args[2], game::section43::kVentAwakeScript);
}

// A burst of 20 frames: the height plus t on even counts and minus t on odd ones, a puff 100 above
// the vent, facing 0, on each of the ten odd counts; then the height saved at the opening's end,
// bit for bit, and a pause of 50 plus the draw.
TEST_F(VentTest, ABurstThrowsTenPuffsShakesTheVentAndPutsItsHeightBack) {
    at_burst(1000.3f);
    g_world_equation_sites.clear();
    std::vector<float> heights;
    draws = {17};
    for (int frame = 0; frame < 20; ++frame) {
        tick();
        heights.push_back(object.y);
    }
    EXPECT_EQ(heights[0], 1020.3f);
    EXPECT_EQ(heights[1], 1001.3f);
    EXPECT_EQ(heights[2], 1019.3f);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(heights[19]), std::bit_cast<std::uint32_t>(1000.3f));
    EXPECT_EQ(groups.size(), 10u);
    for (const auto& puff : groups) {
        EXPECT_EQ(puff.list, game::section43::kPuffList);
        EXPECT_EQ(puff.yaw, 0.0f);
    }
    EXPECT_EQ(groups[0].y, 1120.3f) << "the puff of count 19, 100 above the height of count 20";
    EXPECT_EQ(g_world_equation_sites, std::vector<std::uint32_t>(20, site::kShakeSite));
    EXPECT_EQ(work.counter[0], game::section43::kVentPause);
    EXPECT_EQ(work.counter[1], 67);
}

TEST_F(VentTest, ADestroyedVentSetsItsFlagAndLetsItsCrownGo) {
    work.child[0] = 45;
    touch(fn::velm_s43_kind395_contact, 0);
    EXPECT_EQ(object.state, kStateDefeated);
    tick();
    const auto flag = calls_to(fn1::velm_event_flag_set);
    ASSERT_EQ(flag.size(), 1u);
    EXPECT_EQ(flag[0].args[0], 88u);
    EXPECT_EQ(calls_to(fn3::velm_object_detach_child).size(), 1u);
    EXPECT_EQ(destroyed(), 1u);
}

TEST_F(VentTest, TheCrownStaysWhileItsVentHoldsItAndGoesWithIt) {
    work.parent = 44;
    enter(kStateFirst);
    call().call_at(fn::velm_s43_kind396_behaviour);
    EXPECT_EQ(destroyed(), 0u);
    EXPECT_EQ(animations_started(), (std::vector<std::uint32_t>{0}));
    work.parent = -1;
    call().call_at(fn::velm_s43_kind396_behaviour);
    EXPECT_EQ(destroyed(), 1u);
}

struct PuffCase {
    int heading_draw;
    float heading;
    int rises;
    int pitch_draw;
    float pitch;
};

class PuffTest : public VentTest, public ::testing::WithParamInterface<PuffCase> {
protected:
    void puff_tick() { call().call_at(fn::velm_s43_kind397_behaviour); }
};

// Headings in (135, 225) are mirrored to 180 minus them: none leaves within 45 degrees of 180. A
// rising puff pitches 330 plus up to 19, another 0 to 29 downward.
TEST_P(PuffTest, APuffLeavesAwayFromHeading180) {
    draws = {GetParam().heading_draw, GetParam().rises, GetParam().pitch_draw};
    enter(kStateFirst);
    puff_tick();
    EXPECT_EQ(work.heading, GetParam().heading);
    EXPECT_EQ(work.pitch, GetParam().pitch);
    EXPECT_EQ(draw_limits, (std::vector<std::int32_t>{360, 2, GetParam().rises == 0 ? 20 : 30}));
}

INSTANTIATE_TEST_SUITE_P(Draws, PuffTest,
                         ::testing::Values(PuffCase{135, 135.0f, 0, 19, 349.0f}, PuffCase{136, 44.0f, 1, 29, 29.0f},
                                           PuffCase{180, 0.0f, 0, 0, 330.0f}, PuffCase{224, 316.0f, 1, 0, 0.0f},
                                           PuffCase{225, 225.0f, 1, 7, 7.0f}, PuffCase{0, 0.0f, 1, 3, 3.0f}));

// From 40 it slows by 2 a frame to 10 in 15 frames and keeps 10; from frame 20 part 0 fades by the
// overlay's 0.25, and at 0.25 or less the puff is put down: 22 frames here.
TEST_F(PuffTest, APuffSlowsGrowsAndFades) {
    mem.set_f64(game::section43::kPuffGrowth, 0.5);
    mem.set_f64(game::section43::kPuffFade, 0.25);
    object.scale_x = 0.0f;
    enter(kStateFirst);
    std::vector<float> speeds;
    for (int frame = 1; frame <= 21; ++frame) {
        puff_tick();
        speeds.push_back(work.speed);
        EXPECT_EQ(object.state, kStateFirst) << frame;
    }
    EXPECT_EQ(speeds[0], 38.0f);
    EXPECT_EQ(speeds[14], 10.0f);
    EXPECT_EQ(speeds[20], 10.0f);
    EXPECT_EQ(object.scale_x, 10.5f);
    EXPECT_EQ(object.scale_y, 10.5f);
    EXPECT_EQ(object.scale_z, 10.5f);
    EXPECT_EQ(work.value_float[4], 0.5f);
    work.hit_flash = 5;
    puff_tick();
    EXPECT_EQ(object.state, kStateDefeated);
    EXPECT_EQ(work.hit_flash, 0);
}

// The growth adds the overlay's double to the scale in double precision and rounds the sum: from
// 0 by 0.01, the fifth frame's 0x3D4CCCCD is one unit above what float sums of 0.01f give
// (0x3D4CCCCC, worked out step by step in single and double precision).
TEST_F(PuffTest, APuffGrowsByTheOverlaysDoubleInDoublePrecision) {
    mem.set_f64(game::section43::kPuffGrowth, 0.01);
    mem.set_f64(game::section43::kPuffFade, 0.25);
    object.scale_x = 0.0f;
    enter(kStateFirst);
    for (int frame = 1; frame <= 5; ++frame) {
        puff_tick();
    }
    EXPECT_EQ(std::bit_cast<std::uint32_t>(object.scale_x.get()), 0x3D4CCCCDu);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(object.scale_y.get()), 0x3D4CCCCDu);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(object.scale_z.get()), 0x3D4CCCCDu);
}

}  // namespace section43_vent_test
