// The actor routines reported to the minigame recorder, run under the lockstep stand-in over their
// paths: every reported word is what the routine then does, each address holds one word inside its
// routine, the motion's tracked stores carry their tag and the calls their flags, and the ground
// height hands the recorder the caller's object.
#include "game/section00/addresses.h"
#include "game/section00/camera.h"
#include "game/section00/collision.h"
#include "game/section00/game_modes.h"
#include "game/section00/math.h"
#include "game/section00/object_parts.h"
#include "game/section00/random_angles.h"
#include "game/section00/scene_reset.h"
#include "game/section00/screen_fade.h"
#include "game/section00/sound_interface.h"
#include "game/section00/sprite_anims.h"
#include "game/section00/voice_manager.h"
#include "game/section24/actor_motion.h"
#include "game/section24/actor_movement.h"
#include "game/section24/actor_states.h"
#include "game/section24/camera_leave.h"
#include "game/section24/command_dispatch.h"
#include "game/section24/command_input.h"
#include "game/section24/ground_marks.h"
#include "game/section24/item_pickup.h"
#include "game/section24/shots.h"
#include "runtime/native_hooks/minigames.h"
#include "section24_fixture.h"
#include "test_support/minigame_lockstep.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

namespace recording_test {

using namespace game::section24;
using test_support::MinigameHookEvent;
namespace s0 = game::section00;

using Calls = std::vector<std::pair<std::uint32_t, std::uint32_t>>;

class Recording : public section24_test::Section24Test {
protected:
    Recording() {
        lockstep.expect_routines(velm_section24_definition(), {fn::velm_s24_read_pad_command,
                                                               fn::velm_s24_clear_command,
                                                               fn::velm_s24_start_stuck_reaction,
                                                               fn::velm_s24_actor_motion_update,
                                                               fn::velm_s24_collide_boxes,
                                                               fn::velm_s24_actor_move,
                                                               fn::velm_s24_collect_items,
                                                               fn::velm_s24_ground_height,
                                                               fn::velm_s24_mini_801C7B34,
                                                               fn::velm_s24_accept_direction,
                                                               fn::velm_s24_accept_action,
                                                               fn::velm_s24_accept_speed,
                                                               fn::velm_s24_accept_fetch,
                                                               fn::velm_s24_enter_rest,
                                                               fn::velm_s24_turn_in_place,
                                                               fn::velm_s24_move_turning,
                                                               fn::velm_s24_coast_to_stop,
                                                               fn::velm_s24_approach_speed,
                                                               fn::velm_s24_stop_and_play,
                                                               fn::velm_s24_trick_then_state5,
                                                               fn::velm_s24_rest_step,
                                                               fn::velm_s24_recover_step,
                                                               fn::velm_s24_trick_then_idle,
                                                               fn::velm_s24_mini_801C8164,
                                                               fn::velm_s24_camera_results_zoom,
                                                               fn::velm_s24_leave,
                                                               fn::velm_s24_fire_shot,
                                                               fn::velm_s24_attach_shot_mark});
        mem.set_f64(kDegreesToRadians, 0.017453292519943295);
        mem.set_f64(kUnsignedBias, 4294967296.0);
        stand_in(s0::fn::velm_object_part_get_anim_time,
                 [](std::uint8_t*, guest_context* c) { guest_return_f32(c, -3.0f); });
        stand_in(s0::fn::velm_object_part_get_anim_length,
                 [](std::uint8_t*, guest_context* c) { guest_return_f32(c, 20.0f); });
        stand_ins({s0::fn::velm_object_part_set_animation, s0::fn::velm_object_part_set_anim_time,
                   s0::fn::velm_object_part_start_sprite_anim, s0::fn::velm_object_part_set_anim_paused});
        stand_in(s0::fn::velm_object_part_anim_ended,
                 [this](std::uint8_t*, guest_context* c) { guest_return(c, ended ? 1 : 0); });
        stand_in(s0::fn::velm_collision_query_height, [this](std::uint8_t*, guest_context*) {
            mem.set_f32(s0::collision::kGroundResult, 4.0f);
            mem.set_u32(s0::collision::kStatus, status);
        });
    }
    void run(guest_func routine, std::initializer_list<std::uint32_t> args = {}) {
        lockstep.clear_events();
        test_support::run_as_caller(lockstep, ctx, [&] { call(routine, args); });
    }
    void run_actor(guest_func routine) { run(routine, {actor_object, kActorRecord}); }
    // The addresses of the stores reported with a tag, and the tag.
    std::set<std::pair<std::uint32_t, std::uint32_t>> tagged() const {
        const auto stores = lockstep.tagged_stores();
        return {stores.begin(), stores.end()};
    }
    Calls reported_calls() const { return lockstep.reported_calls(); }
    void plant_box_table(const std::vector<std::array<float, 5>>& boxes) const {
        std::uint32_t at = kBoxTable;
        for (const auto& box : boxes) {
            for (std::uint32_t i = 0; i < 5; ++i) {
                mem.set_f32(at + 4 * i, box[i]);
            }
            at += velm_s24_box::kSize;
        }
        for (std::uint32_t i = 0; i < 5; ++i) {
            mem.set_f32(at + 4 * i, 0.0f);
        }
    }

