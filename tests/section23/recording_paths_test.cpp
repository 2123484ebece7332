// The instruction streams of the routines the minigame's UPDATE reaches, run under the lockstep
// stand-in for the recorder over their paths: each reported word is what the routine then does,
// every address holds one word inside its routine, the tick is bracketed by its boundaries and only
// the moved positions and lengths carry a tag.
#include "formats/mips_instructions.h"
#include "game/section00/camera.h"
#include "game/section00/controller_tables.h"
#include "game/section00/math.h"
#include "game/section00/object_parts.h"
#include "game/section00/resource_manager.h"
#include "game/section00/rumble.h"
#include "game/section00/save_slots.h"
#include "game/section00/scene_reset.h"
#include "game/section00/sound_interface.h"
#include "game/section00/sprite_anims.h"
#include "game/section03/addresses.h"
#include "game/section20/minigame_messages.h"
#include "game/section20/minigame_pause.h"
#include "game/section23/camera_leave.h"
#include "game/section23/collision.h"
#include "game/section23/displays.h"
#include "game/section23/effects.h"
#include "game/section23/frame.h"
#include "game/section23/marks.h"
#include "game/section23/models.h"
#include "game/section23/phases.h"
#include "game/section23/player.h"
#include "game/section23/result_animation.h"
#include "game/section23/targets.h"
#include "game/section23/thrown.h"
#include "section23_fixture.h"
#include "test_support/minigame_lockstep.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <functional>
#include <limits>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace recording_paths_test {

using namespace game::section23;
namespace s3 = game::section03;
namespace s20 = game::section20;
using test_support::MinigameHookEvent;

constexpr std::uint32_t kPitchStep = 0x801C8E10;

class RecordingPaths : public section23_test::Section23Test {
protected:
    RecordingPaths() {
        stand_in(s20::fn::velm_minigame_is_paused,
                 [this](std::uint8_t*, guest_context* c) { guest_return(c, paused); });
        stand_in(s20::fn::velm_minigame_pause_check,
                 [this](std::uint8_t*, guest_context* c) { guest_return(c, pause_result); });
        stand_ins({s20::fn::velm_minigame_message_step, s20::fn::velm_minigame_message_show,
                   s20::fn::velm_minigame_timer_show});
        // The resources of throws and targets, and the throw's sound and rumble, which reach past the
        // minigame.
        stand_ins({game::section00::fn::velm_s0_8002E5D0, game::section00::fn::velm_s0_8002E214,
                   game::section00::fn::velm_object_part_create_model,
                   game::section00::fn::velm_object_part_set_animation, game::section00::fn::velm_sound_play_effect,
                   game::section00::fn::velm_rumble_start});
        lockstep.expect_routines(velm_section23_definition(), {fn::velm_s23_mini_801C7CA4,
                                                               fn::velm_s23_mini_801C78AC,
                                                               fn::velm_s23_record_best_time,
                                                               fn::velm_s23_camera_results_zoom,
                                                               fn::velm_s23_leave,
                                                               fn::velm_s23_mini_801C7200,
                                                               fn::velm_s23_player_play_step,
                                                               fn::velm_s23_command_buttons,
                                                               fn::velm_s23_command_clear,
                                                               fn::velm_s23_player_throw_start,
                                                               fn::velm_s23_player_move,
                                                               fn::velm_s23_player_stand,
                                                               fn::velm_s23_split_time,
                                                               fn::velm_s23_time_display_step,
                                                               fn::velm_s23_split_count,
                                                               fn::velm_s23_count_display_step,
                                                               fn::velm_s23_panel_highlight_step,
                                                               fn::velm_s23_collision_pass,
                                                               fn::velm_s23_thrown_step,
                                                               fn::velm_s23_throw,
                                                               fn::velm_s23_mini_801C5F84,
                                                               fn::velm_s23_target_advance,
                                                               fn::velm_s23_target_results_step,
                                                               fn::velm_s23_spawn_wave,
                                                               fn::velm_s23_attach_throw_mark,
                                                               fn::velm_s23_throw_mark_step,
                                                               fn::velm_s23_attach_target_mark,
                                                               fn::velm_s23_target_mark_step,
                                                               fn::velm_s23_mini_801C69CC,
                                                               fn::velm_s23_spawn_burst,
                                                               fn::velm_s23_spawn_hit_effect,
                                                               fn::velm_s23_burst_step,
                                                               fn::velm_s23_hit_effect_step,
                                                               fn::velm_s23_proximity_models_step});
        call(velm_s23_init_globals);
        plant_player();
        // A wave script of empty waves only, from either way into it.
        for (std::uint32_t k = 0; k < 140; ++k) {
            mem.set_s32(kWaveScript + kWaveEntrySize * k, -1);
        }
        const auto step = std::bit_cast<std::uint64_t>(0.25);
        mem.set_u32(kPitchStep, static_cast<std::uint32_t>(step >> 32));
        mem.set_u32(kPitchStep + 4, static_cast<std::uint32_t>(step));
        call(velm_s23_camera_reset, {0});
    }

