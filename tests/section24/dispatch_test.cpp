// The command and state dispatch on a planted idle actor: which commands each character's actor
// accepts and into which state, what each acceptance routine sets, the idle counter behind the
// idle face, and which state routine runs for each state.
#include "game/section00/object_parts.h"
#include "game/section00/sprite_anims.h"
#include "game/section24/actor_states.h"
#include "game/section24/command_dispatch.h"
#include "game/section24/shots.h"
#include "section24_fixture.h"
#include "test_support/minigame_lockstep.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace dispatch_test {

using namespace game::section24;

constexpr std::int32_t kCharacters = 6;

class Dispatch : public section24_test::Section24Test {
protected:
    Dispatch() {
        for (std::uint32_t c = 0; c < kCommandCount; ++c) {
            mem.set_f32(kTargetSpeeds + 4 * c, 100.0f + static_cast<float>(c));
        }
        for (std::uint32_t d = 0; d < 4; ++d) {
            mem.set_f32(kHeadingOffsets + 4 * d, 30.0f * static_cast<float>(d + 1));
        }
        // The actor's model and sprite are not planted: their animations never end.
        stand_in(game::section00::fn::velm_object_part_anim_ended,
                 [](std::uint8_t*, guest_context* c) { guest_return(c, 0); });
        stand_in(game::section00::fn::velm_object_part_start_sprite_anim);
    }
    // An idle actor of `character` standing still, given `command`.
    void plant_idle(std::int32_t character, std::int32_t command) const {
        actor().character = character;
        actor().state = -1;
        actor().state_step = 0;
        actor().speed = 0.0f;
        actor().target_speed = 7.0f;
        actor().turn_step = 3.5f;
        actor().behaviour_mode = 0;
        actor().animation = 0;
        actor().requested_animation = 0;
        actor().stuck_counter = 33;
        actor().recovery_counter = 0;
        actor().idle_ticks = 5;
        object(kActorSlot).rotation_y = 0.0f;
        mem.set_s32(kCommandWord, command);
    }
    void dispatch() { call(velm_s24_mini_801C7B34, {actor_object, kActorRecord}); }
    // The runs of the section's own routines: their first instruction, as the recorder hears it.
    std::size_t runs_of(std::uint32_t routine) const {
        std::size_t n = 0;
        for (const test_support::MinigameHookEvent& event : lockstep.events()) {
            n += event.kind == test_support::MinigameHookEvent::instruction && event.address == routine ? 1 : 0;
        }
        return n;
    }

    test_support::MinigameLockstep lockstep;
};

// The only character that may give a command, or -1 for every character.
std::int32_t command_character(std::int32_t c) {
    switch (c) {
        case 16:
        case 17:
        case 32:
            return 0;
        case 33:
        case 34:
            return 1;
        case 35:
        case 36:
            return 2;
        case 37:
        case 38:
            return 3;
        case 39:
        case 40:
            return 4;
        case 41:
        case 42:
        case 43:
            return 5;
        default:
            return -1;
    }
}

TEST_F(Dispatch, EachCharacterAcceptsItsCommandsIntoTheirStates) {
    for (std::int32_t c = 0; c < static_cast<std::int32_t>(kCommandCount); ++c) {
        for (std::int32_t character = 0; character < kCharacters; ++character) {
            SCOPED_TRACE("command " + std::to_string(c) + ", character " + std::to_string(character));
            plant_idle(character, c);
            const std::size_t fetches = runs_of(fn::velm_s24_fire_shot);
            dispatch();
            const std::int32_t gate = command_character(c);
            if (gate >= 0 && gate != character) {
                EXPECT_EQ(actor().state, -1);
                EXPECT_EQ(actor().state_step, 0);
                EXPECT_EQ(actor().target_speed, 7.0f);
                EXPECT_EQ(actor().stuck_counter, 33);
                EXPECT_EQ(actor().behaviour_mode, 0);
                continue;
            }
            const bool second_direction = c >= 26 && c <= 29;
            const std::int32_t state = c == 17 || c == 43 ? 17 : second_direction ? c - 26 : c;
            EXPECT_EQ(actor().state, state);
            EXPECT_EQ(mem.s32(kCommandWord), second_direction ? c - 26 : c);
            EXPECT_EQ(runs_of(fn::velm_s24_fire_shot) - fetches, c == 14 || c == 15 ? 1u : 0u);
            const bool speed = (c >= 9 && c <= 13) || (c >= 22 && c <= 25);
            const bool direction = c <= 3 || second_direction;
            if (speed) {
                EXPECT_EQ(actor().target_speed, 100.0f + static_cast<float>(c));
            } else if (direction) {
                EXPECT_EQ(actor().target_speed, 7.0f);
                // Directions 0-2 lie 30, 60 and 90 degrees off, within a quarter turn; 3 lies 120 off.
                const std::int32_t d = second_direction ? c - 26 : c;
                EXPECT_EQ(actor().turn_step, d < 3 ? -10.0f : 10.0f);
            } else {
                EXPECT_EQ(actor().target_speed, 0.0f);
            }
            EXPECT_EQ(actor().behaviour_mode, c == 17 || c == 43 ? 2 : 0);
            if (c == 14 || c == 15 || c == 17 || c == 43) {
                EXPECT_EQ(actor().requested_animation, c == 14 || c == 15 ? 6 : 7);
            }
            const bool clears = (c >= 18 && c <= 21) || c == 44;
            EXPECT_EQ(actor().stuck_counter, clears ? 0 : 33);
        }
    }
}

