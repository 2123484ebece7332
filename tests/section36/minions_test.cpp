// The creature's minions: the hopper's growth, squash and hop with its bounce-off flag, the
// swimmer's turns between strokes and its height band, the charger's trail, its charge and its
// end on touching a seeker, and the ends of each that wait for the creature to let them go.
#include "game/section36/minions.h"
#include "game/section03/effect_creators.h"
#include "game/section36/hook_sites.h"
#include "section36_world.h"

#include <bit>
#include <cstdint>
#include <vector>

namespace section36_minions_test {
namespace {

using namespace section36_test;
using namespace game::section36;

// A pool slot for an object the minion touches, its work block after the children's.
constexpr std::int32_t kOtherSlot = 60;
constexpr std::uint32_t kOtherWork = 0x80560000;

class Section36Minions : public Section36World {
protected:
    Section36Minions() {
        object.state = 1;
        work.first_call = 0;
        object.x = 100.0f;
        object.y = 500.0f;
        object.z = 300.0f;
        object.rotation_y = 40.0f;
        object.rotation_x = 10.0f;
        velm_object_record{mem, stage_overlay_test::child_pool::kGroupRecord}.work = kOtherWork + 0x100;
        stand_ins({fn0::velm_object_part_copy_model_data, fn0::velm_object_part_set_anim_paused});
        stand_in(fn3::velm_effect_spawn_b, [this](std::uint8_t* r, guest_context* c) {
            const GuestArgs args{r, c};
            effects.push_back({guest_fpr_s(c, 12), guest_fpr_s(c, 14), args.float_bits(2), args.float_bits(3)});
        });
    }
    void set_double(std::uint32_t address, double value) const { mem.set_f64(address, value); }
    // The immune bytes the routine asked for, in order.
    std::vector<std::uint32_t> immunity() const {
        std::vector<std::uint32_t> asked;
        for (const auto& c : calls_to(fn3::velm_object_work_set_byte_df)) {
            asked.push_back(c.args[1]);
        }
        return asked;
    }
    // An effect asked for: its place and scale.
    struct Effect {
        float x;
        float y;
        float z;
        float scale;
    };
    std::vector<Effect> effects;
    std::int16_t counter(std::uint32_t n) const { return work.counter[n]; }
    void set_counter(std::uint32_t n, std::int16_t value) const { work.counter[n] = value; }
    // The object in `kOtherSlot`, of kind `kind`.
    std::int16_t other_of_kind(std::int16_t kind) const {
        const velm_object_record other{mem, game::section03::object_record_address(kOtherSlot)};
        other.work = kOtherWork;
        velm_object_work{mem, kOtherWork}.kind = kind;
        return kOtherSlot;
    }
    std::vector<float> vertical_motions() const {
        std::vector<float> rises;
        for (const auto& c : calls_to(fn3::velm_object_set_vertical_motion)) {
            rises.push_back(std::bit_cast<float>(c.args[1]));
        }
        return rises;
    }
};

// The hopper's vertical velocity as the gravity step leaves it: the flag is set at exactly 2.0.
struct BounceOffCase {
    float velocity;
    std::int16_t flag;
};

class HopperBounceOff : public Section36Minions, public ::testing::WithParamInterface<BounceOffCase> {};

TEST_P(HopperBounceOff, TheFlagIsSetExactlyWhenTheVerticalVelocityIsTwo) {
    work.first_call = 1;
    set_counter(kMinionPhase, 1);
    work.velocity_y = GetParam().velocity;
    tick(fn::velm_s36_hopper_behaviour);
    EXPECT_EQ(counter(kBounceOff), GetParam().flag);
}

INSTANTIATE_TEST_SUITE_P(Velocities, HopperBounceOff,
                         ::testing::Values(BounceOffCase{30.0f, 0}, BounceOffCase{4.0f, 0},
                                           BounceOffCase{std::bit_cast<float>(0x40000001u), 0}, BounceOffCase{2.0f, 1},
                                           BounceOffCase{std::bit_cast<float>(0x3FFFFFFFu), 0}, BounceOffCase{0.0f, 0},
                                           BounceOffCase{-2.0f, 0}));

TEST_F(Section36Minions, AHopperTurnsFromAContactOnlyOnceItsFlagIsSet) {
    contact = 1;
    reversed = 222.0f;
    tick(fn::velm_s36_hopper_behaviour);
    // The first frame: small, immune, falling with gravity 2 from a standstill at speed 15.
    EXPECT_EQ(object.scale_x, 0.2f);
    EXPECT_EQ(object.scale_y, 0.2f);
    EXPECT_EQ(object.scale_z, 0.2f);
    EXPECT_EQ(immunity(), (std::vector<std::uint32_t>{1}));
    EXPECT_EQ(vertical_motions(), (std::vector<float>{0.0f}));
    EXPECT_EQ(work.speed, 15.0f);
    EXPECT_EQ(object.rotation_y, 40.0f);
    // The frame that sets the flag already turns it.
    work.velocity_y = 2.0f;
    tick(fn::velm_s36_hopper_behaviour);
    EXPECT_EQ(work.heading, 222.0f);
    EXPECT_EQ(object.rotation_y, 222.0f);
}

TEST_F(Section36Minions, AHopperGrowsInTheAirAndLandsAtHeightZeroWhereverTheStepPutIt) {
    set_double(0x80222880, 0.25);
    tick(fn::velm_s36_hopper_behaviour);
    // 0.2 + 0.25 in double, stored as a float on each axis.
    EXPECT_EQ(object.scale_x, static_cast<float>(static_cast<double>(0.2f) + 0.25));
    EXPECT_EQ(object.scale_z, object.scale_x);
    EXPECT_EQ(object.scale_y, object.scale_x);
    object.scale_x = 1.0f;
    object.y = 37.0f;
    landed = 1;
    stage_overlay_test::g_world_equation_sites.clear();
    tick(fn::velm_s36_hopper_behaviour);
    EXPECT_TRUE(stage_overlay_test::g_world_equation_sites.empty());
    EXPECT_EQ(object.y, 0.0f);
    EXPECT_EQ(work.speed, 1.0f);
    EXPECT_EQ(immunity(), (std::vector<std::uint32_t>{1, 0}));
    EXPECT_EQ(counter(kMinionPhase), 2);
}

TEST_F(Section36Minions, TheSquashRunsNineStepsThenTheHopperHopsAgainAtSpeed15) {
    set_double(0x80222890, 0.4);
    set_double(0x80222898, 1.0);
    set_double(0x802228A0, -0.3);
    set_double(0x80222888, 0.5);
    sine = 0.5f;
    work.first_call = 1;
    set_counter(kMinionPhase, 2);
    tick(fn::velm_s36_hopper_behaviour);
    // 0.5 x 0.4 + 1.0 and 0.5 x -0.3 + 1.0 in double, then stored as floats.
    EXPECT_EQ(object.scale_x, 1.2f);
    EXPECT_EQ(object.scale_z, 1.2f);
    EXPECT_EQ(object.scale_y, 0.85f);
    EXPECT_EQ(sine_arguments.front(), 10.0f);
    for (int i = 0; i < 8; ++i) {
        tick(fn::velm_s36_hopper_behaviour);
    }
    EXPECT_EQ(counter(kMinionPhase), 0);
    EXPECT_EQ(counter(kMinionCount), 0);
    EXPECT_EQ(object.scale_x, 1.0f);
    EXPECT_EQ(object.scale_y, 1.0f);
    tick(fn::velm_s36_hopper_behaviour);
    EXPECT_EQ(counter(kMinionPhase), 1);
    EXPECT_EQ(work.speed, 15.0f);
    EXPECT_EQ(vertical_motions(), (std::vector<float>{30.0f}));
}

// The end routines of the minions that wait for the creature to let them go.
struct WaitingEnd {
    const char* name;
    std::uint32_t behaviour;
};

class MinionEnds : public Section36Minions, public ::testing::WithParamInterface<WaitingEnd> {};

TEST_P(MinionEnds, AnEndedMinionStillAttachedWaitsUntilItIsLetGo) {
    set_double(0x802228A8, 0.5);
    object.scale_x = 0.3f;
    object.state = 10;
    work.parent = 40;
    tick(GetParam().behaviour);
    tick(GetParam().behaviour);
    EXPECT_EQ(destroyed(), 0u);
    EXPECT_TRUE(effects.empty());
    work.parent = -1;
    tick(GetParam().behaviour);
    EXPECT_EQ(destroyed(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Kinds, MinionEnds,
                         ::testing::Values(WaitingEnd{"Hopper", fn::velm_s36_hopper_behaviour},
                                           WaitingEnd{"Charger", fn::velm_s36_charger_behaviour}),
                         [](const auto& info) { return std::string{info.param.name}; });

TEST_F(Section36Minions, ADyingHopperFlattensTowardAYScaleOfThree) {
    set_double(0x802228A8, 0.5);
    set_double(0x802228B0, 0.25);
    object.state = 10;
    object.scale_x = 1.0f;
    object.scale_y = 1.0f;
    work.velocity_x = 3.0f;
    tick(fn::velm_s36_hopper_behaviour);
    EXPECT_EQ(work.velocity_x, 0.0f);
    EXPECT_EQ(object.scale_x, 0.75f);
    EXPECT_EQ(object.scale_z, 0.75f);
    EXPECT_EQ(object.scale_y, 1.5f);
    EXPECT_EQ(destroyed(), 0u);
}

// The flattening's steps are double: from 0.87 and 0.85 at a rate of 0.3, x - x g gives 0x3F1BE76D
// and y + (3 - y) g 0x3FBF5C29, each one unit from what the same steps give in single precision
// (worked out step by step in both).
TEST_F(Section36Minions, ADyingHopperFlattensInDoublePrecision) {
    set_double(0x802228A8, 0.5);
    set_double(0x802228B0, 0.3);
    object.state = 10;
    object.scale_x = 0.87f;
    object.scale_y = 0.85f;
    tick(fn::velm_s36_hopper_behaviour);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(object.scale_x.get()), 0x3F1BE76Du);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(object.scale_z.get()), 0x3F1BE76Du);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(object.scale_y.get()), 0x3FBF5C29u);
}

// The dying swimmer once its animation has ended: while its x scale is above the shrink (the
// compare in double precision) it loses the shrink each frame; at exactly the shrink, as below
// it, it is removed without waiting for the creature to let it go.
struct SwimmerEndCase {
    double shrink;
    float scale_x;
    std::uint32_t scale_after;
    std::size_t destroyed;
};

class SwimmerEnd : public Section36Minions, public ::testing::WithParamInterface<SwimmerEndCase> {};

TEST_P(SwimmerEnd, ItShrinksWhileAboveTheShrinkAndIsRemovedAtIt) {
    set_double(0x802228C0, GetParam().shrink);
    object.state = 10;
    work.first_call = 1;
    work.parent = 40;
    object.scale_x = GetParam().scale_x;
    object.scale_y = GetParam().scale_x;
    object.scale_z = GetParam().scale_x;
    tick(fn::velm_s36_swimmer_behaviour);
    EXPECT_EQ(destroyed(), 0u) << "its animation still runs";
    ended = 1;
    tick(fn::velm_s36_swimmer_behaviour);
    EXPECT_EQ(destroyed(), GetParam().destroyed);
    for (const float scale : {object.scale_x.get(), object.scale_z.get(), object.scale_y.get()}) {
        EXPECT_EQ(std::bit_cast<std::uint32_t>(scale), GetParam().scale_after);
    }
}

INSTANTIATE_TEST_SUITE_P(Scales, SwimmerEnd,
                         ::testing::Values(SwimmerEndCase{0.1, 0.3f, 0x3E4CCCCEu, 0},
                                           // 0.1f lies above the double 0.1: one last shrink, to
                                           // 0.1f - 0.1 = 1.49e-9.
                                           SwimmerEndCase{0.1, 0.1f, 0x30CCCCCDu, 0},
                                           SwimmerEndCase{0.125, 0.125f, 0x3E000000u, 1},
                                           SwimmerEndCase{0.125, 0.0625f, 0x3D800000u, 1}));

TEST_F(Section36Minions, TheChargersBurstIsAnEffectThirtyAboveItAtScaleTwo) {
    object.state = 10;
    work.parent = -1;
    tick(fn::velm_s36_charger_behaviour);
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_EQ(effects[0].x, 100.0f);
    EXPECT_EQ(effects[0].y, 530.0f);
    EXPECT_EQ(effects[0].z, 300.0f);
    EXPECT_EQ(effects[0].scale, 2.0f);
    EXPECT_EQ(destroyed(), 1u);
}

// The swimmer swimming (phase 2) with the stroke time below its turning window.
class SwimmerTurns : public Section36Minions {
protected:
    SwimmerTurns() {
        work.first_call = 1;
        set_counter(kMinionPhase, 2);
        work.heading = 100.0f;
        work.pitch = 30.0f;
        answer_float(fn0::velm_object_part_get_anim_time, time);
    }
    float time = 10.0f;
};

TEST_F(SwimmerTurns, TurnModeTwoKeepsTheHeadingAndLowersThePitchByTen) {
    set_counter(kMinionMode, 2);
    tick(fn::velm_s36_swimmer_behaviour);
    EXPECT_EQ(work.heading, 100.0f);
    EXPECT_EQ(work.pitch, 20.0f);
    EXPECT_EQ(object.rotation_y, 100.0f);
    EXPECT_EQ(object.rotation_x, 20.0f);
    EXPECT_EQ(work.speed, 0.0f);
    EXPECT_EQ(
        stage_overlay_test::g_world_equation_sites,
        (std::vector<std::uint32_t>{site::kSwimmerLowerHeadingSite, site::kSwimmerLowerPitchSite,
                                    site::kSwimmerTurnHeadingSite, site::kSwimmerTurnPitchSite, site::kSwimmerYawSite,
                                    site::kSwimmerPitchSite, site::kSwimmerRotationXSite}));
}

TEST_F(SwimmerTurns, AStrokeAtTimeZeroDrawsItsTurnModeThatFrame) {
    time = 0.0f;
    set_counter(kMinionMode, 0);
    draws = {3};
    tick(fn::velm_s36_swimmer_behaviour);
    EXPECT_EQ(counter(kMinionMode), 3);
    EXPECT_EQ(work.heading, 105.0f);
    EXPECT_EQ(work.pitch, 25.0f);
    EXPECT_EQ(work.value_float[4], 0.0f);
}

TEST_F(SwimmerTurns, PastTheWindowTheStrokeSpeedRisesToFortyAndFalls) {
    set_double(0x802228B8, 0.5);
    for (const auto& [t, speed] : {std::pair{60.0f, 3.0f}, std::pair{78.0f, 7.5f}, std::pair{80.0f, 4.0f}}) {
        time = t;
        tick(fn::velm_s36_swimmer_behaviour);
        EXPECT_EQ(work.speed, speed) << t;
    }
}

// A swimmer leaving the height band: put back 5 inside, its pitch reversed, turned away, so its
// displayed angles stay.
struct BandCase {
    float height;
    float put_back;
};

class SwimmerBand : public SwimmerTurns, public ::testing::WithParamInterface<BandCase> {};

TEST_P(SwimmerBand, ASwimmerCrossingABoundGoesBackFiveInsideWithItsPitchReversed) {
    time = 60.0f;
    object.y = GetParam().height;
    tick(fn::velm_s36_swimmer_behaviour);
    EXPECT_EQ(object.y, GetParam().put_back);
    EXPECT_EQ(work.pitch, 210.0f);
    EXPECT_EQ(counter(kMinionCount), 1);
    EXPECT_EQ(object.rotation_y, 40.0f);
    EXPECT_EQ(object.rotation_x, 10.0f);
    // The next turning window puts the motion back on the displayed angles.
    time = 10.0f;
    set_counter(kMinionMode, 9);
    object.y = 500.0f;
    tick(fn::velm_s36_swimmer_behaviour);
    EXPECT_EQ(work.heading, 40.0f);
    EXPECT_EQ(work.pitch, 10.0f);
    EXPECT_EQ(counter(kMinionCount), 0);
}

INSTANTIATE_TEST_SUITE_P(Heights, SwimmerBand, ::testing::Values(BandCase{199.5f, 205.0f}, BandCase{1200.5f, 1195.0f}));

TEST_F(Section36Minions, ASwimmerWaitsItsDrawnDelayThenSwimsAfterItsFirstAnimation) {
    draws = {-2};
    tick(fn::velm_s36_swimmer_behaviour);
    // 20 - 2 frames, the first of them this one.
    EXPECT_EQ(counter(kSwimmerStartDelay), 17);
    EXPECT_EQ(immunity(), (std::vector<std::uint32_t>{1}));
    for (int i = 0; i < 17; ++i) {
        tick(fn::velm_s36_swimmer_behaviour);
    }
    EXPECT_EQ(counter(kMinionPhase), 1);
    ended = 1;
    tick(fn::velm_s36_swimmer_behaviour);
    EXPECT_EQ(counter(kMinionPhase), 2);
    EXPECT_EQ(counter(kBounceOff), 1);
    EXPECT_EQ(immunity(), (std::vector<std::uint32_t>{1, 0}));
    EXPECT_EQ(animations_started(), (std::vector<std::uint32_t>{0, 2}));
}

TEST_F(Section36Minions, AChargerLeavesARisingPuffEveryThirdFrame) {
    work.first_call = 1;
    set_counter(kMinionPhase, 1);
    for (int i = 0; i < 7; ++i) {
        tick(fn::velm_s36_charger_behaviour);
    }
    ASSERT_EQ(groups.size(), 2u);
    for (const auto& puff : groups) {
        EXPECT_EQ(puff.list, kPuffList);
        EXPECT_EQ(puff.y, 610.0f);
        EXPECT_EQ(puff.yaw, 0.0f);
    }
    const velm_object_record puff{mem, stage_overlay_test::child_pool::kGroupRecord};
    const velm_object_work puff_work{mem, puff.work};
    EXPECT_EQ(puff_work.vertical_speed, 5.0f);
    EXPECT_EQ(puff_work.pitch, 270.0f);
    EXPECT_EQ(puff.scale_x, 0.7f);
    EXPECT_EQ(puff.scale_y, 0.7f);
    EXPECT_EQ(puff.scale_z, 0.7f);
}

// What a charger does when it touches the object of kind `kind`.
struct TouchCase {
    std::int16_t kind;
    bool ends;
};

class ChargerTouch : public Section36Minions, public ::testing::WithParamInterface<TouchCase> {};

TEST_P(ChargerTouch, OnlyASeekerEndsTheChargerAtOnce) {
    work.first_call = 1;
    set_counter(kMinionPhase, 1);
    set_counter(kBounceOff, 1);
    contact = 1;
    reversed = 300.0f;
    work.contact_slot = other_of_kind(GetParam().kind);
    tick(fn::velm_s36_charger_behaviour);
    EXPECT_EQ(object.state, GetParam().ends ? 10 : 1);
    EXPECT_EQ(object.rotation_y, GetParam().ends ? 40.0f : 300.0f);
    EXPECT_EQ(calls_to(fn3::velm_object_set_velocity_from_heading).size(), GetParam().ends ? 0u : 1u);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ChargerTouch,
                         ::testing::Values(TouchCase{442, true}, TouchCase{436, false}, TouchCase{443, false},
                                           TouchCase{0, false}));

TEST_F(Section36Minions, AContactSlotOutsideThePoolOnlyTurnsTheCharger) {
    work.first_call = 1;
    set_counter(kMinionPhase, 1);
    set_counter(kBounceOff, 1);
    contact = 1;
    reversed = 300.0f;
    work.contact_slot = 4000;
    tick(fn::velm_s36_charger_behaviour);
    EXPECT_EQ(object.state, 1);
    EXPECT_EQ(object.rotation_y, 300.0f);
}

TEST_F(Section36Minions, AChargerChargesSixtyFramesThenSlowsAndEndsWithItsLastAnimation) {
    set_double(0x802228D0, 0.5);
    work.first_call = 1;
    set_counter(kMinionPhase, 2);
    work.speed = 10.0f;
    turned = 77.0f;
    ended = 1;
    for (int i = 0; i < 60; ++i) {
        tick(fn::velm_s36_charger_behaviour);
    }
    EXPECT_EQ(object.state, 1);
    EXPECT_EQ(object.rotation_y, 77.0f);
    EXPECT_EQ(work.speed, 10.0f);
    EXPECT_EQ(animations_started(), (std::vector<std::uint32_t>{3}));
    tick(fn::velm_s36_charger_behaviour);
    EXPECT_EQ(work.speed, 9.5f);
    EXPECT_EQ(object.state, 10);
}

}  // namespace
}  // namespace section36_minions_test