    // Runs one path: the stand-in finds nothing, the saved registers and sp come back, and the
    // tagged stores are counted.
    unsigned run(const std::function<void()>& path) {
        test_support::run_as_caller(lockstep, ctx, path);
        unsigned tagged = 0;
        for (const MinigameHookEvent& event : lockstep.events()) {
            EXPECT_EQ(event.section, kRomAddress) << test_support::describe(event);
            if (event.kind == MinigameHookEvent::instruction && event.tag != 0) {
                // Moved positions and lengths, and the player's yaw.
                EXPECT_TRUE(event.tag == 1 || (event.tag == 3 && event.address == 0x801C68E4))
                    << test_support::describe(event);
                tagged_sites.insert(event.address);
                ++tagged;
            }
        }
        return tagged;
    }
    // The boundaries of the last run, both under UPDATE's address: the entry first, the exit at the
    // return, with only the return's delay slot (releasing the frame) behind it.
    void expect_bracketed() const {
        const std::vector<MinigameHookEvent>& events = lockstep.events();
        ASSERT_GE(events.size(), 3u);
        const MinigameHookEvent& entry = events.front();
        const MinigameHookEvent& exit = events[events.size() - 2];
        EXPECT_EQ(entry.kind, MinigameHookEvent::boundary);
        EXPECT_EQ(entry.flag, 0u);
        EXPECT_EQ(entry.address, fn::velm_s23_mini_801C7CA4);
        EXPECT_EQ(exit.kind, MinigameHookEvent::boundary);
        EXPECT_EQ(exit.flag, 1u);
        EXPECT_EQ(exit.address, fn::velm_s23_mini_801C7CA4);
        EXPECT_EQ(events.back().word, formats::mips::addiu(reg::sp, reg::sp, 32));
        std::size_t boundaries = 0;
        for (const MinigameHookEvent& event : events) {
            boundaries += event.kind == MinigameHookEvent::boundary ? 1 : 0;
        }
        EXPECT_EQ(boundaries, 2u);
    }
    void tick() { call(velm_s23_mini_801C7CA4); }

    test_support::MinigameLockstep lockstep;
    // The addresses of the tagged stores over the test's paths.
    std::set<std::uint32_t> tagged_sites;
    std::uint32_t paused = 0;
    std::uint32_t pause_result = 0;
};

struct TickCase {
    const char* name;
    std::int32_t phase;
    std::int32_t timer;
    std::int32_t countdown;
    std::uint32_t paused;
    std::uint32_t pause_result;
    float view_x;
    std::int32_t hits;
    unsigned tagged;  // the player's lane and yaw, the glide's view point, the zoom's two values
};

