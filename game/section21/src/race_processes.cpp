// The race's processes. The entry opens on a white screen that fades in, on a scene heap from
// the section's globals up to the second framebuffer, with the course's scene, the four racers,
// their shadows and effects. The update runs the tick: the leave countdown, the pause, the phase
// timer, the racers, up to 22 contact passes until they settle, the ground and the view points,
// the phase's work, the effects, the cameras and the HUD state. The draw draws the four views and
// the HUD over them.
#include "game/section21/race_processes.h"

#include "driving_steps.h"
#include "game/section00/camera.h"
#include "game/section00/collision.h"
#include "game/section00/controller_tables.h"
#include "game/section00/display_list.h"
#include "game/section00/draw_state.h"
#include "game/section00/frame_begin.h"
#include "game/section00/game_heap.h"
#include "game/section00/game_modes.h"
#include "game/section00/process_slots.h"
#include "game/section00/progress_record.h"
#include "game/section00/rom_items.h"
#include "game/section00/save_slots.h"
#include "game/section00/scene_reset.h"
#include "game/section00/screen_fade.h"
#include "game/section00/sound_interface.h"
#include "game/section00/text_output.h"
#include "game/section03/addresses.h"
#include "game/section20/minigame_hand_back.h"
#include "game/section20/minigame_opening.h"
#include "game/section20/minigame_panel.h"
#include "game/section20/minigame_pause.h"
#include "game/section20/minigame_scene.h"
#include "game/section21/addresses.h"
#include "game/section21/contacts.h"
#include "game/section21/course_contact.h"
#include "game/section21/effect_objects.h"
#include "game/section21/four_view_race.h"
#include "game/section21/hud_drawing.h"
#include "game/section21/hud_state.h"
#include "game/section21/object_drawing.h"
#include "game/section21/player_tick.h"
#include "game/section21/race_exit.h"
#include "game/section21/race_options.h"
#include "game/section21/race_progress.h"
#include "game/section21/race_results.h"
#include "game/section21/race_state.h"
#include "game/section21/racer_setup.h"
#include "game/section21/view_cameras.h"
#include "race_steps.h"
#include "runtime/guest_call.h"
#include "runtime/native_hooks.h"

using namespace game::section21;
namespace s0 = game::section00;
namespace s20 = game::section20;
using P = velm_s21_player;

namespace race_processes {

constexpr std::uint32_t kRaceMusic = 9;

// The course scene and its collision mesh, items of ROM table 50.
constexpr std::uint32_t kSceneItems[kCourseCount] = {82, 79, 85, 88};
constexpr std::uint32_t kMeshItems[kCourseCount] = {83, 80, 86, 89};

std::uint32_t u32(std::int32_t value) { return static_cast<std::uint32_t>(value); }

void racer_second_pass(std::uint8_t* rdram, guest_context* ctx, std::uint32_t n) {
    GuestCall{rdram, ctx}.arg(n).call(velm_s21_shadow_draw);
}

void effects_draw(std::uint8_t* rdram, guest_context* ctx) {
    for (std::uint32_t n = kFirstRisingEffect; n < kFirstRisingEffect + kEffectsPerPool; ++n) {
        GuestCall{rdram, ctx}.arg(n).call(velm_s21_rising_effect_draw);
    }
    for (std::uint32_t n = kFirstSinkingEffect; n < kFirstSinkingEffect + kEffectsPerPool; ++n) {
        GuestCall{rdram, ctx}.arg(n).call(velm_s21_sinking_effect_draw);
    }
}

constexpr game::four_view_race::RaceOpening kOpening = {
    .update = fn::velm_s21_mini_801CACAC,
    .draw = fn::velm_s21_draw,
    .variables_end = kVariablesEnd,
    // The two copies of the state set-up.
    .setup_from_stage = 0x801C93AC,
    .setup_other = 0x801C93D0,
};

constexpr game::four_view_race::ViewsLayout kViews = {
    .field_of_view = 70.0f,
    .view_lists = {kViewLists, kViewLists + kViewListSize, kViewLists + 2 * kViewListSize,
                   kViewLists + 3 * kViewListSize},
    .view_x = kViewX,
    .view_y = kViewY,
    .view_z = kViewZ,
    .full_screen_list = kFullScreenList,
    .first_pass = nullptr,
    .second_pass = racer_second_pass,
    .after_passes = effects_draw,
};

}  // namespace race_processes

