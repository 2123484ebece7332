// The mode's entry, its UPDATE tick (the leave countdown, the pause, the phase work and the order
// of the steps) and the target draw pass.
#include "game/section23/frame.h"
#include "game/section00/addresses.h"
#include "game/section00/camera.h"
#include "game/section00/controller_tables.h"
#include "game/section00/frame_build.h"
#include "game/section00/game_modes.h"
#include "game/section00/process_slots.h"
#include "game/section00/resource_manager.h"
#include "game/section00/scene_reset.h"
#include "game/section00/sound_interface.h"
#include "game/section03/addresses.h"
#include "game/section20/minigame_messages.h"
#include "game/section20/minigame_panel.h"
#include "game/section20/minigame_pause.h"
#include "game/section20/minigame_pictures.h"
#include "game/section20/minigame_scene.h"
#include "game/section23/collision.h"
#include "game/section23/effects.h"
#include "game/section23/marks.h"
#include "game/section23/models.h"
#include "game/section23/panel.h"
#include "game/section23/pending.h"
#include "game/section23/phases.h"
#include "game/section23/player.h"
#include "game/section23/targets.h"
#include "game/section23/thrown.h"
#include "runtime/native_hooks.h"
#include "runtime/os_calls.h"
#include "section23_fixture.h"
#include "test_support/cartridge.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

namespace frame_test {

using namespace game::section23;
namespace s0 = game::section00;
namespace s3 = game::section03;
namespace s20 = game::section20;
using Addresses = std::vector<std::uint32_t>;

std::uint32_t bits(float value) { return std::bit_cast<std::uint32_t>(value); }

class Update : public section23_test::Section23Test {
protected:
    Update() {
        stand_in(s20::fn::velm_minigame_is_paused,
                 [this](std::uint8_t*, guest_context* c) { guest_return(c, paused); });
        stand_in(s20::fn::velm_minigame_pause_check,
                 [this](std::uint8_t*, guest_context* c) { guest_return(c, pause_result); });
        stand_ins({s20::fn::velm_minigame_message_step, s20::fn::velm_minigame_message_show,
                   s20::fn::velm_minigame_timer_show, fn::velm_s23_collision_pass, fn::velm_s23_thrown_step,
                   fn::velm_s23_mini_801C5F84, fn::velm_s23_throw_mark_step, fn::velm_s23_target_mark_step,
                   fn::velm_s23_burst_step, fn::velm_s23_hit_effect_step, fn::velm_s23_proximity_models_step});
        call(velm_s23_init_globals);
        mem.set_s32(kPhaseTimer, 100);
        plant_player();
    }
    void tick() { call(velm_s23_mini_801C7CA4); }
    // The section's own routines the tick reached, in order, with the slot each was given.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> own_steps() const {
        std::vector<std::pair<std::uint32_t, std::uint32_t>> out;
        for (const test_support::RecordedCall& c : calls.calls()) {
            if (c.address >= kRamAddress && c.address < kCodeEnd) {
                out.emplace_back(c.address, c.args[0]);
            }
        }
        return out;
    }
    std::uint32_t paused = 0;
    std::uint32_t pause_result = 0;
};

// The steps of a tick that runs whole, in the frame's order, each slot routine over its range.
std::vector<std::pair<std::uint32_t, std::uint32_t>> whole_tick_steps() {
    std::vector<std::pair<std::uint32_t, std::uint32_t>> out;
    const auto range = [&](std::uint32_t routine, std::uint32_t first, std::uint32_t end) {
        for (std::uint32_t slot = first; slot < end; ++slot) {
            out.emplace_back(routine, slot);
        }
    };
    range(fn::velm_s23_thrown_step, 10, 20);
    range(fn::velm_s23_throw_mark_step, 20, 30);
    out.emplace_back(fn::velm_s23_mini_801C5F84, 0);
    range(fn::velm_s23_target_mark_step, 60, 90);
    range(fn::velm_s23_burst_step, 90, 100);
    range(fn::velm_s23_hit_effect_step, 120, 130);
    for (const std::uint32_t routine : {fn::velm_s23_collision_pass, fn::velm_s23_proximity_models_step}) {
        out.emplace_back(routine, 0);
    }
    return out;
}

std::vector<std::uint32_t> step_routines(const std::vector<std::pair<std::uint32_t, std::uint32_t>>& steps) {
    std::vector<std::uint32_t> out;
    for (const auto& [routine, slot] : steps) {
        out.push_back(routine);
    }
    return out;
}