// Every path of the tick, in one run of the stand-in so that the paths share their addresses.
const TickCase kTickCases[] = {
    {"Start", 0, 20, 0, 0, 0, 300.0f, 0, 0},
    {"Announce", 0, 0, 0, 0, 0, 300.0f, 0, 0},
    {"PlayBegins", 1, 0, 0, 0, 0, 300.0f, 0, 2},
    {"PlayCounts", 2, 50, 0, 0, 0, 300.0f, 0, 2},
    {"PlayPaused", 2, 50, 0, 0, 1, 300.0f, 0, 0},
    {"PlayQuit", 2, 50, 0, 0, 2, 300.0f, 0, 0},
    {"PlayEnds", 2, 0, 0, 0, 0, 300.0f, 0, 2},
    {"Glide", 3, 30, 0, 0, 0, 300.0f, 0, 4},
    {"GlideReachesTheEnd", 3, 30, 0, 0, 0, 5.0f, 0, 3},
    {"ResultLost", 3, 0, 0, 0, 0, 0.0f, 10, 3},
    {"ResultWon", 3, 0, 0, 0, 0, 0.0f, 50, 3},
    {"LeavePhase", 4, 0, 0, 0, 0, 0.0f, 0, 3},
    {"Leave", 5, 0, 0, 0, 0, 0.0f, 0, 2},
    {"CountingDown", 6, 0, 9, 0, 0, 0.0f, 0, 2},
    {"CountdownPaused", 2, 40, 9, 1, 0, 0.0f, 0, 0},
    {"LastTick", 7, 0, 1, 0, 0, 0.0f, 0, 2},
};

TEST_F(RecordingPaths, EveryPathOfTheTick) {
    for (const TickCase& c : kTickCases) {
        SCOPED_TRACE(c.name);
        mem.set_s32(kPhase, c.phase);
        mem.set_s32(kPhaseTimer, c.timer);
        mem.set_s32(kLeaveCountdown, c.countdown);
        mem.set_f32(s3::kViewPointX, c.view_x);
        mem.set_s32(kHitCount, c.hits);
        mem.set_s32(kTargetCount, 50);
        paused = c.paused;
        pause_result = c.pause_result;
        EXPECT_EQ(run([&] { tick(); }), c.tagged);
        expect_bracketed();
    }
    // The bounded stores stand where the recorder's table of store limits names them (the zoom's
    // distance and pitch, the glide's view-point x); the glide's z store is the fourth.
    // The player's lane position and yaw are the play tick's.
    EXPECT_EQ(tagged_sites,
              (std::set<std::uint32_t>{0x801C4C18, 0x801C4C48, 0x801C68E0, 0x801C68E4, 0x801C7DC0, 0x801C7DFC}));
}

// The leave countdown's last tick stops every sound and then writes the save slot back, once; the
// ticks before it do neither, paused or not.
TEST_F(RecordingPaths, TheLastTickOfTheLeaveStopsTheSoundThenWritesTheSlot) {
    const std::uint32_t stop_all = game::section00::fn::velm_sound_stop_all;
    const std::uint32_t write_slot = game::section00::fn::velm_save_write_slot;
    for (const auto& [countdown, paused_now] :
         {std::pair{9, 0u}, std::pair{9, 1u}, std::pair{1, 0u}, std::pair{1, 1u}}) {
        SCOPED_TRACE(countdown);
        SCOPED_TRACE(paused_now);
        mem.set_s32(kPhase, 2);
        mem.set_s32(kPhaseTimer, 40);
        mem.set_s32(kLeaveCountdown, countdown);
        paused = paused_now;
        run([&] { tick(); });
        std::vector<std::uint32_t> made;
        for (const MinigameHookEvent& event : lockstep.events()) {
            if (event.kind == MinigameHookEvent::call && (event.address == stop_all || event.address == write_slot)) {
                made.push_back(event.address);
            }
        }
        const std::vector<std::uint32_t> expected =
            countdown == 1 ? std::vector<std::uint32_t>{stop_all, write_slot} : std::vector<std::uint32_t>{};
        EXPECT_EQ(made, expected);
    }
}

// The best time's two options and both outcomes of its comparison, and the leave's two modes.
TEST_F(RecordingPaths, BestTimeAndLeave) {
    for (const std::int32_t option : {0, 1}) {
        for (const std::uint16_t time : {std::uint16_t{10}, std::uint16_t{0xFFFE}}) {
            mem.set_s32(kOption, option);
            mem.set_u16(kPlayTime, time);
            EXPECT_EQ(run([&] { call(velm_s23_record_best_time); }), 0u);
        }
    }
    for (const std::uint8_t argument : {std::uint8_t{1}, std::uint8_t{0}}) {
        mem.set_u8(game::section00::kGameModeBytes + mem.u32(game::section00::kGameMode), argument);
        EXPECT_EQ(run([&] { call(velm_s23_leave); }), 0u);
    }
}