TEST_F(Dispatch, OutOfRangeCommandsAreNoCommand) {
    for (const std::int32_t c : {-1, 45, 46, 1000, -2}) {
        SCOPED_TRACE(c);
        plant_idle(0, c);
        dispatch();
        EXPECT_EQ(actor().state, -1);
        EXPECT_EQ(actor().state_step, 0);
    }
}

TEST_F(Dispatch, BusyActorDropsTheCommandButItResetsTheIdleTicks) {
    plant_idle(0, 9);
    actor().state = 12;
    actor().state_step = 1;
    dispatch();
    EXPECT_EQ(actor().state, 12);
    EXPECT_EQ(actor().target_speed, 7.0f);
    EXPECT_EQ(actor().idle_ticks, 0);
    EXPECT_EQ(runs_of(fn::velm_s24_approach_speed), 1u);  // state 12 runs on
}

struct DirectionCase {
    const char* name;
    float speed;
    float error;  // the direction's heading offset, the actor facing 0
    std::int32_t requested_animation;
    float turn_step;  // from 3.5
};

const DirectionCase kDirectionCases[] = {
    {"FastFacingAwayBrakes", 20.0f, 180.0f, 5, 3.5f},
    {"SlowFacingAwayTurnsRight", 10.0f, 180.0f, 0, 10.0f},
    {"SpeedSixteenIsNotFast", 16.0f, 180.0f, 0, 10.0f},
    {"FastAtAQuarterTurnTurnsLeft", 20.0f, 90.0f, 0, -10.0f},
    {"SlowAtAQuarterTurnTurnsLeft", 10.0f, 90.0f, 0, -10.0f},
    {"FastAtThreeQuartersTurnsRight", 20.0f, 270.0f, 0, 10.0f},
    {"FastJustInsideThreeQuartersBrakes", 20.0f, 269.5f, 5, 3.5f},
};

class Direction : public Dispatch, public ::testing::WithParamInterface<DirectionCase> {};

TEST_P(Direction, TurnsOrBrakes) {
    const DirectionCase& c = GetParam();
    plant_idle(3, 27);  // the second set's 27 stands for direction 1
    mem.set_f32(kHeadingOffsets + 4, c.error);
    actor().speed = c.speed;
    dispatch();
    EXPECT_EQ(mem.s32(kCommandWord), 1);
    EXPECT_EQ(actor().state, 1);
    EXPECT_EQ(actor().requested_animation, c.requested_animation);
    EXPECT_EQ(actor().turn_step, c.turn_step);
    EXPECT_EQ(runs_of(fn::velm_s24_move_turning), 1u);  // the actor moves: its state runs turning
}

INSTANTIATE_TEST_SUITE_P(Errors, Direction, ::testing::ValuesIn(kDirectionCases),
                         [](const ::testing::TestParamInfo<DirectionCase>& info) {
                             return std::string(info.param.name);
                         });

struct IdleCase {
    const char* name;
    std::int32_t command;
    float speed;
    std::int32_t ticks;
    std::int32_t ticks_after;
    std::int32_t face_after;  // from 1
};

