// The actor's state routines on a planted actor, the model's animation end and the face sprite
// stood in: braking, the speed bands, approaching a speed, the turns toward a heading, the tricks'
// steps, the lying pose and the recovery's commands.
#include "game/section00/object_parts.h"
#include "game/section00/sprite_anims.h"
#include "game/section24/actor_states.h"
#include "game/section24/command_dispatch.h"
#include "section24_fixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace states_test {

using namespace game::section24;
namespace s0 = game::section00;

constexpr float kBand1 = 3.0f;
constexpr float kBand2 = 6.0f;
constexpr float kBand3 = 12.0f;

class States : public section24_test::Section24Test {
protected:
    States() {
        mem.set_f32(kSpeedBand1, kBand1);
        mem.set_f32(kSpeedBand2, kBand2);
        mem.set_f32(kSpeedBand3, kBand3);
        mem.set_f64(kDeceleration, 0.5);
        mem.set_f64(kAcceleration, 0.5);
        for (std::uint32_t d = 0; d < 4; ++d) {
            mem.set_f32(kHeadingOffsets + 4 * d, 0.0f);
        }
        stand_in(s0::fn::velm_object_part_anim_ended,
                 [this](std::uint8_t*, guest_context* c) { guest_return(c, ended ? 1 : 0); });
        stand_in(s0::fn::velm_object_part_start_sprite_anim);
        actor().state = 1;
        actor().state_step = 1;
    }
    void run(guest_func routine) { call(routine, {actor_object, kActorRecord}); }
    // The script of the face sprite's last start, 0 for none.
    std::uint32_t face_script() const {
        const auto starts = calls_of(s0::fn::velm_object_part_start_sprite_anim);
        return starts.empty() ? 0 : starts.back().args[2];
    }
    bool ended = false;
};

TEST_F(States, CoastingFromOneStopsInOneTick) {
    actor().speed = 1.0f;
    actor().requested_animation = 2;
    run(velm_s24_coast_to_stop);
    EXPECT_EQ(actor().speed, 0.0f);
    EXPECT_EQ(actor().requested_animation, 0);
    EXPECT_EQ(actor().state_step, 0);
    EXPECT_EQ(face_script(), kNormalFace);
}

struct BandCase {
    const char* name;
    float speed;  // before the brake of 2.0
    std::int32_t requested;
    std::int32_t step;
};

// B1 3.0, B2 6.0, B3 12.0.
const BandCase kBandCases[] = {
    {"AboveTheTopBandAsksForTheMiddleCycleOnly", 20.0f, 2, 0},
    {"BetweenTheUpperBands", 10.0f, 2, 0},
    {"OnTheSecondBand", 8.0f, 1, 0},
    {"OnTheFirstBandStands", 5.0f, 0, 0},
    {"StoppingAnimationIsLeftToPlay", 20.0f, 4, 1},
};

class CoastBands : public States, public ::testing::WithParamInterface<BandCase> {};

TEST_P(CoastBands, PickTheCycleBySpeed) {
    const BandCase& c = GetParam();
    actor().speed = c.speed;
    actor().requested_animation = c.requested == 4 ? 4 : 9;
    run(velm_s24_coast_to_stop);
    EXPECT_EQ(actor().speed, c.speed - 2.0f);
    EXPECT_EQ(actor().requested_animation, c.requested);
    EXPECT_EQ(actor().state_step, c.step);
}

INSTANTIATE_TEST_SUITE_P(Speeds, CoastBands, ::testing::ValuesIn(kBandCases),
                         [](const ::testing::TestParamInfo<BandCase>& info) { return std::string(info.param.name); });

TEST_F(States, ApproachingFallsToZeroNotTheTargetAndRisesBackToIt) {
    actor().speed = 5.0f;
    actor().target_speed = 4.9f;
    actor().animation = 1;
    run(velm_s24_approach_speed);
    EXPECT_EQ(actor().speed, 4.5f);
    EXPECT_EQ(actor().requested_animation, 1);  // 4.5 lies within the second band
    EXPECT_EQ(actor().state_step, 0);
    run(velm_s24_approach_speed);
    EXPECT_EQ(actor().speed, 4.9f);  // 4.5 + 0.5 in double is 5.0: held at the target
}