// The zoom's paths: before the glide, closing in, and stopping on each limit.
TEST_F(RecordingPaths, ZoomPaths) {
    const game::section00::velm_camera camera{mem, 0x801A99F8};
    struct Path {
        std::int32_t phase;
        float distance;
        float pitch;
        unsigned tagged;
    };
    for (const Path& p : {Path{2, 2200.0f, 36.0f, 0}, Path{3, 2200.0f, 36.0f, 2}, Path{4, 1310.0f, 36.0f, 2},
                          Path{5, 2000.0f, 30.1f, 2}, Path{9, 1300.0f, 30.0f, 2}}) {
        SCOPED_TRACE(p.phase);
        mem.set_s32(kPhase, p.phase);
        camera.distance = p.distance;
        camera.pitch = p.pitch;
        EXPECT_EQ(run([&] { call(velm_s23_camera_results_zoom, {0}); }), p.tagged);
    }
}

// The highlight's paths (lit, each command, out) and the displays' steps.
TEST_F(RecordingPaths, DisplayPaths) {
    for (const auto& [countdown, command] : {std::pair{30, 0}, std::pair{3, 1}, std::pair{1, 2}, std::pair{0, 2}}) {
        mem.set_s32(kPanelCountdown, countdown);
        mem.set_s32(kPanelCommand, command);
        EXPECT_EQ(run([&] { call(velm_s23_panel_highlight_step); }), 0u);
    }
    mem.set_u16(kPlayTime, 4321);
    mem.set_s32(kHitCount, 42);
    EXPECT_EQ(run([&] { call(velm_s23_time_display_step); }), 0u);
    EXPECT_EQ(run([&] { call(velm_s23_count_display_step); }), 0u);
}

struct PlayCase {
    const char* name;
    std::int32_t input_mode;
    std::int32_t voice;
    std::uint16_t pressed;
    std::int8_t stick;
    std::int32_t busy;
    std::int32_t animation;
    bool ended;
    float z;
    std::int32_t hits;
};

// The play step's paths: both input modes, each command, the stick's three ways, the throw's end,
// both lane ends and the won game; the phase step and the player step around them.
const PlayCase kPlayCases[] = {
    {"ButtonA", 1, 0, 0x8000, 0, 0, 0, false, 0.0f, 0},
    {"ButtonCDown", 1, 0, 0x0004, 0, 0, 0, false, 0.0f, 0},
    {"ButtonB", 1, 0, 0x4000, 0, 0, 0, false, 0.0f, 0},
    {"VoiceModeWithoutVoice", 0, 0, 0x8000, 0, 0, 0, false, 0.0f, 0},
    {"VoiceModeListening", 0, 1, 0x8000, 0, 0, 0, false, 0.0f, 0},
    {"StickUp", 1, 0, 0, 21, 0, 2, false, -245.0f, 0},
    {"StickDown", 1, 0, 0, -21, 0, 2, false, 245.0f, 0},
    {"StickNeutral", 1, 0, 0, 20, 0, 0, false, 0.0f, 0},
    {"ThrowRunning", 1, 0, 0x8000, 0, 1, 3, false, 0.0f, 0},
    {"ThrowEnds", 1, 0, 0, 0, 1, 3, true, 0.0f, 0},
    {"Won", 1, 0, 0, 0, 0, 0, false, 0.0f, 50},
};

