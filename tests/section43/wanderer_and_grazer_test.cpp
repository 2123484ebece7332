// Kinds 322 to 324, the wanderer, the grazer and its mouth: a wanderer touching a mouth counted once
// to the mouth's grazer and gliding to the point in front of it, the swallow timer taken from the
// mouth, the nine wall turns; the grazer's walk in frames, its scan for a meal, the meals paid out
// in threes; the mouth's ride and swell.
#include "game/section43/grazer.h"
#include "game/section43/hook_sites.h"
#include "game/section43/wanderer.h"
#include "section43_world.h"

#include <cstdint>
#include <vector>

namespace section43_wanderer_and_grazer_test {

using namespace section43_test;
using game::stage_overlays::kStateFirst;

// A grazer in pool slot 50 with its mouth in slot 51, each with a work block of its own.
constexpr std::int32_t kGrazerSlot = 50;
constexpr std::int32_t kMouthSlot = 51;
constexpr std::uint32_t kGrazerWork = 0x80560000;
constexpr std::uint32_t kMouthWork = 0x80560100;

class WandererTest : public Section43World {
protected:
    WandererTest() {
        grazer.work = kGrazerWork;
        grazer.state = game::section43::kGrazerGrazes;
        mem.fill(kGrazerWork, 0, 0xF4);
        mouth.work = kMouthWork;
        mouth.state = game::section43::kMouthRides;
        mem.fill(kMouthWork, 0, 0xF4);
        mouth_work.kind = game::section43::kMouthKind;
        mouth_work.parent = kGrazerSlot;
        mouth.x = 1000.0f;
        mouth.z = -2000.0f;
        mouth.rotation_y = 90.0f;
        mouth_work.counter[0] = 3;
        mem.set_f64(game::section43::kWandererRadians, 0.5);
        mem.set_f64(game::section43::kGlideFraction, 0.5);
        mem.set_f64(game::section43::kSwallowFraction, 0.25);
        mem.set_f64(game::section43::kSwallowShrink, 0.125);
        sine = 0.5f;
        cosine = -0.25f;
    }
    void tick() { call().call_at(fn::velm_s43_kind322_behaviour); }
    void touch_mouth() {
        contact = 1;
        work.contact_slot = kMouthSlot;
        tick();
        contact = 0;
    }
    const velm_object_record grazer{mem, game::section03::object_record_address(kGrazerSlot)};
    const velm_object_record mouth{mem, game::section03::object_record_address(kMouthSlot)};
    const velm_object_work grazer_work{mem, kGrazerWork};
    const velm_object_work mouth_work{mem, kMouthWork};
};

// The meal is counted at the contact, once: the frames of the swallow add nothing. The point in
// front of the mouth lies 400 along its yaw (here the sine 0.5 and the cosine -0.25 of 90 x 0.5).
TEST_F(WandererTest, AWandererTouchingAMouthIsCountedOnceAndGlidesInFrontOfIt) {
    enter(game::section43::kWandering);
    tick();
    work.hit_flash = 9;
    work.velocity_x = 3.0f;
    touch_mouth();
    EXPECT_EQ(object.state, game::section43::kSwallowed);
    EXPECT_EQ(work.first_call, 1) << "the state-entered byte is left as it was";
    EXPECT_EQ(grazer_work.counter[8], 1);
    EXPECT_EQ(work.hit_flash, 0);
    EXPECT_EQ(work.velocity_x, 0.0f);
    EXPECT_EQ(sine_arguments, (std::vector<float>{45.0f}));
    EXPECT_EQ(work.value_float[4], 1200.0f);
    EXPECT_EQ(work.value_float[5], -2100.0f);
    EXPECT_EQ(work.counter[0], 3) << "the mouth's timer";
    object.x = 0.0f;
    object.z = 0.0f;
    tick();
    EXPECT_EQ(object.x, 600.0f) << "half the way to 1200";
    EXPECT_EQ(object.z, -1050.0f);
    for (int frame = 0; frame < 20; ++frame) {
        tick();
    }
    EXPECT_EQ(grazer_work.counter[8], 1);
}

TEST_F(WandererTest, AMouthWithoutAGrazerCountsNothing) {
    mouth_work.parent = -1;
    enter(game::section43::kWandering);
    tick();
    touch_mouth();
    EXPECT_EQ(object.state, game::section43::kSwallowed);
    EXPECT_EQ(grazer_work.counter[8], 0);
}

// Anything but a mouth only turns it off the contact by -9 to 10 degrees.
TEST_F(WandererTest, TouchingAnythingElseOnlyTurnsIt) {
    mouth_work.kind = 323;
    enter(game::section43::kWandering);
    tick();
    reversed = 100.0f;
    draws = {-9};
    touch_mouth();
    EXPECT_EQ(object.state, game::section43::kWandering);
    EXPECT_EQ(work.heading, 91.0f);
    EXPECT_EQ(object.rotation_y, 91.0f);
    EXPECT_EQ(draw_limits.back(), -10);
}

// A mouth that has swollen before (its timer 14 or more) sends the wanderer straight into the pull:
// sinking 2, a quarter of the way to the mouth, shrinking by 0.125 until the scale is at most 0.25.
TEST_F(WandererTest, AMouthsLateTimerSendsTheWandererStraightIn) {
    mouth_work.counter[0] = 20;
    enter(game::section43::kWandering);
    tick();
    touch_mouth();
    object.x = 0.0f;
    object.y = 50.0f;
    object.z = 0.0f;
    object.scale_x = 0.5f;
    tick();
    EXPECT_EQ(object.x, 250.0f);
    EXPECT_EQ(object.z, -500.0f);
    EXPECT_EQ(object.y, 48.0f);
    EXPECT_EQ(object.scale_x, 0.375f);
    EXPECT_EQ(object.scale_y, 0.375f);
    EXPECT_EQ(destroyed(), 0u);
    tick();
    EXPECT_EQ(object.scale_x, 0.25f);
    EXPECT_EQ(destroyed(), 1u);
    const auto sound = calls_to(fn0::velm_object_play_sound);
    ASSERT_EQ(sound.size(), 1u);
    EXPECT_EQ(sound[0].args[2], 245u);
}

// Blocked every way, it turns -40 nine times, a full turn back to its heading, and ends the frame
// with the velocity the last blocked test left.
TEST_F(WandererTest, NineBlockedTurnsBringTheHeadingBackWhereItWas) {
    draws = {100, 0};
    enter(game::section43::kWandering);
    blocked = 1;
    tick();
    EXPECT_EQ(work.heading, 100.0f);
    EXPECT_EQ(work.counter[0], 9);
    EXPECT_EQ(calls_to(fn3::velm_s3_demo_801E7B78).size(), 10u);
    EXPECT_EQ(calls_to(fn3::velm_s3_demo_801E7B78)[0].args[1], 4u);
    EXPECT_EQ(calls_to(fn3::velm_s3_demo_801E7B78)[1].args[1], 1u);
    blocked = 0;
    draws = {};
}

class GrazerTest : public WandererTest {
protected:
    GrazerTest() {
        become(grazer.address());
        grazer_work.child[0] = kMouthSlot;
        grazer_work.counter[7] = 50;
    }
    void graze_tick() { call().call_at(fn::velm_s43_kind323_behaviour); }
    void grazer_enter(std::int32_t state) const {
        grazer.state = state;
        grazer_work.first_call = 0;
    }
};

struct MealCase {
    std::int16_t meals;
    std::int16_t left;
    std::size_t pickups;
};

class MealTest : public GrazerTest, public ::testing::WithParamInterface<MealCase> {};

// At the end of the eating animation: a pickup for every three, the rest kept for the next meal;
// each pickup in state 3, its item credited, and the mouth riding again.
TEST_P(MealTest, MealsArePaidOutInThrees) {
    grazer_enter(game::section43::kGrazerGrazes);
    graze_tick();
    grazer_work.counter[0] = game::section43::kEating;
    grazer_work.counter[8] = GetParam().meals;
    mouth.state = game::section43::kMouthSwells;
    draws = {1, 2};
    ended = 1;
    graze_tick();
    EXPECT_EQ(grazer_work.counter[8], GetParam().left);
    EXPECT_EQ(groups.size(), GetParam().pickups);
    const auto credited = calls_to(fn1::velm_item_count_add);
    ASSERT_EQ(credited.size(), GetParam().pickups);
    if (GetParam().pickups > 0) {
        EXPECT_EQ(groups[0].list, game::section03::kDropListD);
        EXPECT_EQ(credited[0].args[0], 1u);
        EXPECT_EQ(velm_object_record(mem, kGroupRecord).state, 3);
        EXPECT_EQ(calls_to(fn3::velm_pickup_apply_kind_scale).size(), GetParam().pickups);
    }
    if (GetParam().pickups > 1) {
        EXPECT_EQ(groups[1].list, game::section03::kDropListB);
        EXPECT_EQ(credited[1].args[0], 3u);
    }
    EXPECT_EQ(mouth.state, game::section43::kMouthRides);
    EXPECT_EQ(grazer_work.first_call, 0) << "the grazing starts over";
}

INSTANTIATE_TEST_SUITE_P(Counts, MealTest,
                         ::testing::Values(MealCase{5, 2, 1}, MealCase{2, 2, 0}, MealCase{3, 0, 1}, MealCase{7, 1, 2}));

// A wanderer within 400 (squared 160000) and 30 degrees of its facing: the grazer eats, the mouth
// swells. One just outside either bound is left.
struct ScanCase {
    float dx;
    float direction;
    bool eats;
};

class ScanTest : public GrazerTest, public ::testing::WithParamInterface<ScanCase> {};

TEST_P(ScanTest, TheGrazerEatsAWandererInFrontOfIt) {
    grazer_enter(game::section43::kGrazerGrazes);
    graze_tick();
    grazer.rotation_y = 10.0f;
    grazer_work.heading = 10.0f;
    const velm_object_record wanderer{mem, game::section03::object_record_address(60)};
    wanderer.state = 1;
    wanderer.work = 0x80560200;
    velm_object_work{mem, 0x80560200}.kind = 322;
    wanderer.x = grazer.x + GetParam().dx;
    wanderer.z = grazer.z;
    direction = GetParam().direction;
    graze_tick();
    EXPECT_EQ(grazer_work.counter[0], GetParam().eats ? game::section43::kEating : game::section43::kGrazing);
    EXPECT_EQ(mouth.state, GetParam().eats ? game::section43::kMouthSwells : game::section43::kMouthRides);
}

INSTANTIATE_TEST_SUITE_P(Wanderers, ScanTest,
                         ::testing::Values(ScanCase{399.0f, 40.0f, true}, ScanCase{400.0f, 40.0f, false},
                                           ScanCase{100.0f, 340.0f, true}, ScanCase{100.0f, 339.0f, false},
                                           ScanCase{100.0f, 41.0f, false}));

// The walk is counted in frames: a length of 3 moves it in two frames, then it grazes.
TEST_F(GrazerTest, TheWalkEndsAfterItsLengthInFrames) {
    grazer_work.value_float[12] = 3.0f;
    grazer_enter(game::section43::kGrazerWalksIn);
    graze_tick();
    graze_tick();
    EXPECT_EQ(grazer.state, game::section43::kGrazerWalksIn);
    EXPECT_EQ(grazer_work.speed, 10.0f);
    graze_tick();
    EXPECT_EQ(grazer.state, game::section43::kGrazerGrazes);
    EXPECT_EQ(grazer_work.speed, 0.0f);
}

TEST_F(GrazerTest, TheBlinkComesAgainAfter100To199Frames) {
    grazer_work.counter[7] = 1;
    draws = {42};
    graze_tick();
    EXPECT_EQ(grazer_work.counter[7], 142);
    EXPECT_EQ(draw_limits, (std::vector<std::int32_t>{100}));
    const auto once = calls_to(fn0::velm_object_part_set_sprite_anim_once);
    ASSERT_EQ(once.size(), 1u);
    EXPECT_EQ(once[0].args[1], 2u);
}

// The mouth rides 37 above the grazer at scale 0.2; swelling, it leaves its scale in frames 1 to 4,
// then moves half the way to 2.0 a frame (the overlay's 0.5 here), and from frame 15 a quarter of the
// way to 1.0.
TEST_F(GrazerTest, TheMouthRidesAboveTheGrazerAndSwellsWhenItEats) {
    mem.set_f64(game::section43::kSwellFraction, 0.5);
    mem.set_f64(game::section43::kSettledScale, 1.0);
    mem.set_f64(game::section43::kSettleFraction, 0.25);
    grazer.x = 5.0f;
    grazer.y = 6.0f;
    grazer.z = 7.0f;
    grazer.rotation_y = 8.0f;
    become(mouth.address());
    mouth_work.first_call = 0;
    call().call_at(fn::velm_s43_kind324_behaviour);
    EXPECT_EQ(mouth.x, 5.0f);
    EXPECT_EQ(mouth.y, 43.0f);
    EXPECT_EQ(mouth.z, 7.0f);
    EXPECT_EQ(mouth.rotation_y, 8.0f);
    EXPECT_EQ(mouth.scale_x, 0.2f);
    mouth.state = game::section43::kMouthSwells;
    mouth_work.first_call = 0;
    std::vector<float> scales;
    for (int frame = 0; frame < 16; ++frame) {
        call().call_at(fn::velm_s43_kind324_behaviour);
        scales.push_back(mouth.scale_x);
    }
    EXPECT_EQ(scales[3], 0.2f);
    EXPECT_EQ(scales[4], 1.1f) << "0.2f + 1.8f / 2 in double, rounded";
    EXPECT_EQ(scales[5], 1.55f);
    EXPECT_EQ(scales[13], 1.9982421398162842f);
    EXPECT_EQ(scales[14], 1.7486815452575684f) << "settling";
    EXPECT_EQ(mouth.scale_y, mouth.scale_x);
    EXPECT_EQ(mouth.scale_z, mouth.scale_x);
    EXPECT_EQ(mouth_work.counter[0], 16);
}

}  // namespace section43_wanderer_and_grazer_test
