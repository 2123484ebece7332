// The actor's tick through its dispatcher on a planted course: the step of each phase, the steps
// that run in every phase (the move, the view point, the animations, the pickup), the play step's
// B button and commands, the halt after play and the goal check; and its report to the recorder.
#include "game/section00/addresses.h"
#include "game/section00/collision.h"
#include "game/section00/object_parts.h"
#include "game/section00/sprite_anims.h"
#include "game/section03/addresses.h"
#include "game/section24/actor_dispatch.h"
#include "game/section24/actor_motion.h"
#include "game/section24/actor_movement.h"
#include "game/section24/actor_states.h"
#include "game/section24/command_dispatch.h"
#include "game/section24/command_input.h"
#include "game/section24/item_pickup.h"
#include "game/section24/shots.h"
#include "section24_fixture.h"
#include "test_support/minigame_lockstep.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <set>
#include <string>
#include <utility>

namespace actor_tick_test {

using namespace game::section24;
namespace s0 = game::section00;
namespace s3 = game::section03;
using test_support::MinigameHookEvent;

class ActorTick : public section24_test::Section24Test {
protected:
    ActorTick() {
        mem.set_f64(kDegreesToRadians, 0.017453292519943295);
        mem.set_f64(kUnsignedBias, 4294967296.0);
        stand_ins({s0::fn::velm_object_part_set_anim_paused, s0::fn::velm_object_part_advance_anim,
                   s0::fn::velm_object_part_sprite_anim_step, s0::fn::velm_object_part_start_sprite_anim,
                   s0::fn::velm_object_part_set_animation, s0::fn::velm_object_part_set_anim_time});
        stand_in(s0::fn::velm_object_part_anim_ended, [](std::uint8_t*, guest_context* c) { guest_return(c, 0); });
        stand_in(s0::fn::velm_object_part_get_anim_length,
                 [](std::uint8_t*, guest_context* c) { guest_return_f32(c, 30.0f); });
        stand_in(s0::fn::velm_object_part_get_anim_time,
                 [](std::uint8_t*, guest_context* c) { guest_return_f32(c, 3.0f); });
        stand_in(s0::fn::velm_collision_query_height,
                 [this](std::uint8_t*, guest_context*) { mem.set_f32(s0::collision::kGroundResult, -6.5f); });
        // An open course: the box table's end record first.
        place(kActorSlot, 100.0f, 0.0f, 200.0f);
        mem.set_s32(kGoalCount, 20);
        actor().state = -1;
        mem.set_s32(kCommandWord, -1);
    }
    void tick() { call(velm_s24_mini_801C8BA8, {kActorSlot}); }
    std::size_t count_of(std::uint32_t address) const { return calls_of(address).size(); }
    void press(std::uint16_t buttons) const { mem.set_u16(s0::kPadNewlyPressed + 2, buttons); }

