// Kind 326, the opening trap, and objects 493 and 494: the trap wakes within 400 with its hurt timer
// at 1, opens fully before the 600-unit test begins, closes holding its last frame, and spins and
// shrinks away, compared before it shrinks; the vanishing objects shrink from their first frame
// and end with their flags 27 and 28 and the trigger word.
#include "game/section03/item_use.h"
#include "game/section13/hook_sites.h"
#include "game/section13/opening_trap.h"
#include "game/section13/vanishing_objects.h"
#include "section13_world.h"

#include <bit>
#include <cstdint>
#include <vector>

namespace section13_trap_and_objects_test {

using namespace section13_test;
namespace site = game::section13::site;

class TrapTest : public Section13World {
protected:
    TrapTest() { enter(1); }
    std::vector<std::uint32_t> open_marks() const {
        std::vector<std::uint32_t> marks;
        for (const auto& c : calls_to(fn3::velm_object_work_set_hword_22)) {
            marks.push_back(c.args[1]);
        }
        return marks;
    }
};

TEST_F(TrapTest, ItWakesWithin400WithItsHurtTimerAt1) {
    work.hit_flash = 9;
    player_distance = 400.0f;
    tick(fn::velm_s13_kind326_behaviour);
    EXPECT_EQ(object.state, 1);
    EXPECT_EQ(work.hit_flash, 0);
    player_distance = 399.0f;
    tick(fn::velm_s13_kind326_behaviour);
    EXPECT_EQ(object.state, 2);
    EXPECT_EQ(work.hit_flash, 1);
    EXPECT_EQ(work.first_call, 0);
}

// The player leaving while the opening plays changes nothing until the opening has ended; the open
// mark stays 1 through the closing.
TEST_F(TrapTest, ItOpensFullyBeforeThePlayerCanMakeItClose) {
    enter(2);
    player_distance = 5000.0f;
    tick(fn::velm_s13_kind326_behaviour);
    tick(fn::velm_s13_kind326_behaviour);
    EXPECT_EQ(object.state, 2);
    ended = 1;
    tick(fn::velm_s13_kind326_behaviour);
    EXPECT_EQ(object.state, 2) << "the open phase starts its test on the next frame";
    EXPECT_EQ(work.counter[0], 1);
    tick(fn::velm_s13_kind326_behaviour);
    EXPECT_EQ(object.state, 1);
    EXPECT_EQ(animations_started(), (std::vector<std::uint32_t>{0, 1, 2}));
    EXPECT_EQ(calls_to(fn0::velm_object_part_set_anim_hold).size(), 1u);
    EXPECT_EQ(open_marks(), (std::vector<std::uint32_t>{0, 1}));
}

TEST_F(TrapTest, AnOpenTrapStaysOpenWithin600) {
    enter(2);
    ended = 1;
    player_distance = 599.0f;
    for (int t = 0; t < 5; ++t) {
        tick(fn::velm_s13_kind326_behaviour);
    }
    EXPECT_EQ(object.state, 2);
    EXPECT_EQ(animations_started(), (std::vector<std::uint32_t>{0, 1}));
}

struct ShrinkCase {
    float start;
    std::vector<float> scales;
};

class TrapDownTest : public TrapTest, public ::testing::WithParamInterface<ShrinkCase> {};

// By a quarter of its size a frame (the double here) while the scale is at least 0.25, then gone;
// 3 degrees of spin every frame, the last one too.
TEST_P(TrapDownTest, ItSpinsAndShrinksUntilItsScaleIsBelowTheFraction) {
    const ShrinkCase& c = GetParam();
    mem.set_f64(game::section13::kTrapShrinkFraction, 0.25);
    enter(10);
    object.scale_x = c.start;
    object.rotation_x = 357.0f;
    std::vector<float> scales;
    int frames = 0;
    while (destroyed() == 0 && frames < 10) {
        tick(fn::velm_s13_kind326_behaviour);
        ++frames;
        if (destroyed() == 0) {
            scales.push_back(object.scale_x);
            EXPECT_EQ(object.scale_y, object.scale_x);
            EXPECT_EQ(object.scale_z, object.scale_x);
        }
    }
    EXPECT_EQ(scales, c.scales);
    EXPECT_EQ(frames, static_cast<int>(c.scales.size()) + 1);
    EXPECT_EQ(object.rotation_x, 357.0f + 3.0f * static_cast<float>(frames) - 360.0f);
    EXPECT_EQ(calls_to(fn0::velm_object_part_set_anim_paused).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Starts, TrapDownTest,
                         ::testing::Values(ShrinkCase{1.0f, {0.75f, 0.5625f, 0.421875f, 0.31640625f, 0.2373046875f}},
                                           ShrinkCase{0.25f, {0.1875f}}, ShrinkCase{0.24999999f, {}}));

TEST_F(TrapTest, TheDownStateHandsEachStoreToItsSite) {
    mem.set_f64(game::section13::kTrapShrinkFraction, 0.25);
    enter(10);
    object.scale_x = 1.0f;
    tick(fn::velm_s13_kind326_behaviour);
    EXPECT_EQ(g_world_equation_sites, (std::vector<std::uint32_t>{site::kTrapSpinSite, site::kTrapShrinkXSite,
                                                                  site::kTrapShrinkZSite, site::kTrapShrinkYSite}));
}

struct VanishCase {
    std::uint32_t behaviour;
    std::uint32_t step;
    std::uint32_t end;
    std::uint32_t flag;
    std::uint32_t site;
};

class VanishingTest : public Section13World, public ::testing::WithParamInterface<VanishCase> {};

// 1.0 less 0.25 a frame from the very first (the doubles here), gone below 0.1 with its flag set
// and the trigger word marked.
TEST_P(VanishingTest, ItShrinksFromTheFirstFrameAndEndsForGood) {
    const VanishCase& c = GetParam();
    mem.set_f64(c.step, 0.25);
    mem.set_f64(c.end, 0.1);
    enter(1);
    tick(c.behaviour);
    EXPECT_TRUE(part_scales().empty()) << "idle in state 1";
    enter(100);
    for (int t = 0; t < 4; ++t) {
        tick(c.behaviour);
        EXPECT_EQ(destroyed(), t == 3 ? 1u : 0u);
    }
    EXPECT_EQ(part_scales(), (std::vector<float>{0.75f, 0.5f, 0.25f, 0.0f}));
    EXPECT_EQ(flags_set(), std::vector<std::uint32_t>{c.flag});
    EXPECT_EQ(game::section03::velm_item_use{mem}.done, 1);
    EXPECT_EQ(g_world_equation_sites, std::vector<std::uint32_t>(4, c.site));
}

INSTANTIATE_TEST_SUITE_P(
    Objects, VanishingTest,
    ::testing::Values(VanishCase{fn::velm_s13_kind493_behaviour, game::section13::kKind493ShrinkStep,
                                 game::section13::kKind493End, 27, site::kKind493ShrinkSite},
                      VanishCase{fn::velm_s13_kind494_behaviour, game::section13::kKind494ShrinkStep,
                                 game::section13::kKind494End, 28, site::kKind494ShrinkSite}));

}  // namespace section13_trap_and_objects_test