TEST_F(Update, AWholeTickStepsEveryRangeInOrder) {
    mem.set_s32(kPhase, kPhaseReady);
    tick();
    std::vector<std::pair<std::uint32_t, std::uint32_t>> steps = own_steps();
    // The slot argument matters only for the slot routines and the player step.
    for (auto& [routine, slot] : steps) {
        if (routine == fn::velm_s23_mini_801C5F84 || routine == fn::velm_s23_collision_pass ||
            routine == fn::velm_s23_proximity_models_step) {
            slot = 0;
        }
    }
    EXPECT_EQ(steps, whole_tick_steps());
    EXPECT_EQ(mem.s32(kPhaseTimer), 99);
    EXPECT_EQ(count_of(s20::fn::velm_minigame_message_step), 1u);
}

struct CountdownCase {
    const char* name;
    std::int32_t countdown;
    std::uint32_t paused;
    std::int32_t countdown_after;
    bool switches;
    bool rest_runs;
};

class Countdown : public Update, public ::testing::WithParamInterface<CountdownCase> {};

// The countdown falls a tick at a time, paused or not; on 1 the sound stops, the save slot is
// written and the kernel's first process takes over; a pause then ends the tick.
TEST_P(Countdown, RunsOutUnderThePause) {
    const CountdownCase& c = GetParam();
    mem.set_s32(kPhase, kPhasePlay);
    mem.set_s32(kLeaveCountdown, c.countdown);
    paused = c.paused;
    tick();
    EXPECT_EQ(mem.s32(kLeaveCountdown), c.countdown_after);
    const s0::velm_process_slot update = s0::process_slots(mem)[0];
    const s0::velm_process_slot draw = s0::process_slots(mem)[1];
    if (c.switches) {
        EXPECT_EQ(static_cast<std::uint32_t>(update.entry), s0::fn::velm_initial_game_process);
        EXPECT_EQ(static_cast<std::uint32_t>(draw.entry), 0u);
        EXPECT_EQ(mem.u32(s0::kPendingSwitch), static_cast<std::uint32_t>(s0::kSwitchReleasingScene));
    } else {
        EXPECT_NE(static_cast<std::uint32_t>(update.entry), s0::fn::velm_initial_game_process);
    }
    EXPECT_EQ(count_of(s20::fn::velm_minigame_is_paused), 1u);
    EXPECT_EQ(count_of(s20::fn::velm_minigame_pause_check), c.rest_runs ? 1u : 0u);
    EXPECT_EQ(mem.s32(kPhaseTimer), c.rest_runs ? 99 : 100);
    EXPECT_EQ(step_routines(own_steps()), c.rest_runs ? step_routines(whole_tick_steps()) : Addresses{});
}