void velm_s21_entry(std::uint8_t* rdram, guest_context* ctx) {
    using namespace race_processes;
    const GuestMemory mem{rdram};
    game::four_view_race::open_race(rdram, ctx, kOpening);
    // A course outside the four (the set-up keeps it inside) builds no scene and no mesh.
    const std::int16_t course = mem.s16(kCourse);
    if (course >= 0 && course < kCourseCount) {
        game::four_view_race::build_course(rdram, ctx, kSceneItems[course], kMeshItems[course]);
    }
    for (std::int16_t v = 0; v < mem.s16(kViewCount); ++v) {
        GuestCall{rdram, ctx}.arg(u32(v)).call(velm_s21_camera_start);
    }
    for (std::uint32_t k = 1; k <= kPlayerCount; ++k) {
        const std::int32_t character =
            s0::velm_game_state{mem}.minigame_player_character(static_cast<std::int32_t>(k) - 1);
        GuestCall{rdram, ctx}.arg(k).arg(u32(character)).call(velm_s21_mini_801C60BC);
        GuestCall{rdram, ctx}.arg(k).call(velm_s21_shadow_create);
    }
    for (std::uint32_t n = kFirstRisingEffect; n < kFirstRisingEffect + kEffectsPerPool; ++n) {
        GuestCall{rdram, ctx}.arg(n).call(velm_s21_rising_effect_create);
    }
    for (std::uint32_t n = kFirstSinkingEffect; n < kFirstSinkingEffect + kEffectsPerPool; ++n) {
        GuestCall{rdram, ctx}.arg(n).call(velm_s21_sinking_effect_create);
    }
    GuestCall{rdram, ctx}.call(velm_s21_showcase_object_create);
    game::section20::minigame_white_fog(rdram, ctx);
    GuestCall{rdram, ctx}.call(velm_s21_hud_images_load);
    GuestCall{rdram, ctx}.call(velm_s21_framework_images_load);
    GuestCall{rdram, ctx}.call(velm_s21_countdown_images_load);
    GuestCall{rdram, ctx}.call(velm_s21_course_image_load);
    GuestCall{rdram, ctx}.call(velm_s21_marker_images_load);
    game::four_view_race::start_session(rdram, ctx, kRaceMusic);
}

void velm_s21_draw(std::uint8_t* rdram, guest_context* ctx) {
    using namespace race_processes;
    const GuestMemory mem{rdram};
    game::four_view_race::draw_views(rdram, ctx, kViews);
    GuestCall{rdram, ctx}.call(velm_s21_draw_course_image);
    GuestCall{rdram, ctx}.call(velm_s21_draw_times);
    GuestCall{rdram, ctx}.call(velm_s21_draw_places);
    GuestCall{rdram, ctx}.call(velm_s21_draw_countdown);
    GuestCall{rdram, ctx}.call(velm_s21_draw_map_markers);
    GuestCall{rdram, ctx}.call(velm_s21_draw_player_icons);
    GuestCall{rdram, ctx}.call(velm_minigame_draw_pause_menu);
    if (mem.s16(kDebugMeter) != 0) {
        GuestCall{rdram, ctx}.call(velm_draw_screen_frame);
        GuestCall{rdram, ctx}.arg(32u).arg(208u).arg(3u).call(velm_debug_perf_meter_draw);
    }
}

// ---- the update --------------------------------------------------------------------------------

