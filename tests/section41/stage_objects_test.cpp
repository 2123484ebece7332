// Object kinds 511, 538, 539, 580 and 581: the shuttle's arrival within one step, unsnapped; the
// carrier's strike by a type-6 hit alone, its blended scale and the pop-up's rest 150 higher; the
// slide and the scaling that end for good with their flags and the trigger word.
#include "game/section41/stage_objects.h"
#include "game/section03/item_use.h"
#include "game/section41/functions.h"
#include "game/section41/hook_sites.h"
#include "section41_world.h"

#include <cstdint>
#include <vector>

namespace section41_stage_objects_test {

using namespace section41_test;
namespace fn = game::section41::fn;
namespace site = game::section41::site;

// The arguments the shuttle's two angle calls were given.
std::vector<float> g_shuttle_angle_arguments;

class StageObjectsTest : public Section41World {
protected:
    StageObjectsTest() {
        g_shuttle_angle_arguments.clear();
        for (const std::uint32_t angle : {fn0::velm_atan2_deg360, fn0::velm_atan2_deg_reverse}) {
            stand_in(angle, [](std::uint8_t*, guest_context* c) {
                g_shuttle_angle_arguments.push_back(guest_fpr_s(c, 12));
                g_shuttle_angle_arguments.push_back(guest_fpr_s(c, 14));
                guest_set_fpr_s(c, 0, 0.0f);
            });
        }
    }
};

struct ArrivalCase {
    float dx;
    float dy;
    bool arrived;
};

class ShuttleArrivalTest : public StageObjectsTest, public ::testing::WithParamInterface<ArrivalCase> {};

// Arrived when dx^2 + dy^2 is below the speed squared, 100; it then heads home from where it is.
TEST_P(ShuttleArrivalTest, TheShuttleTurnsWithinOneStepOfItsTargetWithoutSnappingToIt) {
    const ArrivalCase& c = GetParam();
    work.counter[8] = 1;
    work.counter[7] = 0;
    work.speed = 10.0f;
    work.value_float[11] = 500.0f;
    work.value_float[12] = 300.0f;
    work.home_x = -20;
    work.home_y = 40;
    object.x = 500.0f - c.dx;
    object.y = 300.0f - c.dy;
    call().call_at(fn::velm_s41_kind511_behaviour);
    EXPECT_EQ(work.counter[7], c.arrived ? 1 : 0);
    EXPECT_EQ(object.x, 500.0f - c.dx) << "not snapped";
    if (c.arrived) {
        const float home_dx = -20.0f - object.x;
        const float home_dy = 40.0f - object.y;
        EXPECT_EQ(g_shuttle_angle_arguments, (std::vector<float>{home_dx, 0.0f, home_dy, -home_dx}));
    } else {
        EXPECT_TRUE(g_shuttle_angle_arguments.empty());
    }
    EXPECT_EQ(calls_to(fn3::velm_object_set_velocity_from_heading_pitch).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Distances, ShuttleArrivalTest,
                         ::testing::Values(ArrivalCase{9.0f, 0.0f, true}, ArrivalCase{6.0f, 7.9f, true},
                                           ArrivalCase{6.0f, 8.0f, false}, ArrivalCase{10.0f, 0.0f, false},
                                           ArrivalCase{0.0f, -20.0f, false}));

TEST_F(StageObjectsTest, AStillShuttleDoesNothing) {
    work.counter[8] = 0;
    call().call_at(fn::velm_s41_kind511_behaviour);
    EXPECT_TRUE(calls.calls().empty());
}

struct StrikeCase {
    std::int32_t code;
    std::int16_t contact_type;
    std::int32_t state;
    bool struck;
};

class CarrierStrikeTest : public StageObjectsTest, public ::testing::WithParamInterface<StrikeCase> {};

// Only a type-6 hit that leaves hit points strikes the carrier, and only once; its child pops up.
TEST_P(CarrierStrikeTest, OnlyATypeSixHitWithHitPointsLeftStrikesTheCarrier) {
    const StrikeCase& c = GetParam();
    const velm_object_record child{mem, make_child(object, 0)};
    object.state = c.state;
    work.contact_type = c.contact_type;
    touch(fn::velm_s41_kind539_contact, c.code);
    EXPECT_EQ(object.state, c.struck ? 2 : c.state);
    EXPECT_EQ(child.state, c.struck ? 2 : 1);
}

INSTANTIATE_TEST_SUITE_P(Contacts, CarrierStrikeTest,
                         ::testing::Values(StrikeCase{1, 6, 1, true}, StrikeCase{1, 5, 1, false},
                                           StrikeCase{0, 6, 1, false}, StrikeCase{3, 6, 1, false},
                                           StrikeCase{1, 6, 2, false}));

TEST_F(StageObjectsTest, AStruckCarrierWithoutAChildStillTakesTheStrike) {
    work.contact_type = 6;
    touch(fn::velm_s41_kind539_contact, 1);
    EXPECT_EQ(object.state, 2);
}

// The scale moves halfway to 2 each frame for 20 frames (the doubles here), x, then z and y.
TEST_F(StageObjectsTest, TheStruckCarrierBlendsItsScaleFor20Frames) {
    mem.set_f64(game::section41::kStruckTargetScale, 2.0);
    mem.set_f64(game::section41::kStruckBlend, 0.5);
    enter(2);
    object.scale_x = 1.0f;
    call().call_at(fn::velm_s41_kind539_behaviour);
    EXPECT_EQ(object.scale_x, 1.5f);
    EXPECT_EQ(object.scale_y, 1.5f);
    EXPECT_EQ(object.scale_z, 1.5f);
    EXPECT_EQ(g_world_equation_sites,
              (std::vector<std::uint32_t>{site::kStruckScaleXSite, site::kStruckScaleZSite, site::kStruckScaleYSite}));
    for (int t = 1; t < 20; ++t) {
        call().call_at(fn::velm_s41_kind539_behaviour);
    }
    object.scale_x = 1.0f;
    call().call_at(fn::velm_s41_kind539_behaviour);
    EXPECT_EQ(object.scale_x, 1.0f) << "after 20 frames nothing more";
    EXPECT_EQ(calls_to(fn0::velm_object_play_sound).size(), 1u);
}

TEST_F(StageObjectsTest, ThePopUpChildRests150AboveWhereItWasStruck) {
    enter(2);
    object.y = 400.0f;
    call().call_at(fn::velm_s41_kind538_behaviour);
    ASSERT_EQ(vertical_motions.size(), 1u);
    EXPECT_EQ(vertical_motions[0].speed, 40.0f);
    EXPECT_EQ(vertical_motions[0].gravity, 3.5f);
    object.y = 471.25f;
    work.velocity_y = -19.5f;
    call().call_at(fn::velm_s41_kind538_behaviour);
    EXPECT_EQ(object.state, 2);
    work.velocity_y = -20.0f;
    call().call_at(fn::velm_s41_kind538_behaviour);
    EXPECT_EQ(object.y, 550.0f);
    EXPECT_EQ(work.velocity_y, 0.0f);
    EXPECT_EQ(object.state, 1);
    EXPECT_EQ(work.first_call, 1) << "its state-entered byte stays";
}

// Nine moves at right angles to its yaw, then its sound stopped, flag 56 set, the trigger word
// marked and the object gone.
TEST_F(StageObjectsTest, TheSlidingPropSlidesNineFramesAndEndsForGood) {
    enter(100);
    object.rotation_y = 30.0f;
    for (int t = 0; t < 10; ++t) {
        call().call_at(fn::velm_s41_kind580_behaviour);
    }
    EXPECT_EQ(work.heading, 300.0f);
    EXPECT_EQ(work.speed, 26.0f);
    EXPECT_EQ(calls_to(fn3::velm_object_set_velocity_from_heading).size(), 9u);
    const auto played = calls_to(fn0::velm_object_play_sound);
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0].args[1], 2u);
    EXPECT_EQ(played[0].args[2], 0xEDu);
    const auto stopped = calls_to(fn0::velm_object_stop_sound);
    ASSERT_EQ(stopped.size(), 1u);
    EXPECT_EQ(stopped[0].args[1], 2u);
    const auto set = calls_to(fn1::velm_event_flag_set);
    ASSERT_EQ(set.size(), 1u);
    EXPECT_EQ(set[0].args[0], 56u);
    EXPECT_EQ(game::section03::velm_item_use{mem}.done, 1);
    EXPECT_EQ(calls_to(fn3::velm_object_destroy_with_drop).size(), 1u);
}

// Stepped by 0.25 down from 0 (the doubles here), it ends below -0.9 on its fourth frame.
TEST_F(StageObjectsTest, TheScalingPropStepsItsPartsScaleUntilItPassesTheEnd) {
    mem.set_f64(game::section41::kVanishStep, 0.25);
    mem.set_f64(game::section41::kVanishEnd, -0.9);
    enter(100);
    std::vector<float> scales;
    for (int t = 0; t < 4; ++t) {
        call().call_at(fn::velm_s41_kind581_behaviour);
        scales.push_back(work.value_float[4]);
    }
    EXPECT_EQ(scales, (std::vector<float>{-0.25f, -0.5f, -0.75f, -1.0f}));
    EXPECT_EQ(calls_to(fn3::velm_object_set_scale).size(), 4u);
    const auto set = calls_to(fn1::velm_event_flag_set);
    ASSERT_EQ(set.size(), 1u);
    EXPECT_EQ(set[0].args[0], 55u);
    EXPECT_EQ(calls_to(fn3::velm_object_destroy_with_drop).size(), 1u);
}

}  // namespace section41_stage_objects_test