TEST_F(States, ApproachingInDoublePrecision) {
    actor().speed = 0.1f;
    actor().target_speed = 20.0f;
    actor().animation = 5;  // a special animation: the cycle is left alone
    actor().requested_animation = 5;
    run(velm_s24_approach_speed);
    EXPECT_EQ(actor().speed, static_cast<float>(static_cast<double>(0.1f) + 0.5));
    EXPECT_EQ(actor().requested_animation, 5);
    EXPECT_EQ(actor().state_step, 1);
}

struct ApproachBandCase {
    const char* name;
    float target;
    std::int32_t requested;
};

const ApproachBandCase kApproachBands[] = {
    {"SecondBandIsTheSlowCycle", 6.0f, 1},
    {"ThirdBandIsTheMiddleCycle", 12.0f, 2},
    {"AboveTheBandsIsTheFastCycle", 12.5f, 3},
};

class ApproachBands : public States, public ::testing::WithParamInterface<ApproachBandCase> {};

TEST_P(ApproachBands, PickTheCycle) {
    const ApproachBandCase& c = GetParam();
    actor().speed = c.target;
    actor().target_speed = c.target;
    actor().animation = 3;
    run(velm_s24_approach_speed);
    EXPECT_EQ(actor().speed, c.target);
    EXPECT_EQ(actor().requested_animation, c.requested);
}

