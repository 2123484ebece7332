// The actor's motion update on a planted actor: the heading turned by the turn step, the velocity
// along the new heading, the one-tick turn-around, and the animation switch with the cycle
// position carried into a locomotion cycle, read off the part functions' stand-ins.
#include "game/section00/math.h"
#include "game/section00/object_parts.h"
#include "game/section00/sprite_anims.h"
#include "game/section24/actor_motion.h"
#include "section24_fixture.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>

namespace motion_test {

using namespace game::section24;
namespace s0 = game::section00;

constexpr double kRadiansPerDegree = 0.017453292519943295;

class Motion : public section24_test::Section24Test {
protected:
    Motion() {
        mem.set_f64(kDegreesToRadians, kRadiansPerDegree);
        mem.set_f64(kUnsignedBias, 4294967296.0);
        stand_in(s0::fn::velm_object_part_get_anim_time,
                 [this](std::uint8_t*, guest_context* c) { guest_return_f32(c, time); });
        stand_in(s0::fn::velm_object_part_get_anim_length, [this](std::uint8_t*, guest_context* c) {
            guest_return_f32(c, switched ? length_after : length_before);
        });
        stand_in(s0::fn::velm_object_part_set_animation, [this](std::uint8_t*, guest_context*) { switched = true; });
        stand_in(s0::fn::velm_object_part_set_anim_time);
    }
    void update() { call(velm_s24_actor_motion_update, {actor_object, kActorRecord}); }
    float yaw() const { return object(kActorSlot).rotation_y; }