const IdleCase kIdleCases[] = {
    {"StandingWithoutCommandCounts", -1, 0.0f, 99, 100, 1},
    {"HundredAndFirstTickShowsTheIdleFace", -1, 0.0f, 100, 100, 6},
    {"MovingDoesNotCount", -1, 0.5f, 40, 40, 1},
    {"AnOutOfRangeCommandIsACommandHere", 45, 0.0f, 40, 0, 1},
};

class IdleTicks : public Dispatch, public ::testing::WithParamInterface<IdleCase> {};

TEST_P(IdleTicks, CountTowardTheIdleFace) {
    const IdleCase& c = GetParam();
    plant_idle(0, c.command);
    actor().speed = c.speed;
    actor().idle_ticks = c.ticks;
    actor().face_index = 1;
    dispatch();
    EXPECT_EQ(actor().idle_ticks, c.ticks_after);
    EXPECT_EQ(actor().face_index, c.face_after);
}

INSTANTIATE_TEST_SUITE_P(Ticks, IdleTicks, ::testing::ValuesIn(kIdleCases),
                         [](const ::testing::TestParamInfo<IdleCase>& info) { return std::string(info.param.name); });

TEST_F(Dispatch, RecoveryRunsFirstExceptForTheGetUpCommand) {
    plant_idle(0, 3);
    actor().recovery_counter = 12;
    dispatch();
    EXPECT_EQ(runs_of(fn::velm_s24_recover_step), 1u);
    EXPECT_EQ(mem.s32(kCommandWord), -1);  // the recovery discards the command
    EXPECT_EQ(actor().state, -1);
    lockstep.clear_events();
    plant_idle(0, 18);
    actor().recovery_counter = 12;
    dispatch();
    EXPECT_EQ(runs_of(fn::velm_s24_recover_step), 0u);
    EXPECT_EQ(actor().state, 18);
    EXPECT_EQ(actor().recovery_counter, 0);
    EXPECT_EQ(actor().stuck_counter, 0);
}

// The routine each state runs for a character (0 for none).
std::uint32_t state_routine(std::int32_t s, std::int32_t character, bool moving) {
    if ((s >= 0 && s <= 3) || (s >= 26 && s <= 29)) {
        return moving ? fn::velm_s24_move_turning : fn::velm_s24_turn_in_place;
    }
    if ((s >= 9 && s <= 13) || (s >= 22 && s <= 25)) {
        return fn::velm_s24_approach_speed;
    }
    if (s == 14 || s == 15) {
        return fn::velm_s24_stop_and_play;
    }
    if (s == 19 || s == 44) {
        return fn::velm_s24_trick_then_idle;
    }
    if (s == 17 || s == 43) {
        return character == (s == 17 ? 0 : 5) ? fn::velm_s24_rest_step : 0;
    }
    if (s == 16 || s == 32) {
        return character == 0 ? fn::velm_s24_trick_then_state5 : 0;
    }
    if (s >= 33 && s <= 42) {
        return character == (s - 31) / 2 ? fn::velm_s24_trick_then_state5 : 0;
    }
    if ((s >= 4 && s <= 8) || s == 18 || s == 20 || s == 21 || s == 30 || s == 31) {
        return fn::velm_s24_coast_to_stop;
    }
    return 0;
}

TEST_F(Dispatch, EachStateRunsItsRoutine) {
    const std::uint32_t routines[] = {fn::velm_s24_turn_in_place,     fn::velm_s24_move_turning,
                                      fn::velm_s24_approach_speed,    fn::velm_s24_stop_and_play,
                                      fn::velm_s24_trick_then_idle,   fn::velm_s24_rest_step,
                                      fn::velm_s24_trick_then_state5, fn::velm_s24_coast_to_stop};
    for (std::int32_t s = -1; s <= 46; ++s) {
        for (std::int32_t character = 0; character < kCharacters; ++character) {
            for (const bool moving : {false, true}) {
                SCOPED_TRACE("state " + std::to_string(s) + ", character " + std::to_string(character));
                plant_idle(character, -1);
                actor().state = s;
                actor().state_step = 2;  // busy: no command is taken
                actor().speed = moving ? 0.25f : 0.0f;
                lockstep.clear_events();
                dispatch();
                const std::uint32_t expected = state_routine(s, character, moving);
                for (const std::uint32_t routine : routines) {
                    EXPECT_EQ(runs_of(routine), routine == expected ? 1u : 0u) << std::hex << routine;
                }
            }
        }
    }
}

}  // namespace dispatch_test