TEST_F(RecordingPaths, PlayStepPaths) {
    const game::section00::objects::velm_object_record player{mem, game::section00::objects::record(kPlayerSlot)};
    const velm_s23_player_record record{mem};
    mem.set_s32(kTargetCount, 50);
    for (const PlayCase& c : kPlayCases) {
        SCOPED_TRACE(c.name);
        mem.set_s32(kPhase, kPhasePlay);
        mem.set_s32(kPhaseTimer, 100);
        mem.set_s32(kInputMode, c.input_mode);
        mem.set_s32(kVoiceInput, c.voice);
        mem.set_u16(game::section00::kPadNewlyPressed, c.pressed);
        mem.set_s8(game::section00::kPadStickY, c.stick);
        record.busy = c.busy;
        record.animation = c.animation;
        record.hits = c.hits;
        set_player_animation_ended(c.ended);
        player.z = c.z;
        EXPECT_EQ(run([&] { call(velm_s23_mini_801C7200, {kPlayerSlot}); }), 2u);
    }
    for (const std::int32_t phase : {0, 3, 5, 8}) {
        mem.set_s32(kPhase, phase);
        record.animation = 2;
        EXPECT_EQ(run([&] { call(velm_s23_mini_801C7200, {kPlayerSlot}); }), 0u);
    }
}

// The collision pass with a throw on each outcome: a hit, a spent target of its kind, another kind's
// target, nothing in reach, and a distance that goes to the game's square root.
TEST_F(RecordingPaths, CollisionPaths) {
    namespace objects = game::section00::objects;
    stand_in(game::section00::fn::velm_sqrtf, [](std::uint8_t*, guest_context* c) { guest_return_f32(c, 10.0f); });
    const auto place = [&](std::uint32_t slot, float x, float z, std::uint32_t record, std::int32_t kind,
                           std::int32_t flag) {
        const objects::velm_object_record object{mem, objects::record(slot)};
        object.state = 1;
        object.scale_x = 1.0f;
        mem.set_f32(object.address() + 0x9C, x);
        mem.set_f32(object.address() + 0xA4, z);
        mem.set_s32(record, kind);
        mem.set_s32(record + 4, flag);
    };
    for (const auto& [kind, passed, x] :
         {std::tuple{1, 1, 60.0f}, std::tuple{1, 0, 60.0f}, std::tuple{2, 1, 60.0f}, std::tuple{1, 1, 900.0f},
          std::tuple{1, 1, std::numeric_limits<float>::quiet_NaN()}}) {
        place(10, 0.0f, 0.0f, 0x801C8F00 + 8 * 10, 1, 0);
        place(30, x, 10.0f, 0x801C8F40 + 12 * 30, kind, passed);
        EXPECT_EQ(run([&] { call(velm_s23_collision_pass); }), 0u);
    }
    EXPECT_EQ(count_of(game::section00::fn::velm_sqrtf), 1u);
}

// A throw into the first free slot, into a later one, and with every slot flying.
TEST_F(RecordingPaths, ThrowPaths) {
    namespace objects = game::section00::objects;
    for (std::uint32_t slot = kFirstThrown; slot < kThrownEnd; ++slot) {
        EXPECT_EQ(run([&] { call(velm_s23_throw, {kPlayerSlot, slot % 3}); }), 0u);
        EXPECT_EQ(objects::velm_object_record(mem, objects::record(slot)).state.get(), 1);
    }
    EXPECT_EQ(run([&] { call(velm_s23_throw, {kPlayerSlot, 0}); }), 0u);
    EXPECT_EQ(count_of(game::section00::fn::velm_sound_play_effect), 10u);
}