namespace update_blocks {
constexpr std::uint32_t kCountDown = 0x70 + 4;
constexpr std::uint32_t kPausedTest = 0x7C;
constexpr std::uint32_t kPause = 0x8C;
constexpr std::uint32_t kPauseLoop = 0x90 + 8;
constexpr std::uint32_t kSilence = 0xE4;
constexpr std::uint32_t kSilenceLoop = 0xF0;
constexpr std::uint32_t kSkidLevel = 0x108;
constexpr std::uint32_t kSilenceNext = 0x120;
constexpr std::uint32_t kLevels = 0x134;
constexpr std::uint32_t kLevelLoop = 0x140;
constexpr std::uint32_t kLevelNext = 0x158;
constexpr std::uint32_t kPauseNext = 0x164;
constexpr std::uint32_t kTickLoop = 0x180;
constexpr std::uint32_t kPass = 0x1AC;
constexpr std::uint32_t kMoveLoop = 0x1BC;
constexpr std::uint32_t kGround = 0x234;
constexpr std::uint32_t kGroundLoop = 0x238;
constexpr std::uint32_t kRaceStep = 0x2D8;
constexpr std::uint32_t kProgress = 0x2E8;
constexpr std::uint32_t kResults = 0x2F8;
constexpr std::uint32_t kAfterResults = 0x314;
constexpr std::uint32_t kLeave = 0x324;
constexpr std::uint32_t kEffects = 0x334;
constexpr std::uint32_t kRiseLoop = 0x338;
constexpr std::uint32_t kSinkLoop = 0x354;
constexpr std::uint32_t kCameraLoop = 0x38C;
constexpr std::uint32_t kHud = 0x3D4;
constexpr std::uint32_t kEnd = 0x3F4;
constexpr std::int32_t kFrame = 48;
}  // namespace update_blocks