INSTANTIATE_TEST_SUITE_P(Speeds, ApproachBands, ::testing::ValuesIn(kApproachBands),
                         [](const ::testing::TestParamInfo<ApproachBandCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(States, BrakingFromOneAndAHalfTurnsAboutInOneTick) {
    actor().speed = 1.5f;
    actor().requested_animation = 5;
    actor().target_speed = 8.0f;
    actor().turn_step = -10.0f;
    run(velm_s24_move_turning);
    EXPECT_EQ(actor().speed, 0.0f);
    EXPECT_EQ(actor().turn_step, 180.0f);
    EXPECT_EQ(actor().state, 12);
    EXPECT_EQ(actor().requested_animation, 3);
    EXPECT_EQ(actor().state_step, 0);
    EXPECT_EQ(actor().target_speed, 8.0f);
}

TEST_F(States, BrakingStillMovingKeepsTheState) {
    actor().speed = 2.5f;
    actor().requested_animation = 5;
    actor().turn_step = -10.0f;
    run(velm_s24_move_turning);
    EXPECT_EQ(actor().speed, 0.5f);
    EXPECT_EQ(actor().turn_step, -10.0f);
    EXPECT_EQ(actor().state, 1);
    EXPECT_EQ(actor().state_step, 1);
}

struct ReachCase {
    const char* name;
    float yaw;  // direction 1's offset is 0: the error is the yaw
    float target;
    std::int32_t state;
    std::int32_t step;
    float turn_step;  // from 10
};

const ReachCase kReachCases[] = {
    {"ReachedAtWalkingTargetGivesStateNine", 0.0f, 9.0f, 9, 0, 0.0f},
    {"ReachedAtAnotherTargetGivesStateEleven", 0.0f, 9.5f, 11, 0, 0.0f},
    {"NotReachedTurnsOn", 350.0f, 9.0f, 1, 1, 10.0f},
};

class MoveTurning : public States, public ::testing::WithParamInterface<ReachCase> {};

TEST_P(MoveTurning, EndsTheTurnAtTheHeading) {
    const ReachCase& c = GetParam();
    object(kActorSlot).rotation_y = c.yaw;
    actor().speed = 4.0f;
    actor().target_speed = c.target;
    actor().turn_step = 10.0f;
    actor().requested_animation = 2;
    run(velm_s24_move_turning);
    EXPECT_EQ(actor().state, c.state);
    EXPECT_EQ(actor().state_step, c.step);
    EXPECT_EQ(actor().turn_step, c.turn_step);
    EXPECT_EQ(actor().speed, 4.0f);
}

INSTANTIATE_TEST_SUITE_P(Headings, MoveTurning, ::testing::ValuesIn(kReachCases),
                         [](const ::testing::TestParamInfo<ReachCase>& info) { return std::string(info.param.name); });

TEST_F(States, TurningInPlace) {
    object(kActorSlot).rotation_y = 40.0f;
    actor().turn_step = -10.0f;
    run(velm_s24_turn_in_place);
    EXPECT_EQ(actor().requested_animation, 1);
    EXPECT_EQ(actor().state_step, 1);
    object(kActorSlot).rotation_y = 0.0f;
    run(velm_s24_turn_in_place);
    EXPECT_EQ(actor().turn_step, 0.0f);
    EXPECT_EQ(actor().requested_animation, 0);
    EXPECT_EQ(actor().state_step, 0);
}

struct TrickTurnCase {
    const char* name;
    float error;  // the yaw, the trick heading's offset 0
    float turn_step;
};

const TrickTurnCase kTrickTurns[] = {
    {"HalfTurnAwayTurnsRight", 180.0f, 10.0f},
    {"JustUnderHalfTurnsLeft", 179.0f, -10.0f},
    {"JustOverHalfTurnsRight", 181.0f, 10.0f},
};

class TrickTurn : public States, public ::testing::WithParamInterface<TrickTurnCase> {};

TEST_P(TrickTurn, BothTricksTurnTheSameWay) {
    const TrickTurnCase& c = GetParam();
    for (const guest_func routine : {velm_s24_trick_then_state5, velm_s24_trick_then_idle}) {
        object(kActorSlot).rotation_y = c.error;
        actor().state_step = 2;
        actor().turn_step = 0.0f;
        actor().requested_animation = 0;
        run(routine);
        EXPECT_EQ(actor().turn_step, c.turn_step);
        EXPECT_EQ(actor().requested_animation, 1);
        EXPECT_EQ(actor().state_step, 2);
    }
}

INSTANTIATE_TEST_SUITE_P(Errors, TrickTurn, ::testing::ValuesIn(kTrickTurns),
                         [](const ::testing::TestParamInfo<TrickTurnCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(States, TrickThenStateFiveRunsItsThreeSteps) {
    actor().state = 33;
    actor().speed = 1.0f;
    object(kActorSlot).rotation_y = 0.0f;
    run(velm_s24_trick_then_state5);  // brakes to a stop
    EXPECT_EQ(actor().speed, 0.0f);
    EXPECT_EQ(actor().state_step, 2);
    EXPECT_EQ(actor().requested_animation, 0);
    run(velm_s24_trick_then_state5);  // faces the heading already
    EXPECT_EQ(actor().requested_animation, 12);
    EXPECT_EQ(actor().state_step, 3);
    run(velm_s24_trick_then_state5);  // the trick plays on
    EXPECT_EQ(actor().state, 33);
    ended = true;
    run(velm_s24_trick_then_state5);
    EXPECT_EQ(actor().state, 5);
    EXPECT_EQ(actor().state_step, 0);
    EXPECT_EQ(actor().requested_animation, 0);
}

TEST_F(States, TrickThenIdleEndsIdleInItsState) {
    actor().state = 44;
    actor().state_step = 2;
    object(kActorSlot).rotation_y = 0.0f;
    run(velm_s24_trick_then_idle);
    EXPECT_EQ(actor().requested_animation, 15);
    EXPECT_EQ(actor().state_step, 3);
    EXPECT_EQ(face_script(), kNormalFace);
    ended = true;
    run(velm_s24_trick_then_idle);
    EXPECT_EQ(actor().requested_animation, 0);
    EXPECT_EQ(actor().state_step, 0);
    EXPECT_EQ(actor().state, 44);
}

TEST_F(States, StopAndPlayBrakesAndEndsWithTheAnimation) {
    actor().speed = 3.0f;
    actor().turn_step = 10.0f;
    actor().requested_animation = 6;
    run(velm_s24_stop_and_play);
    EXPECT_EQ(actor().speed, 1.0f);
    EXPECT_EQ(actor().turn_step, 0.0f);
    EXPECT_EQ(actor().requested_animation, 6);
    ended = true;
    run(velm_s24_stop_and_play);
    EXPECT_EQ(actor().speed, 0.0f);
    EXPECT_EQ(actor().requested_animation, 0);
    EXPECT_EQ(actor().state_step, 0);
}

TEST_F(States, LyingDownTakesTheGetUpCommandOnlyOnceStill) {
    actor().behaviour_mode = 2;
    actor().state = 17;
    actor().requested_animation = 7;
    actor().speed = 4.0f;
    actor().stuck_counter = 70;
    actor().target_speed = 6.5f;
    actor().recovery_counter = 13;
    mem.set_s32(kCommandWord, 19);
    run(velm_s24_rest_step);  // lying down: the command is ignored
    EXPECT_EQ(actor().speed, 0.0f);
    EXPECT_EQ(actor().requested_animation, 7);
    EXPECT_EQ(actor().behaviour_mode, 2);
    ended = true;
    run(velm_s24_rest_step);
    EXPECT_EQ(actor().requested_animation, 10);
    run(velm_s24_rest_step);
    EXPECT_EQ(actor().requested_animation, 11);
    EXPECT_EQ(actor().state_step, 0);
    EXPECT_EQ(face_script(), kNormalFace);
    mem.set_s32(kCommandWord, 18);
    run(velm_s24_rest_step);  // lying still: another command changes nothing
    EXPECT_EQ(actor().behaviour_mode, 2);
    mem.set_s32(kCommandWord, 19);
    run(velm_s24_rest_step);
    EXPECT_EQ(actor().requested_animation, 15);
    EXPECT_EQ(actor().behaviour_mode, 0);
    EXPECT_EQ(actor().state, 19);
    EXPECT_EQ(actor().state_step, 1);
    EXPECT_EQ(actor().stuck_counter, 0);
    EXPECT_EQ(actor().target_speed, 0.0f);
    EXPECT_EQ(actor().recovery_counter, 0);
}

TEST_F(States, RestEndingAnyOtherAnimationLiesDown) {
    actor().requested_animation = 3;
    ended = true;
    run(velm_s24_rest_step);
    EXPECT_EQ(actor().requested_animation, 7);
}

// The recovery's first run after the stuck reaction issues a command; then every 37th.
TEST_F(States, RecoveryIssuesACommandOnItsFirstRunAndEveryThirtySeventh) {
    actor().recovery_counter = 40;
    actor().requested_animation = 2;
    actor().target_speed = 30.0f;
    actor().speed = 5.0f;
    std::vector<int> issued;
    for (int run_number = 1; run_number <= 80; ++run_number) {
        mem.set_s32(kCommandWord, 7);  // a command given in the same tick
        run(velm_s24_recover_step);
        const std::int32_t word = mem.s32(kCommandWord);
        if (word != -1) {
            issued.push_back(run_number);
            EXPECT_GE(word, 0);
            EXPECT_LT(word, 4);  // a random direction: the actor is fast
        }
        EXPECT_GE(actor().recovery_counter, 4);
    }
    EXPECT_EQ(issued, (std::vector<int>{1, 38, 75}));
    EXPECT_EQ(face_script(), kRecoveringFace);
}

TEST_F(States, RecoveryWalksFastWhenSlowOrStanding) {
    for (const auto& [target, speed] : {std::pair{24.5f, 5.0f}, std::pair{30.0f, 0.0f}}) {
        actor().recovery_counter = 40;
        actor().requested_animation = 2;
        actor().target_speed = target;
        actor().speed = speed;
        run(velm_s24_recover_step);
        EXPECT_EQ(mem.s32(kCommandWord), 12);
        EXPECT_EQ(actor().recovery_counter, 39);
    }
}

TEST_F(States, RecoveryWaitsForTheStuckReactionToPlayOut) {
    actor().recovery_counter = 40;
    actor().requested_animation = kStuckAnimation;
    mem.set_s32(kCommandWord, 7);
    run(velm_s24_recover_step);
    EXPECT_EQ(actor().recovery_counter, 40);
    EXPECT_EQ(actor().requested_animation, kStuckAnimation);
    EXPECT_EQ(mem.s32(kCommandWord), 7);
    ended = true;
    run(velm_s24_recover_step);
    EXPECT_EQ(actor().requested_animation, 2);
    EXPECT_EQ(actor().recovery_counter, 40);
}

TEST_F(States, AcceptanceRoutinesSetTheirFields) {
    actor().animation = 3;
    actor().target_speed = 5.0f;
    mem.set_s32(kCommandWord, 7);
    run(velm_s24_accept_action);
    EXPECT_EQ(actor().requested_animation, 4);
    EXPECT_EQ(actor().target_speed, 0.0f);
    EXPECT_EQ(actor().state, 7);
    EXPECT_EQ(actor().state_step, 1);
    actor().requested_animation = 2;
    mem.set_f32(kTargetSpeeds + 4 * 10, 13.5f);
    mem.set_s32(kCommandWord, 10);
    run(velm_s24_accept_speed);
    EXPECT_EQ(actor().requested_animation, 2);  // only a standing actor starts the slow cycle
    EXPECT_EQ(actor().target_speed, 13.5f);
    EXPECT_EQ(actor().state, 10);
    mem.set_s32(kCommandWord, 20);
    run(velm_s24_accept_closing_action);
    EXPECT_EQ(actor().requested_animation, 15);
    EXPECT_EQ(actor().state, 20);
}

}  // namespace states_test