// The wave decision's ways and the target steps' paths: each line of the play step and a hit, the
// results step with its animation running and ended, and the dispatch over every phase.
TEST_F(RecordingPaths, TargetPaths) {
    namespace objects = game::section00::objects;
    constexpr std::uint32_t kSlot = 33;
    const objects::velm_object_record target{mem, objects::record(kSlot)};
    const std::uint32_t record = 0x801C8F40 + 12 * kSlot;
    const auto plant = [&](float x, std::int32_t hit) {
        target.state = 1;
        target.part_handle(0) = kPlayerModel;
        mem.set_f32(target.address() + 0x9C, x);
        mem.set_s32(record + 8, hit);
    };
    mem.set_f32(kTargetSpeed, 1.25f);
    unsigned moved = 0;
    for (const auto& [x, hit] : {std::pair{800.0f, 0}, std::pair{700.0f, 2}, std::pair{300.0f, 0}, std::pair{79.0f, 0},
                                 std::pair{500.0f, 1}}) {
        plant(x, hit);
        moved += run([&] { call(velm_s23_target_advance, {kSlot, target.address(), record}); });
    }
    EXPECT_EQ(moved, 4u);  // all but the target at the player's side
    for (const bool ended : {false, true}) {
        set_player_animation_ended(ended);
        EXPECT_EQ(run([&] { call(velm_s23_target_results_step, {kSlot, target.address()}); }), 0u);
    }
    // Waves of two until the slots run out; their new targets have no model to animate.
    stand_ins({game::section00::fn::velm_object_part_set_anim_paused, game::section00::fn::velm_object_part_anim_ended,
               game::section00::fn::velm_object_part_advance_anim});
    for (const auto& [k, kind] : {std::pair{0u, 1}, std::pair{1u, 2}, std::pair{2u, -1}}) {
        const std::uint32_t entry = kWaveScript + kWaveEntrySize * k;
        mem.set_s32(entry, kind);
        mem.set_s32(entry + 4, 900 + static_cast<std::int32_t>(k));
        mem.set_s32(entry + 8, -3);
        mem.set_s32(entry + 12, 40 * static_cast<std::int32_t>(k));
    }
    mem.set_s32(kTargetCount, 50);
    for (const auto& [countdown, hits, created] :
         {std::tuple{5, 0, 10}, std::tuple{1, 0, 10}, std::tuple{5, 10, 10}, std::tuple{0, 0, 50}}) {
        mem.set_s32(kWaveCountdown, countdown);
        mem.set_s32(kHitCount, hits);
        mem.set_s32(kTargetsCreated, created);
        for (const std::int32_t phase : {0, 2, 4, 7}) {
            mem.set_s32(kPhase, phase);
            plant(600.0f, 0);
            mem.set_s32(kWaveIndex, 0);
            run([&] { call(velm_s23_mini_801C5F84); });
        }
    }
    EXPECT_EQ(objects::velm_object_record(mem, objects::record(kFirstTarget)).state.get(), 1);  // a wave came
    for (std::uint32_t slot = kFirstTarget; slot < kTargetEnd; ++slot) {
        objects::velm_object_record(mem, objects::record(slot)).state = 1;
    }
    EXPECT_EQ(run([&] { call(velm_s23_spawn_wave); }), 0u);  // no slot left
    EXPECT_TRUE(tagged_sites.contains(0x801C5EE4));
}

// A throw's step on each of its ways: growing or full-sized, flying on, ending at the lane's end,
// bursting with and without a reaction, bursting once play is over, and a free slot.
TEST_F(RecordingPaths, ThrownStepPaths) {
    namespace objects = game::section00::objects;
    constexpr std::uint32_t kSlot = 17;
    const objects::velm_object_record object{mem, objects::record(kSlot)};
    const velm_s23_player_record record{mem};
    mem.set_f64(kThrownGrowthLimit, 0.9375);
    mem.set_f64(kThrownGrowthStep, 0.0625);
    struct Path {
        std::int32_t phase;
        float scale;
        float x;
        std::int32_t hit;
        std::int32_t timer;
        unsigned tagged;  // the grown scale values and the new x
    };
    for (const Path& p :
         {Path{2, 0.5f, 100.0f, 0, 0, 4}, Path{2, 1.0f, 100.0f, 0, 0, 1}, Path{2, 0.5f, 1195.0f, 0, 0, 4},
          Path{2, 0.5f, 100.0f, 1, 0, 4}, Path{2, 0.5f, 100.0f, 1, 5, 4}, Path{3, 1.0f, 100.0f, 0, 0, 1}}) {
        mem.set_s32(kPhase, p.phase);
        object.state = 1;
        object.scale_x = p.scale;
        mem.set_f32(object.address() + 0x9C, p.x);
        mem.set_s32(kThrowRecords + 8 * kSlot + 4, p.hit);
        record.reaction_timer = p.timer;
        EXPECT_EQ(run([&] { call(velm_s23_thrown_step, {kSlot}); }), p.tagged);
    }
    object.state = 0;
    EXPECT_EQ(run([&] { call(velm_s23_thrown_step, {kSlot}); }), 0u);
    // The grown scale values stand where the recorder's table of store limits names them.
    EXPECT_EQ(tagged_sites, (std::set<std::uint32_t>{0x801C54B4, 0x801C54B8, 0x801C54BC, 0x801C54D0}));
}