    test_support::MinigameLockstep lockstep;
};

struct PhaseCase {
    std::int32_t phase;
    std::size_t play_steps, stop_steps, result_steps, freezes;
};

const PhaseCase kPhaseCases[] = {
    {0, 0, 0, 0, 0}, {1, 0, 0, 0, 0}, {2, 1, 0, 0, 0}, {3, 0, 1, 0, 0},
    {4, 0, 0, 1, 0}, {5, 0, 0, 0, 1}, {6, 0, 0, 0, 0}, {-1, 0, 0, 0, 0},
};

class Phases : public ActorTick, public ::testing::WithParamInterface<PhaseCase> {};

// A leftover velocity moves the actor and its reach takes an item in every phase.
TEST_P(Phases, RunTheirStepThenTheCommonOnes) {
    const PhaseCase& c = GetParam();
    mem.set_s32(kPhase, c.phase);
    actor().velocity_x = 4.0f;  // the motion update of a phase step derives it again from the speed
    actor().speed = 0.0f;
    object(150).state = 1;
    place(150, 120.0f, 0.0f, 200.0f);
    velm_s24_item_record{mem, 150}.present = 1;
    tick();
    const auto runs = [&](std::uint32_t routine) {
        std::size_t n = 0;
        for (const MinigameHookEvent& event : lockstep.events()) {
            n += event.kind == MinigameHookEvent::instruction && event.address == routine ? 1 : 0;
        }
        return n;
    };
    EXPECT_EQ(runs(fn::velm_s24_actor_play_step), c.play_steps);
    EXPECT_EQ(runs(fn::velm_s24_check_goal), c.play_steps);
    EXPECT_EQ(runs(fn::velm_s24_actor_stop_step), c.stop_steps);
    EXPECT_EQ(runs(fn::velm_s24_mini_801C8164), c.result_steps);
    const auto freezes = calls_of(s0::fn::velm_object_part_set_anim_paused);
    ASSERT_EQ(freezes.size(), c.freezes);
    if (c.freezes == 1) {
        EXPECT_EQ(freezes[0].args, (std::array<std::uint32_t, 4>{actor_object, 0, 1, freezes[0].args[3]}));
    }
    const bool moved = c.play_steps + c.stop_steps + c.result_steps == 0;  // a phase step's motion update stops it
    EXPECT_EQ(x_of(kActorSlot), moved ? 104.0f : 100.0f);
    EXPECT_EQ(y_of(kActorSlot), -6.5f);
    EXPECT_EQ(mem.f32(s3::kViewPointX), x_of(kActorSlot));
    EXPECT_EQ(mem.f32(s3::kViewPointY), -6.5f);
    EXPECT_EQ(mem.f32(s3::kViewPointZ), 200.0f);
    EXPECT_EQ(actor().collected, 1);
    const auto advances = calls_of(s0::fn::velm_object_part_advance_anim);
    ASSERT_EQ(advances.size(), 1u);
    EXPECT_EQ(advances[0].args[1], 0u);
    EXPECT_EQ(advances[0].args[2], std::bit_cast<std::uint32_t>(3.0f));
    const auto sprite_steps = calls_of(s0::fn::velm_object_part_sprite_anim_step);
    ASSERT_EQ(sprite_steps.size(), 1u);
    EXPECT_EQ(sprite_steps[0].args[1], 2u);
}

INSTANTIATE_TEST_SUITE_P(Each, Phases, ::testing::ValuesIn(kPhaseCases),
                         [](const ::testing::TestParamInfo<PhaseCase>& info) {
                             return info.param.phase < 0 ? std::string("Negative")
                                                         : "Phase" + std::to_string(info.param.phase);
                         });

TEST_F(ActorTick, BInPlayLaysTheActorDownInTheSameStep) {
    mem.set_s32(kPhase, 2);
    press(0x4000);
    actor().speed = 3.0f;
    tick();
    EXPECT_EQ(actor().behaviour_mode, 2);
    EXPECT_EQ(actor().requested_animation, 7);
    EXPECT_EQ(actor().speed, 0.0f);
    EXPECT_EQ(actor().state, 17);
    EXPECT_EQ(mem.s32(kCommandWord), -1);  // cleared at the end of the play step
}

TEST_F(ActorTick, PadCommandOverridesTheVoiceWordAndIsTakenThisTick) {
    mem.set_s32(kPhase, 2);
    mem.set_f32(kTargetSpeeds + 4 * 15, 0.0f);
    press(0x8000);                 // A: command 15
    mem.set_s32(kCommandWord, 9);  // the voice step's word
    tick();
    EXPECT_EQ(actor().state, 15);
    std::size_t fires = 0;  // the fire routine's first instruction, as the recorder hears it
    for (const MinigameHookEvent& event : lockstep.events()) {
        fires += event.kind == MinigameHookEvent::instruction && event.address == fn::velm_s24_fire_shot ? 1 : 0;
    }
    EXPECT_EQ(fires, 1u);
    EXPECT_EQ(mem.s32(kCommandWord), -1);
}

TEST_F(ActorTick, VoiceWordStandsWithoutAPadCommand) {
    mem.set_s32(kPhase, 2);
    mem.set_f32(kTargetSpeeds + 4 * 9, 4.0f);
    mem.set_s32(kCommandWord, 9);
    tick();
    EXPECT_EQ(actor().state, 9);
    EXPECT_EQ(actor().target_speed, 4.0f);
}

struct GoalCase {
    const char* name;
    std::int32_t gone, goal;
    bool ends;
};

const GoalCase kGoalCases[] = {
    {"EmptyGoalEndsAtOnce", 0, 0, true}, {"ShortOfTheGoal", 19, 20, false},         {"GoalReached", 20, 20, true},
    {"PastTheGoal", 21, 20, true},       {"NegativeGoalCountsSigned", 0, -1, true},
};

class Goal : public ActorTick, public ::testing::WithParamInterface<GoalCase> {};

TEST_P(Goal, EndsPlayThroughThePhaseTimer) {
    const GoalCase& c = GetParam();
    mem.set_s32(kPhase, 2);
    mem.set_s32(kPhaseTimer, 300);
    mem.set_s32(kGoalCount, c.goal);
    actor().gone = c.gone;
    tick();
    EXPECT_EQ(mem.s32(kPhaseTimer), c.ends ? 0 : 300);
}

INSTANTIATE_TEST_SUITE_P(Counts, Goal, ::testing::ValuesIn(kGoalCases),
                         [](const ::testing::TestParamInfo<GoalCase>& info) { return std::string(info.param.name); });

TEST_F(ActorTick, AfterPlayAMovingActorBrakesThenTurnsToDirectionOne) {
    mem.set_s32(kPhase, 3);
    mem.set_f32(kHeadingOffsets + 4, 0.0f);
    object(kActorSlot).rotation_y = 100.0f;
    actor().speed = 3.0f;
    actor().state = 9;
    tick();
    EXPECT_EQ(actor().speed, 1.0f);
    EXPECT_EQ(actor().target_speed, 0.0f);
    EXPECT_EQ(mem.s32(kCommandWord), -1);
    tick();
    EXPECT_EQ(actor().speed, 0.0f);
    tick();  // standing: command 1 and the turn on the spot
    EXPECT_EQ(mem.s32(kCommandWord), 1);
    EXPECT_EQ(actor().state, 1);
    EXPECT_EQ(actor().turn_step, 10.0f);  // 100 degrees off: the right turn
}

// The report: the view point's three stores tracked, and the freeze's call hook on every path
// that joins at its return point, phases 2-4 going past it.
TEST_F(ActorTick, ReportsTheViewPointAndTheFreezesCallHook) {
    lockstep.expect_routines(velm_section24_definition(), {fn::velm_s24_mini_801C8BA8,
                                                           fn::velm_s24_actor_play_step,
                                                           fn::velm_s24_actor_stop_step,
                                                           fn::velm_s24_check_goal,
                                                           fn::velm_s24_actor_move,
                                                           fn::velm_s24_collide_boxes,
                                                           fn::velm_s24_ground_height,
                                                           fn::velm_s24_collect_items,
                                                           fn::velm_s24_read_pad_command,
                                                           fn::velm_s24_clear_command,
                                                           fn::velm_s24_mini_801C7B34,
                                                           fn::velm_s24_enter_rest,
                                                           fn::velm_s24_rest_step,
                                                           fn::velm_s24_actor_motion_update,
                                                           fn::velm_s24_accept_direction,
                                                           fn::velm_s24_accept_action,
                                                           fn::velm_s24_turn_in_place,
                                                           fn::velm_s24_coast_to_stop,
                                                           fn::velm_s24_start_stuck_reaction,
                                                           fn::velm_s24_mini_801C8164});
    const std::uint32_t base = fn::velm_s24_mini_801C8BA8;
    for (std::int32_t phase = -1; phase <= 7; ++phase) {
        for (const std::uint16_t buttons : {0x0000, 0x4000}) {
            for (const std::int32_t mode : {0, 2}) {
                for (const float speed : {0.0f, 3.0f}) {
                    mem.set_s32(kPhase, phase);
                    press(buttons);
                    actor().behaviour_mode = mode;
                    actor().speed = speed;
                    lockstep.clear_events();
                    test_support::run_as_caller(lockstep, ctx, [&] { tick(); });
                    std::set<std::uint32_t> view_stores;
                    std::size_t freeze_hooks = 0;
                    for (const MinigameHookEvent& event : lockstep.events()) {
                        if (event.kind == MinigameHookEvent::instruction && event.tag == 3 && event.address >= base &&
                            event.address < base + 0x124) {
                            view_stores.insert(event.address - base);
                        }
                        if (event.kind == MinigameHookEvent::call &&
                            event.address == s0::fn::velm_object_part_set_anim_paused) {
                            EXPECT_EQ(event.flag, 0u);
                            ++freeze_hooks;
                        }
                    }
                    EXPECT_EQ(view_stores, (std::set<std::uint32_t>{0xCC, 0xD8, 0xE4}));
                    EXPECT_EQ(freeze_hooks, phase >= 2 && phase <= 4 ? 0u : 1u) << phase;
                }
            }
        }
    }
}

}  // namespace actor_tick_test