const CountdownCase kCountdownCases[] = {
    {"LowersAndRunsTheTick", 5, 0, 4, false, true},
    {"LowersWhilePaused", 5, 1, 4, false, false},
    {"LastTickSwitchesAndRuns", 1, 0, 1, true, true},
    {"LastTickSwitchesWhilePaused", 1, 1, 1, true, false},
};
INSTANTIATE_TEST_SUITE_P(Cases, Countdown, ::testing::ValuesIn(kCountdownCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct PauseCase {
    const char* name;
    std::uint32_t result;
    std::int32_t countdown_after;
    bool rest_runs;
};

class PauseResult : public Update, public ::testing::WithParamInterface<PauseCase> {};

// During play the pause check decides: paused ends the tick, quit starts leaving and ends it.
TEST_P(PauseResult, DecidesTheRestOfThePlayTick) {
    const PauseCase& c = GetParam();
    mem.set_s32(kPhase, kPhasePlay);
    pause_result = c.result;
    tick();
    const auto checks = calls_of(s20::fn::velm_minigame_pause_check);
    ASSERT_EQ(checks.size(), 1u);
    EXPECT_EQ(checks[0].args[0], 0u);
    EXPECT_EQ(count_of(s20::fn::velm_minigame_is_paused), 0u);
    EXPECT_EQ(mem.s32(kLeaveCountdown), c.countdown_after);
    EXPECT_EQ(mem.s32(kPhaseTimer), c.rest_runs ? 99 : 100);
    EXPECT_EQ(step_routines(own_steps()), c.rest_runs ? step_routines(whole_tick_steps()) : Addresses{});
}

const PauseCase kPauseCases[] = {
    {"Running", 0, 0, true},
    {"Paused", 1, 0, false},
    {"QuitLeavesOnce", 2, 16, false},
    {"OtherResultRuns", 3, 0, true},
};
INSTANTIATE_TEST_SUITE_P(Cases, PauseResult, ::testing::ValuesIn(kPauseCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Phases 0, 1 and above 5 do no phase work; phase 5 leaves and runs the tick; neither pauses.
TEST_F(Update, PhaseWorkOutsidePlay) {
    for (const std::int32_t phase : {0, 1, 5, 6, 40}) {
        SCOPED_TRACE(phase);
        mem.set_s32(kPhase, phase);
        mem.set_s32(kPhaseTimer, 100);
        mem.set_s32(kLeaveCountdown, 0);
        mem.set_f32(s3::kViewPointX, 300.0f);
        tick();
        EXPECT_EQ(mem.s32(kLeaveCountdown), phase == kPhaseLeave ? 16 : 0);
        EXPECT_EQ(mem.s32(kPhaseTimer), 99);
        EXPECT_EQ(bits(mem.f32(s3::kViewPointX)), bits(300.0f));
    }
    EXPECT_EQ(count_of(s20::fn::velm_minigame_pause_check), 0u);
}

// The end glide brings the view point x from 300 to 0 in 30 ticks; z moves by the stored step on
// the 29 ticks on which x stays above 0 (0x4092AAAB 29 times in single precision: 0x4304EAAC).
TEST_F(Update, EndGlideMovesTheViewPoint) {
    mem.set_s32(kPhase, kPhaseGlide);
    mem.set_u32(kGlideStepZ, 0x4092AAABu);
    for (int t = 1; t <= 31; ++t) {
        mem.set_s32(kVoiceInput, 1);
        if (t == 20) {
            mem.set_s32(kPhase, kPhaseResult);
        }
        tick();
        EXPECT_EQ(mem.s32(kVoiceInput), 0);
        const float expected_x = t < 30 ? 300.0f - 10.0f * static_cast<float>(t) : 0.0f;
        ASSERT_EQ(bits(mem.f32(s3::kViewPointX)), bits(expected_x)) << "tick " << t;
        if (t == 1) {
            EXPECT_EQ(mem.u32(s3::kViewPointZ), 0x4092AAABu);
        }
    }
    EXPECT_EQ(mem.u32(s3::kViewPointZ), 0x4304EAACu);
}

class Entry : public section23_test::Section23Test {
protected:
    Entry() {
        stand_ins({s20::fn::velm_minigame_fog_set, s20::fn::velm_minigame_message_setup,
                   s20::fn::velm_minigame_session_start, s20::fn::velm_minigame_medium_digits2_load,
                   s20::fn::velm_minigame_large_digits2_load, fn::velm_s23_create_centre_model,
                   fn::velm_s23_create_pose_models, fn::velm_s23_create_proximity_models,
                   fn::velm_s23_load_panel_images});
        // A song is playing, on no player: a music request is remembered and starts nothing.
        s0::velm_sound_slot{mem, s0::kSequenceSlots}.handle = kPlayingSong;
        velm_native_remember_music_request.install(
            [](std::uint8_t*, guest_context* c) { music().push_back(static_cast<std::uint32_t>(c->r[reg::a0])); });
        music().clear();
        // The burst's assets on the cartridge, ROM table 0.
        cartridge.install();
        mem.set_u32(s0::kCartridgeHandleWord, call(pi_handle_create_runtime).v0());
        call(message_queue_create_runtime, {s0::kRomDmaReplyQueue, s0::kRomDmaReplyBuffer, 1});
        for (const std::uint32_t item : {1269u, 1270u}) {
            put_item(item);
        }
        for (std::uint32_t i = 0; i < 16; ++i) {
            mem.set_u32(kBurstItemTable + 4 * i, kFirstTableItem + 7 * i);
            put_item(kFirstTableItem + 7 * i);
        }
        // Character 3's items: its model, five images, ten animations and seven reaction images;
        // and the mark's model.
        mem.set_u32(0x801C8D5C + 4 * 3, kCharacterBase);
        for (std::uint32_t i = 0; i < 5; ++i) {
            mem.set_u16(0x801C8D74 + 2 * i, static_cast<std::uint16_t>(1 + i));
        }
        for (std::uint32_t i = 0; i < 10; ++i) {
            mem.set_u16(0x801C8D80 + 2 * i, static_cast<std::uint16_t>(6 + i));
        }
        mem.set_u32(0x801C8D44 + 4 * 3, kReactionBase);
        for (std::uint32_t item = kCharacterBase; item < kCharacterBase + 16; ++item) {
            put_item(item);
        }
        for (std::uint32_t item = kReactionBase; item < kReactionBase + 7; ++item) {
            put_item(item);
        }
        put_item(775);
        cartridge.install();
    }
    static constexpr std::uint32_t item_offset(std::uint32_t item) { return (item % 0x1000) * 0x20; }
    void put_item(std::uint32_t item) {
        mem.set_u32(kTable0Offsets + 4 * item, item_offset(item));
        mem.set_u32(kTable0Offsets + 4 * (item + 1), item_offset(item + 1));
        cartridge.put_item(kTable0Base + item_offset(item), 0, std::vector<std::uint8_t>(0x10, 0), 0x10);
    }
    static constexpr std::uint32_t kCharacterBase = 4000;
    static constexpr std::uint32_t kReactionBase = 4100;
    static constexpr std::uint32_t kTable0Offsets = 0x80071B80;
    static constexpr std::uint32_t kTable0Base = 0x1C5DE0;
    static constexpr std::uint32_t kBurstItemTable = 0x801C8414;
    static constexpr std::uint32_t kFirstTableItem = 3001;
    static std::vector<std::uint32_t>& music() {
        static std::vector<std::uint32_t> requests;
        return requests;
    }
    static constexpr std::uint32_t kPlayingSong = 0x31;
    test_support::Cartridge cartridge;
};

TEST_F(Entry, SetsTheModeUp) {
    constexpr std::uint32_t kFreeEnd = 0x80360000;
    mem.set_u32(s0::kFramebufferA, kFreeEnd);
    mem.set_u32(s0::kGameMode, 4);
    mem.set_u8(s0::kGameModeBytes + 4, 1);
    game_state().minigame_player_character(0) = 3;
    mem.set_f32(0x801C82F0, -31.5f);
    mem.set_f32(0x801C82F4, 2.25f);
    mem.set_f32(0x801C82F8, 7.0f);
    game_state().minigame_option_b = 1;
    // Controller 0, the character's, and controller 1 with buttons held and sticks pushed.
    for (std::uint32_t n = 0; n < 2; ++n) {
        mem.set_u16(s0::kPadHeld + 2 * n, static_cast<std::uint16_t>(0x8010 + n));
        mem.set_u16(s0::kPadNewlyPressed + 2 * n, static_cast<std::uint16_t>(0x4020 + n));
        mem.set_s8(s0::kPadStickX + n, static_cast<std::int8_t>(-50 + n));
        mem.set_s8(s0::kPadStickY + n, static_cast<std::int8_t>(60 + n));
    }
    call(velm_s23_entry);
    EXPECT_EQ(mem.u32(s0::kRetracesPerStep), 3u);
    EXPECT_EQ(mem.u32(s0::kSceneMemoryTop), kVariablesEnd);
    EXPECT_EQ(mem.u32(s0::kHeapSize), kFreeEnd - kVariablesEnd);
    EXPECT_EQ(static_cast<std::uint32_t>(s0::process_slots(mem)[0].entry), fn::velm_s23_mini_801C7CA4);
    EXPECT_EQ(static_cast<std::uint32_t>(s0::process_slots(mem)[1].entry), fn::velm_s23_draw);
    EXPECT_EQ(mem.u32(s0::kPendingSwitch), static_cast<std::uint32_t>(s0::kSwitch));
    EXPECT_EQ(mem.s32(kTargetCount), 70);
    EXPECT_EQ(mem.s32(kPhaseTimer), 20);
    EXPECT_EQ(velm_s23_player_record{mem}.character, 3);
    const auto fog = calls_of(s20::fn::velm_minigame_fog_set);
    ASSERT_EQ(fog.size(), 1u);
    EXPECT_EQ(fog[0].args, (std::array<std::uint32_t, 4>{255, 255, 255, 255}));
    EXPECT_EQ(bits(s0::velm_camera{mem, 0x801A99F8}.distance), bits(2200.0f));
    const Addresses order{fn::velm_s23_create_centre_model,           fn::velm_s23_create_pose_models,
                          fn::velm_s23_create_proximity_models,       s20::fn::velm_minigame_fog_set,
                          s20::fn::velm_minigame_medium_digits2_load, s20::fn::velm_minigame_large_digits2_load,
                          s20::fn::velm_minigame_message_setup,       fn::velm_s23_load_panel_images,
                          s20::fn::velm_minigame_session_start};
    EXPECT_EQ(called_addresses(), order);
    EXPECT_EQ(music(), (std::vector<std::uint32_t>{24}));
    // What was loaded, in order: the character's model, images and animations, its reaction
    // images, the mark's model, then the burst's assets: the two items and the table's.
    std::vector<std::int32_t> loaded;
    for (std::uint32_t i = 0; s0::asset_records(mem)[i].data != 0; ++i) {
        loaded.push_back(s0::asset_records(mem)[i].id);
    }
    std::vector<std::int32_t> expected;
    for (std::int32_t item = 4000; item < 4016; ++item) {
        expected.push_back(item);
    }
    for (std::int32_t item = 4100; item < 4107; ++item) {
        expected.push_back(item);
    }
    expected.insert(expected.end(), {775, 1269, 1270});
    for (std::uint32_t i = 0; i < 16; ++i) {
        expected.push_back(static_cast<std::int32_t>(kFirstTableItem + 7 * i));
    }
    EXPECT_EQ(loaded, expected);
    // The reaction images keep their asset records; the character stands at the start position.
    for (std::uint32_t i = 0; i < 7; ++i) {
        EXPECT_EQ(mem.u32(0x801C9060 + 4 * i), 16 + i);
    }
    const s0::objects::velm_object_record player{mem, s0::objects::record(kPlayerSlot)};
    EXPECT_EQ(player.state, 1);
    EXPECT_EQ(bits(player.x), bits(-31.5f));
    EXPECT_EQ(bits(player.y), bits(2.25f));
    EXPECT_EQ(bits(player.z), bits(7.0f));
    EXPECT_EQ(bits(player.rotation_y), bits(90.0f));
    EXPECT_EQ(bits(velm_s23_player_record{mem}.facing), bits(90.0f));
    EXPECT_EQ((s0::objects::velm_object_record{mem, s0::objects::record(2)}.state), 1);
    // The character's controller starts with nothing pressed; the next one keeps its tables.
    EXPECT_EQ(mem.u16(s0::kPadHeld), 0);
    EXPECT_EQ(mem.u16(s0::kPadNewlyPressed), 0);
    EXPECT_EQ(mem.s8(s0::kPadStickX), 0);
    EXPECT_EQ(mem.s8(s0::kPadStickY), 0);
    EXPECT_EQ(mem.u16(s0::kPadHeld + 2), 0x8011);
    EXPECT_EQ(mem.u16(s0::kPadNewlyPressed + 2), 0x4021);
    EXPECT_EQ(mem.s8(s0::kPadStickX + 1), -49);
    EXPECT_EQ(mem.s8(s0::kPadStickY + 1), 61);
}

class DrawTargets : public section23_test::Section23Test {
protected:
    DrawTargets() { begin_world_draw(); }
    static constexpr std::uint32_t kModels = 0x80340000;
    // An active target at (x, y, z); its record's address.
    std::uint32_t target(std::uint32_t slot, float x, float y, float z) const {
        const s0::objects::velm_object_record record{mem, s0::objects::record(slot)};
        record.state = 1;
        record.x = x;
        record.y = y;
        record.z = z;
        plant_hidden_model(record.address(), kModels + 0x200 * slot);
        return record.address();
    }
};

// A target is drawn while its squared distance is at most 8192 squared; each active target gets
// its position relative to the view point; with no room nothing is drawn.
TEST_F(DrawTargets, DrawsTheTargetsInRange) {
    const s0::objects::velm_object_record near{mem, target(30, 140.0f, 6.0f, -7.5f)};
    const s0::objects::velm_object_record on_the_limit{mem, target(44, 8292.0f, -4.0f, 2.5f)};
    const s0::objects::velm_object_record beyond{mem, target(59, 100.0f, -4.0f, 8195.0f)};
    const s0::objects::velm_object_record inactive{mem, target(45, 50.0f, 1.0f, 1.0f)};
    inactive.state = 0;
    call(velm_s23_draw_targets);
    EXPECT_EQ(count_of(s20::fn::velm_minigame_apply_fog), 2u);
    EXPECT_EQ(bits(near.view_x), bits(40.0f));
    EXPECT_EQ(bits(near.view_y), bits(10.0f));
    EXPECT_EQ(bits(near.view_z), bits(-10.0f));
    EXPECT_EQ(bits(on_the_limit.view_x), bits(8192.0f));
    EXPECT_EQ(bits(beyond.view_z), bits(8192.5f));
    EXPECT_EQ(mem.u32(s0::objects::record(45)), 0u);

    velm_native_distance_has_room.install([] { return false; });
    call(velm_s23_draw_targets);
    EXPECT_EQ(count_of(s20::fn::velm_minigame_apply_fog), 2u);
}

}  // namespace frame_test