// The effects' steps while playing and once ended, which releases the effect with every flag bit,
// and on a free slot; the proximity step over both models and up to a free one. None of them moves
// a value the recorder follows.
TEST_F(RecordingPaths, EffectAndProximityStepPaths) {
    namespace objects = game::section00::objects;
    namespace s0 = game::section00;
    std::uint32_t ended = 0;
    stand_in(s0::fn::velm_object_part_anim_ended, [&](std::uint8_t*, guest_context* c) { guest_return(c, ended); });
    stand_ins({s0::fn::velm_object_part_advance_anim, s0::fn::velm_object_part_sprite_anim_step,
               s0::fn::velm_object_release_resources});
    using Step = std::pair<guest_func, std::uint32_t>;
    for (const Step& step : {Step{velm_s23_burst_step, 93u}, Step{velm_s23_hit_effect_step, 127u}}) {
        const guest_func routine = step.first;
        const std::uint32_t slot = step.second;
        const objects::velm_object_record effect{mem, objects::record(slot)};
        for (const std::uint32_t end : {0u, 1u}) {
            effect.state = 1;
            ended = end;
            EXPECT_EQ(run([&] { call(routine, {slot}); }), 0u);
        }
        effect.state = 0;
        EXPECT_EQ(run([&] { call(routine, {slot}); }), 0u);
    }
    const auto releases = calls_of(s0::fn::velm_object_release_resources);
    ASSERT_EQ(releases.size(), 2u);
    EXPECT_EQ(releases[0].args[0], objects::record(93));
    EXPECT_EQ(releases[0].args[1], 0xFFFFu);
    EXPECT_EQ(releases[1].args[0], objects::record(127));
    EXPECT_EQ(count_of(s0::fn::velm_object_part_sprite_anim_step), 2u);  // the burst's two live steps

    const std::size_t advanced = count_of(s0::fn::velm_object_part_advance_anim);
    for (const std::int32_t second : {1, 0}) {
        objects::velm_object_record{mem, objects::record(150)}.state = 1;
        objects::velm_object_record{mem, objects::record(151)}.state = second;
        EXPECT_EQ(run([&] { call(velm_s23_proximity_models_step); }), 0u);
    }
    objects::velm_object_record{mem, objects::record(150)}.state = 0;
    objects::velm_object_record{mem, objects::record(151)}.state = 1;
    EXPECT_EQ(run([&] { call(velm_s23_proximity_models_step); }), 0u);  // the walk ends at 150
    EXPECT_EQ(count_of(s0::fn::velm_object_part_advance_anim) - advanced, 3u);
}

// Each spawn into a free slot and onto a full range (the last slot released first), the burst in
// play and after it. A spawn moves nothing the recorder follows.
TEST_F(RecordingPaths, SpawnPaths) {
    namespace objects = game::section00::objects;
    stand_in(game::section00::fn::velm_object_part_start_sprite_anim);
    const objects::velm_object_record source{mem, objects::record(12)};
    source.state = 1;
    source.scale_x = 0.75f;
    for (const std::int32_t phase : {kPhasePlay, kPhaseGlide}) {
        mem.set_s32(kPhase, phase);
        EXPECT_EQ(run([&] { call(velm_s23_spawn_burst, {12}); }), 0u);
        EXPECT_EQ(run([&] { call(velm_s23_spawn_hit_effect, {12}); }), 0u);
    }
    for (std::uint32_t slot = 90; slot < 130; ++slot) {
        objects::velm_object_record{mem, objects::record(slot)}.state = 1;
    }
    EXPECT_EQ(run([&] { call(velm_s23_spawn_burst, {12}); }), 0u);
    EXPECT_EQ(run([&] { call(velm_s23_spawn_hit_effect, {12}); }), 0u);
    EXPECT_EQ(objects::velm_object_record(mem, objects::record(99)).scale_x.get(), 1.5f);
}

}  // namespace recording_paths_test