namespace race_processes {

constexpr std::uint32_t kPhaseWork = 0x801CC9C8;  // the dispatch's jump table, six entries
constexpr std::uint32_t kPhaseWorkCount = 6;
constexpr std::int32_t kLastExitTick = 1;
constexpr std::int32_t kPaused = 1;
constexpr std::int32_t kQuit = 2;
constexpr std::int32_t kContactPasses = 22;
constexpr std::int16_t kResultsFirstTick = 80;
constexpr std::uint32_t kEffectSlotCount = 16;
constexpr std::int32_t kPlayersEnd = static_cast<std::int32_t>(kPlayerSize) * kPlayerCount;

// For each record from s2 to s3: `body` with the record.
template <typename Body>
void each_record(RecordedRoutine& r, std::uint32_t loop, Body&& body) {
    address_of(r, reg::s2, kPlayers);
    const Gpr record = r.gpr(reg::s2);
    r.let(reg::s3, record + kPlayersEnd);
    for (std::int32_t n = 0; n < kPlayerCount; ++n) {
        r.at(loop);
        body(record);
        r.let(reg::s2, record + static_cast<std::int32_t>(kPlayerSize));
        r.branch(record.u32() != r.gpr(reg::s3).u32(), loop);
    }
}

// The level of the sound on the effect slot in the record's word `slot_word`; a racer without
// that sound (-1) has no slot to set, and a slot number outside the sixteen is none either.
void set_level(RecordedRoutine& r, const Gpr& record, std::uint32_t slot_word, std::int32_t level,
               std::uint32_t after) {
    const Gpr slot = r.lw(reg::a0, static_cast<std::int32_t>(slot_word), record);
    const Gpr valid = r.unreported_result(reg::at, slot.u32() < kEffectSlotCount ? 1 : 0);  // sltiu
    if (!r.branch(valid.u32() == 0, after)) {
        r.jal(s0::fn::velm_sound_set_channel_param, velm_sound_set_channel_param, [&] { r.li(reg::a1, level); });
    }
    r.at(after);
    r.call_hook(s0::fn::velm_sound_set_channel_param, CallFlag::dropped);
}

// The racers' steps, the contact passes until they settle, the ground and the view points.
void racers(RecordedRoutine& r, std::uint32_t routine) {
    using namespace update_blocks;
    const Gpr zero = r.gpr(reg::zero);
    const Gpr k = r.li(reg::s0, 1);
    for (std::int32_t player_k = 1; player_k <= kPlayerCount; ++player_k) {
        r.at(kTickLoop);
        r.call(fn::velm_s21_player_tick, velm_s21_player_tick, CallFlag::kept, [&] { r.let(reg::a0, moved(k)); });
        r.let(reg::s0, k + 1);
        r.branch(k.u32() != r.li(reg::t9, kPlayerCount + 1).u32(), kTickLoop);
    }
    sh_global(r, zero, kContactsSettled);
    sh_global(r, zero, kContactsBegun);
    const Gpr passes = r.let(reg::s1, moved(zero));
    for (std::int32_t pass = 0; pass < kContactPasses; ++pass) {
        r.at(kPass);
        sh_global(r, r.li(reg::t0, 1), kContactsSettled);
        const Gpr n = r.let(reg::s0, moved(zero));
        for (std::int32_t player_n = 0; player_n < kPlayerCount; ++player_n) {
            r.at(kMoveLoop);
            body_of_player(r, reg::a1, n);
            r.call(fn::velm_s21_player_move, velm_s21_player_move, CallFlag::kept, [&] { r.let(reg::a0, moved(n)); });
            sh_global(r, r.li(reg::t1, 1), kContactsBegun);
            r.let(reg::s0, n + 1);
            r.branch(n.u32() != r.li(reg::at, kPlayerCount).u32(), kMoveLoop);
        }
        r.call(fn::velm_s21_player_bumps, velm_s21_player_bumps, CallFlag::kept);
        r.let(reg::s1, passes + 1);
        if (r.branch(passes.u32() == r.li(reg::at, kContactPasses).u32(), kGround)) {
            break;
        }
        const Gpr settled = r.lh(reg::t2, kContactsSettled);
        if (!r.branch(settled.u32() != r.li(reg::at, 1).u32(), kPass)) {
            falls_into(r, routine, kGround);
            break;
        }
    }
    const Gpr n = r.let(reg::s0, moved(zero));
    for (std::int32_t player_n = 0; player_n < kPlayerCount; ++player_n) {
        r.at(kGroundLoop);
        const Gpr body = body_of_player(r, reg::s1, n);
        r.let(reg::a1, moved(body));
        r.call(fn::velm_s21_player_follow_ground, velm_s21_player_follow_ground, CallFlag::kept,
               [&] { r.let(reg::a0, moved(n)); });
        const Gpr offset = r.let(reg::t3, n << 2);
        const std::uint32_t views[3] = {kViewX, kViewY, kViewZ};
        for (std::uint32_t axis = 0; axis < 3; ++axis) {
            const Single value = r.lwc1(4 + 2 * axis, s0::velm_object_record::kWorldPosition + 4 * axis, body);
            Gpr entry = r.lui(reg::at, mips::high(views[axis]));
            entry = entry + offset;
            r.swc1(value, mips::low(views[axis]), entry, {3});
        }
        r.let(reg::s0, n + 1);
        r.branch(n.u32() != r.li(reg::at, kPlayerCount).u32(), kGroundLoop);
    }
}

// The phase's work through the section's jump table; from phase 6 on (and below 0) none.
void phase_work(RecordedRoutine& r, std::uint32_t routine) {
    using namespace update_blocks;
    const Gpr phase = r.lh(reg::t4, kPhase);
    const Gpr in_table = r.unreported_result(reg::at, phase.u32() < kPhaseWorkCount ? 1 : 0);  // sltiu
    const Gpr offset = r.gpr(reg::t5);
    if (r.branch(in_table.u32() == 0, kEffects, [&] { r.let(reg::t5, phase << 2); })) {
        return;
    }
    Gpr entry = r.lui(reg::at, mips::high(kPhaseWork));
    entry = entry + offset;
    r.lw(reg::t5, mips::low(kPhaseWork), entry);
    r.nop();  // jr t5: the table's targets are compiled in
    r.nop();
    const auto progress = [&] { r.call(fn::velm_s21_progress_step, velm_s21_progress_step, CallFlag::kept); };
    switch (phase.u32()) {
        case kPhaseSetUpWait:
        case kPhaseCountdown:
        case kPhaseRace:
            r.at(kRaceStep);
            r.call(fn::velm_s21_mini_801CA5D8, velm_s21_mini_801CA5D8, CallFlag::kept);
            r.jump(kEffects);
            break;
        case kPhaseFinish:
            r.at(kProgress);
            progress();
            r.jump(kEffects);
            break;
        case kPhaseResults: {
            r.at(kResults);
            const Gpr timer = r.lh(reg::t6, kPhaseTimer);
            if (!r.branch(timer.u32() != r.li(reg::at, kResultsFirstTick).u32(), kAfterResults)) {
                r.jal(fn::velm_s21_results, velm_s21_results);
                falls_into(r, routine, kAfterResults);
            }
            // The results' hook stands where both paths meet.
            r.at(kAfterResults);
            r.call_hook(fn::velm_s21_results, CallFlag::kept);
            progress();
            r.jump(kEffects);
            break;
        }
        case kPhaseLeave:
            r.at(kLeave);
            progress();
            r.jal(fn::velm_s21_exit_to_mode, velm_s21_exit_to_mode);
            falls_into(r, routine, kEffects);
            break;
        default:
            switch_error("velm_s21_mini_801CACAC", fn::velm_s21_mini_801CACAC, kPhaseWork);
    }
}

// The effects, the scene's streaming, the cameras and the HUD state.
void after_phase(RecordedRoutine& r, std::uint32_t routine) {
    using namespace update_blocks;
    // The leave's hook stands where every phase's work meets.
    r.at(kEffects);
    r.call_hook(fn::velm_s21_exit_to_mode, CallFlag::kept);
    const auto pool = [&](std::uint32_t first, std::uint32_t loop, std::uint32_t callee, guest_func function) {
        const Gpr n = r.li(reg::s0, static_cast<std::int32_t>(first));
        for (std::uint32_t i = 0; i < kEffectsPerPool; ++i) {
            r.at(loop);
            r.call(callee, function, CallFlag::kept, [&] { r.let(reg::a0, moved(n)); });
            r.let(reg::s0, n + 1);
            r.branch(n.u32() != r.li(reg::at, static_cast<std::int32_t>(first + kEffectsPerPool)).u32(), loop);
        }
    };
    pool(kFirstRisingEffect, kRiseLoop, fn::velm_s21_rising_effect_update, velm_s21_rising_effect_update);
    pool(kFirstSinkingEffect, kSinkLoop, fn::velm_s21_sinking_effect_update, velm_s21_sinking_effect_update);
    r.call(s20::fn::velm_minigame_stream_scene_objects, velm_minigame_stream_scene_objects, CallFlag::kept);
    // The cameras, the view count read again for each view.
    const Gpr v = r.let(reg::s0, moved(r.gpr(reg::zero)));
    const auto more_views = [&] {
        const Gpr count = r.lh(reg::t7, kViewCount);
        return r.unreported_result(reg::at, v.s32() < count.s32() ? 1 : 0).u32() != 0;  // slt
    };
    if (!r.branch(!more_views(), kHud)) {
        for (std::int32_t view = 0; view < kPlayerCount; ++view) {
            r.at(kCameraLoop);
            r.call(fn::velm_s21_mini_801C5B64, velm_s21_mini_801C5B64, CallFlag::kept,
                   [&] { r.let(reg::a0, moved(v)); });
            // camera v: 52v as 32v + 16v + 4v.
            Gpr scaled = r.let(reg::t8, v << 5);
            r.let(reg::t9, v << 4);
            scaled = scaled + r.gpr(reg::t9);
            r.let(reg::t9, v << 2);
            scaled = scaled + r.gpr(reg::t9);
            Gpr camera = address_of(r, reg::a0, s0::kSceneRecords);
            camera = camera + scaled;
            r.call(s0::fn::velm_camera_orbit_position, velm_camera_orbit_position, CallFlag::dropped);
            r.let(reg::s0, v + 1);
            if (!r.branch(more_views(), kCameraLoop)) {
                break;
            }
        }
        falls_into(r, routine, kHud);
    }
    r.at(kHud);
    r.call(kEmptyHudStep, velm_do_nothing, CallFlag::dropped);
    r.call(fn::velm_s21_clock_digits_update, velm_s21_clock_digits_update, CallFlag::kept);
    r.call(fn::velm_s21_place_grow_update, velm_s21_place_grow_update, CallFlag::kept);
    r.jal(fn::velm_s21_countdown_update, velm_s21_countdown_update);
    falls_into(r, routine, kEnd);
}

}  // namespace race_processes