    float time = 0.0f;
    float length_before = 1.0f;
    float length_after = 1.0f;
    bool switched = false;
};

TEST_F(Motion, TurnsTheHeadingAndMovesAlongTheNewOne) {
    object(kActorSlot).rotation_y = 350.0f;
    actor().turn_step = 20.0f;
    actor().speed = 4.5f;
    update();
    EXPECT_EQ(yaw(), 10.0f);
    // The angle in radians is formed in double from the new heading and rounded to single.
    const float radians = static_cast<float>(10.0 * kRadiansPerDegree);
    EXPECT_EQ(actor().velocity_x, 4.5f * call_f(velm_sinf, radians));
    EXPECT_EQ(actor().velocity_z, 4.5f * call_f(velm_cosf, radians));
    EXPECT_EQ(actor().turn_step, 20.0f);
}

struct TurnCase {
    const char* name;
    float turn_step;
    float yaw_after;  // from 90
    float turn_after;
};

const TurnCase kTurnCases[] = {
    {"TurnAroundOnce", 180.0f, 270.0f, 0.0f},
    {"JustUnderATurnAroundStays", 179.0f, 269.0f, 179.0f},
    {"BackwardTurnAroundStays", -180.0f, 270.0f, -180.0f},
};

class TurnStep : public Motion, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(TurnStep, TurnsTheHeading) {
    const TurnCase& c = GetParam();
    object(kActorSlot).rotation_y = 90.0f;
    actor().turn_step = c.turn_step;
    update();
    EXPECT_EQ(yaw(), c.yaw_after);
    EXPECT_EQ(actor().turn_step, c.turn_after);
}

INSTANTIATE_TEST_SUITE_P(Steps, TurnStep, ::testing::ValuesIn(kTurnCases),
                         [](const ::testing::TestParamInfo<TurnCase>& info) { return std::string(info.param.name); });

struct SwitchCase {
    const char* name;
    std::int32_t current, requested;
    float time, length_before, length_after;
    bool reads_the_old_time;
    std::optional<float> start;  // the time the new animation is set to, when it is set
};

const SwitchCase kSwitchCases[] = {
    // 31 × 0.4 = 12.4: frame 12, already even.
    {"FortyPercentIntoAThirtyOneFrameCycleStartsAtTwelve", 2, 3, 12.0f, 30.0f, 31.0f, true, 12.0f},
    // 31 × 27/62 = 13.5: frame 13, made even.
    {"OddFrameIsMadeEven", 1, 2, 27.0f, 62.0f, 31.0f, true, 12.0f},
    // 31 × 0.25 = 7.75: frame 7, made even.
    {"StandingIntoACycleCarriesTheStandingFraction", 0, 1, 10.0f, 40.0f, 31.0f, true, 6.0f},
    {"IntoAnotherAnimationStartsAtZero", 1, 7, 12.0f, 30.0f, 31.0f, false, std::nullopt},
    // 31 × -0.5 = -15.5: frame -15, even -16, converted as unsigned: 4294967280 rounds to 2^32.
    {"FrameWithItsSignBitSetConvertsAsUnsigned", 2, 3, -10.0f, 20.0f, 31.0f, true, 4294967296.0f},
};

class AnimationSwitch : public Motion, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(AnimationSwitch, StartsTheRequestedAnimation) {
    const SwitchCase& c = GetParam();
    actor().animation = c.current;
    actor().requested_animation = c.requested;
    time = c.time;
    length_before = c.length_before;
    length_after = c.length_after;
    update();
    EXPECT_EQ(actor().animation, c.requested);
    const auto set = calls_of(s0::fn::velm_object_part_set_animation);
    ASSERT_EQ(set.size(), 1u);
    EXPECT_EQ(set[0].args[0], actor_object);
    EXPECT_EQ(set[0].args[1], 0u);
    EXPECT_EQ(set[0].args[2], static_cast<std::uint32_t>(c.requested));
    EXPECT_EQ(calls_of(s0::fn::velm_object_part_get_anim_time).size(), c.reads_the_old_time ? 1u : 0u);
    const auto started = calls_of(s0::fn::velm_object_part_set_anim_time);
    if (c.start) {
        ASSERT_EQ(started.size(), 1u);
        EXPECT_EQ(started[0].args[1], 0u);
        EXPECT_EQ(started[0].args[2], std::bit_cast<std::uint32_t>(*c.start));
    } else {
        EXPECT_TRUE(started.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Switches, AnimationSwitch, ::testing::ValuesIn(kSwitchCases),
                         [](const ::testing::TestParamInfo<SwitchCase>& info) { return std::string(info.param.name); });

TEST_F(Motion, TheRequestedAnimationPlayingIsNotRestarted) {
    actor().animation = 3;
    actor().requested_animation = 3;
    update();
    EXPECT_TRUE(calls_of(s0::fn::velm_object_part_set_animation).empty());
    EXPECT_TRUE(calls_of(s0::fn::velm_object_part_set_anim_time).empty());
}

class Result : public Motion {
protected:
    Result() {
        mem.set_f64(kResultGoalFraction, 0.5);
        mem.set_s32(kGoalCount, 10);
        stand_in(s0::fn::velm_object_part_anim_ended,
                 [this](std::uint8_t*, guest_context* c) { guest_return(c, ended ? 1 : 0); });
        stand_ins({s0::fn::velm_object_part_set_anim_paused, s0::fn::velm_object_part_start_sprite_anim});
        length_before = 59.5f;
        length_after = 59.5f;
    }
    void step() { call(velm_s24_mini_801C8164, {0, actor_object}); }
    bool ended = false;
};

TEST_F(Result, TheFirstTickOnlyAsksForTheAnimation) {
    actor().collected = 6;
    actor().requested_animation = 0;
    actor().animation = 0;
    step();
    EXPECT_EQ(actor().requested_animation, kGoodResultAnimation);
    EXPECT_EQ(actor().animation, kGoodResultAnimation);  // the motion update switched it this tick
    EXPECT_TRUE(calls_of(s0::fn::velm_object_part_start_sprite_anim).empty());
}

TEST_F(Result, TheGoodResultNeedsMoreThanTheGoalFraction) {
    for (const auto& [collected, animation, script] :
         {std::tuple{6, kGoodResultAnimation, kGoodResultFace}, std::tuple{5, kPoorResultAnimation, kPoorResultFace}}) {
        actor().collected = collected;
        actor().requested_animation = animation;
        actor().animation = animation;
        step();
        EXPECT_EQ(actor().requested_animation, animation);
        const auto started = calls_of(s0::fn::velm_object_part_start_sprite_anim);
        ASSERT_FALSE(started.empty());
        EXPECT_EQ(started.back().args[1], 2u);
        EXPECT_EQ(started.back().args[2], script);
    }
}

struct RuleCase {
    std::int32_t character;
    bool good;
    float loop_frame;  // -1: hold
};

const RuleCase kRuleCases[] = {
    {0, true, -1.0f},  {1, true, 64.0f},  {2, true, -1.0f},  {3, true, -1.0f},  {4, true, -1.0f},  {5, true, 12.0f},
    {0, false, 48.0f}, {1, false, -1.0f}, {2, false, 80.0f}, {3, false, -1.0f}, {4, false, -1.0f}, {5, false, 96.0f},
};

class ResultRule : public Result, public ::testing::WithParamInterface<RuleCase> {};

TEST_P(ResultRule, ActsWhenTheAnimationEnds) {
    const RuleCase& c = GetParam();
    actor().character = c.character;
    actor().collected = c.good ? 8 : 2;
    const std::int32_t animation = c.good ? kGoodResultAnimation : kPoorResultAnimation;
    actor().requested_animation = animation;
    actor().animation = animation;
    step();  // playing: nothing is held or restarted
    EXPECT_TRUE(calls_of(s0::fn::velm_object_part_set_anim_time).empty());
    ended = true;
    step();
    const auto times = calls_of(s0::fn::velm_object_part_set_anim_time);
    ASSERT_EQ(times.size(), 1u);
    EXPECT_EQ(times[0].args[0], actor_object);
    EXPECT_EQ(times[0].args[1], 0u);
    const bool hold = c.loop_frame < 0.0f;
    EXPECT_EQ(times[0].args[2], std::bit_cast<std::uint32_t>(hold ? 59.0f : c.loop_frame));
    const auto pauses = calls_of(s0::fn::velm_object_part_set_anim_paused);
    ASSERT_EQ(pauses.size(), hold ? 1u : 0u);
    if (hold) {
        EXPECT_EQ(pauses[0].args[2], 1u);
    }
}

INSTANTIATE_TEST_SUITE_P(Characters, ResultRule, ::testing::ValuesIn(kRuleCases),
                         [](const ::testing::TestParamInfo<RuleCase>& info) {
                             return std::string(info.param.good ? "Good" : "Poor") +
                                    std::to_string(info.param.character);
                         });

TEST_F(Result, ACharacterOutsideTheTablesHasNoRule) {
    for (const std::int32_t character : {6, -1}) {
        actor().character = character;
        actor().collected = 8;
        actor().requested_animation = kGoodResultAnimation;
        actor().animation = kGoodResultAnimation;
        ended = true;
        step();
    }
    EXPECT_TRUE(calls_of(s0::fn::velm_object_part_set_anim_time).empty());
    EXPECT_EQ(calls_of(s0::fn::velm_object_part_start_sprite_anim).size(), 2u);
}

}  // namespace motion_test