    test_support::MinigameLockstep lockstep;
    std::uint32_t status = 0;
    bool ended = false;
};

TEST_F(Recording, CommandInputOverEveryButtonAndNone) {
    for (const std::uint16_t pressed : {0x0800, 0x0400, 0x0100, 0x0200, 0x0010, 0x0004, 0x0001, 0x0008, 0x0002, 0x8000,
                                        0x0020, 0x2000, 0x4000, 0x0000}) {
        mem.set_u16(s0::kPadNewlyPressed + 2, pressed);
        run(velm_s24_read_pad_command);
        EXPECT_TRUE(reported_calls().empty());
    }
    run(velm_s24_clear_command);
    EXPECT_TRUE(tagged().empty());
}

TEST_F(Recording, MotionTagsTheHeadingAndVelocityAndCallsWithFlagZero) {
    object(kActorSlot).rotation_y = 300.0f;
    actor().speed = 2.0f;
    // Each path of the switch: into a cycle (with a frame whose sign bit is set), into another
    // animation, the same animation, and the turn-around.
    for (const auto& [current, requested, turn] :
         {std::tuple{2, 3, 180.0f}, std::tuple{1, 7, 10.0f}, std::tuple{7, 7, -10.0f}, std::tuple{3, 1, 0.0f}}) {
        actor().animation = current;
        actor().requested_animation = requested;
        actor().turn_step = turn;
        run_actor(velm_s24_actor_motion_update);
        const std::uint32_t base = fn::velm_s24_actor_motion_update;
        EXPECT_EQ(tagged(), (std::set<std::pair<std::uint32_t, std::uint32_t>>{
                                {base + 0x24, 3}, {base + 0x4C, 3}, {base + 0x74, 3}}));
        for (const auto& [callee, flag] : reported_calls()) {
            EXPECT_EQ(flag, 0u) << std::hex << callee;
        }
    }
}

TEST_F(Recording, BoxCollisionOverEveryClip) {
    plant_box_table(
        {{-100.0f, 100.0f, -50.0f, 50.0f, 1.0f}, {0.0f, 10.0f, 0.0f, 20.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 5.0f, 0.0f}});
    // Candidates past each side of the area, inside the block from each side, and inside it.
    const std::array<std::array<float, 4>, 9> moves{{{0, 0, -120, -70},
                                                     {0, 0, 130, 60},
                                                     {0, 0, 3, 4},
                                                     {-5, 5, 3, 4},
                                                     {12, 5, 8, 4},
                                                     {5, -3, 6, 2},
                                                     {5, 25, 6, 18},
                                                     {5, 5, 6, 7},
                                                     {-5, 30, 3, 30}}};
    for (const auto& [ox, oz, cx, cz] : moves) {
        place(kActorSlot, ox, 0.0f, oz);
        actor().candidate_x = cx;
        actor().candidate_z = cz;
        run_actor(velm_s24_collide_boxes);
        EXPECT_TRUE(tagged().empty());
        EXPECT_TRUE(reported_calls().empty());
    }
}

TEST_F(Recording, MoveTagsItsPositionsAndKeepsTheStuckCallHookOnEveryTick) {
    plant_box_table({});
    const std::uint32_t base = fn::velm_s24_actor_move;
    const Calls calls{{fn::velm_s24_collide_boxes, 1},
                      {fn::velm_s24_start_stuck_reaction, 1},
                      {s0::fn::velm_collision_query_height, 0},
                      {fn::velm_s24_ground_height, 1}};
    static std::vector<std::uint32_t> tracked;
    velm_native_minigame_track_object.install(
        [](std::uint8_t*, guest_context* c, std::uint32_t section, std::uint32_t kind) {
            EXPECT_EQ(section, kRomAddress);
            EXPECT_EQ(kind, 4u);
            tracked.push_back(static_cast<std::uint32_t>(c->r[reg::s1]));
        });
    // Progress, no progress with speed (reaching the reaction), held at 100, nearly stuck, and a
    // cleared counter with the stuck face.
    for (const auto& [speed, vx, counter, face, recovery] :
         {std::tuple{5.0f, 10.0f, 0, 0, 0}, std::tuple{5.0f, 0.0f, 99, 0, 3}, std::tuple{5.0f, 0.0f, 100, -1, 30},
          std::tuple{0.0f, 0.0f, 60, 0, 0}, std::tuple{5.0f, 10.0f, 0, -1, 4}}) {
        place(kActorSlot, 100.0f, 0.0f, 0.0f);
        actor().speed = speed;
        actor().velocity_x = vx;
        actor().stuck_counter = counter;
        actor().face_timer = face;
        actor().recovery_counter = recovery;
        tracked.clear();
        run_actor(velm_s24_actor_move);
        // The object's x and z at the two sites the recorder takes as tracked coordinates.
        EXPECT_EQ(tagged(),
                  (std::set<std::pair<std::uint32_t, std::uint32_t>>{
                      {base + 0x24, 3}, {base + 0x34, 3}, {0x801C8908, 3}, {0x801C8928, 3}, {base + 0x168, 3}}));
        Calls reported = reported_calls();
        // The box collision and the stuck reaction report no calls of their own.
        EXPECT_EQ(reported, calls);
        EXPECT_EQ(tracked, std::vector<std::uint32_t>{actor_object});
    }
}

TEST_F(Recording, GroundHeightOverBothSurfaces) {
    for (const std::uint32_t s : {0u, 1u}) {
        status = s;
        run(velm_s24_ground_height, {0, 0, 0, 0x80600000});
        EXPECT_EQ(reported_calls(), (Calls{{s0::fn::velm_collision_query_height, 0}}));
    }
}

TEST_F(Recording, PickupOverEachOutcome) {
    place(kActorSlot, 0.0f, 0.0f, 0.0f);
    const auto plant = [&](std::uint32_t slot, float dx, std::int32_t present) {
        object(slot).state = 1;
        place(slot, dx, 0.0f, 0.0f);
        velm_s24_item_record{mem, slot}.present = present;
    };
    // None in reach, an ordinary one, a special one per divisor, and one while stuck.
    plant(100, 500.0f, 1);
    plant(101, 1.0f, 0);
    run_actor(velm_s24_collect_items);
    for (const auto& [slot, face] :
         {std::pair{103u, 0}, std::pair{110u, 0}, std::pair{116u, 0}, std::pair{124u, 0}, std::pair{130u, -1}}) {
        plant(slot, 2.0f, 1);
        actor().face_timer = face;
        run_actor(velm_s24_collect_items);
        EXPECT_TRUE(tagged().empty());
        EXPECT_TRUE(reported_calls().empty());  // the root is a number: no library call
    }
}

// Every command by every character, the recovery's paths, the idle counter's, every state by
// every character at rest and moving, and the direction's turns and brake.
TEST_F(Recording, DispatchOverEveryCommandAndState) {
    const auto plant = [&](std::int32_t character, std::int32_t command, std::int32_t state, std::int32_t step) {
        actor().character = character;
        actor().state = state;
        actor().state_step = step;
        actor().recovery_counter = 0;
        actor().speed = 0.0f;
        actor().idle_ticks = 100;
        mem.set_s32(kCommandWord, command);
    };
    // The section's own callees keep f0, the library's do not; the states track only the speed
    // after its change (tag 1, a store to +0x14) and the turn step ending a turn (tag 2, +0x1C).
    const auto expect_flags = [&] {
        for (const auto& [callee, flag] : reported_calls()) {
            const bool own = callee >= kRamAddress && callee < kCodeEnd;
            EXPECT_EQ(flag, own ? 1u : 0u) << std::hex << callee;
        }
        for (const MinigameHookEvent& event : lockstep.events()) {
            if (event.kind == MinigameHookEvent::instruction && event.tag != 0) {
                EXPECT_EQ(event.word & 0xFFFFu, event.tag == 1 ? 0x14u : 0x1Cu) << std::hex << event.address;
                EXPECT_LE(event.tag, 2u);
            }
        }
    };
    for (std::int32_t c = -1; c <= 45; ++c) {
        for (std::int32_t character = 0; character < 6; ++character) {
            plant(character, c, -1, 0);
            run_actor(velm_s24_mini_801C7B34);
            expect_flags();
        }
    }
    for (const std::int32_t c : {3, 18}) {
        plant(0, c, -1, 0);
        actor().recovery_counter = 9;
        run_actor(velm_s24_mini_801C7B34);
        expect_flags();
    }
    for (std::int32_t s = -1; s <= 45; ++s) {
        for (std::int32_t character = 0; character < 6; ++character) {
            for (const float speed : {0.0f, 3.0f}) {
                plant(character, -1, s, 1);
                actor().speed = speed;
                run_actor(velm_s24_mini_801C7B34);
                expect_flags();
            }
        }
    }
    for (const float error : {0.0f, 90.0f, 180.0f, 270.0f}) {
        for (const float speed : {10.0f, 20.0f}) {
            mem.set_f32(kHeadingOffsets + 8, error);
            plant(0, 28, -1, 0);
            actor().speed = speed;
            actor().animation = 3;
            run_actor(velm_s24_mini_801C7B34);
            expect_flags();
        }
    }
}

// Each state routine over its paths, the animation ending or not.
TEST_F(Recording, StateRoutinesOverTheirPaths) {
    mem.set_f32(kSpeedBand1, 3.0f);
    mem.set_f32(kSpeedBand2, 6.0f);
    mem.set_f32(kSpeedBand3, 12.0f);
    mem.set_f64(kDeceleration, 0.5);
    mem.set_f64(kAcceleration, 0.5);
    const guest_func routines[] = {velm_s24_turn_in_place,  velm_s24_move_turning,    velm_s24_coast_to_stop,
                                   velm_s24_approach_speed, velm_s24_stop_and_play,   velm_s24_trick_then_state5,
                                   velm_s24_rest_step,      velm_s24_trick_then_idle, velm_s24_recover_step};
    for (const guest_func routine : routines) {
        for (const bool end : {false, true}) {
            for (const std::int32_t step : {0, 1, 2, 3, 4}) {
                for (const auto& [speed, target, requested, yaw] :
                     {std::tuple{0.0f, 9.0f, 0, 0.0f}, std::tuple{1.5f, 0.0f, 5, 179.0f},
                      std::tuple{20.0f, 4.0f, 4, 180.0f}, std::tuple{7.0f, 30.0f, 11, 90.0f},
                      std::tuple{13.0f, 13.0f, 7, 0.0f}, std::tuple{4.0f, 9.0f, 10, 0.0f},
                      std::tuple{2.0f, 5.0f, 15, 0.0f}, std::tuple{5.0f, 5.5f, 16, 10.0f}}) {
                    for (const std::int32_t recovery : {40, 4}) {
                        ended = end;
                        actor().state = 2;
                        actor().state_step = step;
                        actor().speed = speed;
                        actor().target_speed = target;
                        actor().requested_animation = requested;
                        actor().animation = requested;
                        actor().recovery_counter = recovery;
                        object(kActorSlot).rotation_y = yaw;
                        mem.set_s32(kCommandWord, step == 0 ? 19 : 3);
                        run_actor(routine);
                    }
                }
            }
        }
    }
}

// The result step over both results, every character and one outside, the animation ending or not.
TEST_F(Recording, ResultStepOverItsPaths) {
    mem.set_f64(kResultGoalFraction, 0.5);
    mem.set_s32(kGoalCount, 10);
    for (const std::int32_t collected : {2, 8}) {
        for (std::int32_t character = -1; character <= 6; ++character) {
            for (const bool end : {false, true}) {
                for (const bool first : {false, true}) {
                    const std::int32_t animation = collected > 5 ? kGoodResultAnimation : kPoorResultAnimation;
                    actor().collected = collected;
                    actor().character = character;
                    actor().requested_animation = first ? 0 : animation;
                    actor().animation = first ? 0 : animation;
                    ended = end;
                    run(velm_s24_mini_801C8164, {0, actor_object});
                    for (const auto& [callee, flag] : reported_calls()) {
                        EXPECT_EQ(flag, callee == fn::velm_s24_actor_motion_update ? 1u : 0u) << std::hex << callee;
                    }
                }
            }
        }
    }
}

// The camera's move over its paths (standing before the end of play, moving, at and below its
// limits): the lowered pitch and distance and the raised height are tagged where the recorder
// bounds them, the limits are not.
TEST_F(Recording, ZoomTagsItsMovesAndNotItsLimits) {
    mem.set_f64(kZoomPitchStep, 0.35);
    const s0::velm_camera camera{mem, s0::kSceneRecords};
    const std::set<std::pair<std::uint32_t, std::uint32_t>> moved{
        {kZoomPitchStore, 1}, {kZoomDistanceStore, 1}, {kZoomHeightStore, 1}};
    const std::set<std::pair<std::uint32_t, std::uint32_t>> raised{{kZoomHeightStore, 1}};
    struct Path {
        std::int32_t phase;
        float pitch, distance, height;
        std::set<std::pair<std::uint32_t, std::uint32_t>> tagged;
    };
    const Path paths[] = {{2, 40.0f, 1000.0f, 0.0f, {}},
                          {3, 40.0f, 1000.0f, 0.0f, moved},
                          {4, 25.0f, 400.0f, 50.0f, raised},
                          {5, 24.0f, 390.0f, 59.5f, {}}};
    for (const Path& path : paths) {
        mem.set_s32(kPhase, path.phase);
        camera.pitch = path.pitch;
        camera.distance = path.distance;
        camera.target_y = path.height;
        run(velm_s24_camera_results_zoom, {0});
        EXPECT_EQ(tagged(), path.tagged) << "phase " << path.phase;
        EXPECT_TRUE(reported_calls().empty());
    }
}

// Leaving on both of the mode's choices: every call section 0's, with flag 0, in the leave's order.
TEST_F(Recording, LeaveCallsSectionZeroWithFlagZero) {
    stand_ins({s0::fn::velm_voice_stop, s0::fn::velm_voice_forget_settings});
    const Calls calls{{s0::fn::velm_fade_set_rect, 0},  {s0::fn::velm_fade_set_colour, 0},
                      {s0::fn::velm_fade_out_start, 0}, {s0::fn::velm_game_mode_get_arg, 0},
                      {s0::fn::velm_game_mode_set, 0},  {s0::fn::velm_sound_stop_music, 0},
                      {s0::fn::velm_voice_stop, 0},     {s0::fn::velm_voice_forget_settings, 0}};
    for (const std::uint8_t argument : {1, 0}) {
        mem.set_u32(s0::kGameMode, 5);
        mem.set_u8(s0::kGameModeBytes + 5, argument);
        run(velm_s24_leave);
        EXPECT_EQ(reported_calls(), calls);
        EXPECT_TRUE(tagged().empty());
    }
}

}  // namespace recording_test