// The tick. The leave countdown's last tick hands over to the kernel; while it runs, a paused
// minigame does nothing else. In the race a human's pause silences the engines and ends the tick,
// a quit leaves at once.
void velm_s21_mini_801CACAC(std::uint8_t* rdram, guest_context* ctx) {
    using namespace race_processes;
    using namespace update_blocks;
    const std::uint32_t routine = fn::velm_s21_mini_801CACAC;
    RecordedRoutine r = recorded(rdram, ctx, routine);
    const Gpr zero = r.gpr(reg::zero);
    r.update_entry();
    r.frame(kFrame);
    r.save(reg::ra, 44);
    for (unsigned s = 4; s-- > 0;) {
        r.save(reg::s0 + s, 28 + 4 * static_cast<std::int32_t>(s));
    }
    // 1. The pads.
    r.call(s0::fn::velm_pad_select_current, velm_pad_select_current, CallFlag::dropped,
           [&] { r.let(reg::a0, moved(zero)); });
    r.call(s0::fn::velm_pad_repeat_update_all, velm_pad_repeat_update_all, CallFlag::dropped);
    // 2. The leave countdown.
    bool ended = false;
    const Gpr countdown = r.lw(reg::t6, kExitCountdown);
    if (!r.branch(countdown.u32() == 0, kPause, [&] { r.li(reg::at, kLastExitTick); })) {
        const Gpr counted = r.gpr(reg::t7);
        if (r.branch(countdown.u32() != r.gpr(reg::at).u32(), kCountDown, [&] { r.let(reg::t7, countdown - 1); })) {
            r.sw(counted, kExitCountdown);
        } else {
            s20::hand_back_to_kernel(r, zero, s20::SaveOnLeave::yes);
            r.jump(kPausedTest);
        }
        falls_into(r, routine, kPausedTest);
        r.call(s20::fn::velm_minigame_is_paused, velm_minigame_is_paused, CallFlag::dropped);
        ended = r.branch(r.gpr(reg::v0).u32() != 0, kEnd);
        if (!ended) {
            falls_into(r, routine, kPause);
        }
    }
    // 3. Each human asks the framework's pause while the race runs.
    if (!ended) {
        r.at(kPause);
        const Gpr n = r.let(reg::s0, moved(zero));
        const Gpr record = address_of(r, reg::s1, kPlayers);
        for (std::int32_t player_n = 0; player_n < kPlayerCount && !ended; ++player_n) {
            r.at(kPauseLoop);
            bool asks = !r.branch(r.lh(reg::t8, P::kComputer, record).u32() != 0, kPauseNext);
            if (asks) {
                const Gpr phase = r.lh(reg::t9, kPhase);
                asks = !r.branch(phase.u32() != r.li(reg::at, kPhaseRace).u32(), kPauseNext);
            }
            if (asks) {
                r.call(s20::fn::velm_minigame_pause_check, velm_minigame_pause_check, CallFlag::kept,
                       [&] { r.let(reg::a0, moved(n)); });
                const Gpr answer = r.gpr(reg::v0);
                r.li(reg::at, kPaused);
                if (r.branch(answer.u32() == r.gpr(reg::at).u32(), kSilence, [&] { r.li(reg::at, kQuit); })) {
                    each_record(r, kSilenceLoop, [&](const Gpr& each) {
                        set_level(r, each, P::kEngineSound, 0, kSkidLevel);
                        set_level(r, each, P::kSkidSound, 0, kSilenceNext);
                    });
                    r.jump(kEnd);
                    ended = true;
                } else if (!r.branch(answer.u32() != r.gpr(reg::at).u32(), kLevels)) {
                    r.call(fn::velm_s21_exit_to_mode, velm_s21_exit_to_mode, CallFlag::kept);
                    r.jump(kEnd);
                    ended = true;
                } else {
                    each_record(r, kLevelLoop, [&](const Gpr& each) {
                        set_level(r, each, P::kEngineSound, kEngineLevel, kLevelNext);
                    });
                    falls_into(r, routine, kPauseNext);
                }
            }
            if (!ended) {
                r.at(kPauseNext);
                r.let(reg::s0, n + 1);
                const Gpr more = r.unreported_result(reg::at, n.s32() < kPlayerCount ? 1 : 0);  // slti
                r.branch(more.u32() != 0, kPauseLoop,
                         [&] { r.let(reg::s1, record + static_cast<std::int32_t>(kPlayerSize)); });
            }
        }
    }
    if (!ended) {
        // 4 to 11.
        r.call(fn::velm_s21_mini_801C9B00, velm_s21_mini_801C9B00, CallFlag::kept);
        racers(r, routine);
        phase_work(r, routine);
        after_phase(r, routine);
    }
    // Every way out passes the countdown step's hook.
    r.at(kEnd);
    r.call_hook(fn::velm_s21_countdown_update, CallFlag::kept);
    r.reload(reg::ra, 44);
    for (unsigned s = 4; s-- > 0;) {
        r.reload(reg::s0 + s, 28 + 4 * static_cast<std::int32_t>(s));
    }
    r.update_return([&] { r.release(kFrame); });
}
