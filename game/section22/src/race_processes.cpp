// The race's processes. The entry opens on a white screen that fades in, on a scene heap behind
// the section's variables, with the course's scene, the four players and what each carries, their
// cameras and the displays' images. The update runs the tick: the leave countdown, the pause, the
// phase timer, the players, the view origins, the phase's rules, the scene, the cameras and the
// displays. The draw draws the four views and the 2D layer over them.
#include "game/section22/race_processes.h"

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
#include "game/section03/addresses.h"
#include "game/section20/minigame_hand_back.h"
#include "game/section20/minigame_opening.h"
#include "game/section20/minigame_panel.h"
#include "game/section20/minigame_pause.h"
#include "game/section20/minigame_scene.h"
#include "game/section21/four_view_race.h"
#include "game/section22/addresses.h"
#include "game/section22/course_motion.h"
#include "game/section22/followers.h"
#include "game/section22/player_cameras.h"
#include "game/section22/player_drive.h"
#include "game/section22/player_setup.h"
#include "game/section22/race_clock.h"
#include "game/section22/race_displays.h"
#include "game/section22/race_rules.h"
#include "game/section22/shadows.h"
#include "game/section22/shared_routines.h"
#include "game/section22/start_signal.h"
#include "recorded.h"
#include "runtime/fatal.h"
#include "runtime/guest_call.h"
#include "runtime/native_hooks/world_module.h"

using namespace game::section22;
namespace s0 = game::section00;
namespace s20 = game::section20;

namespace section22_race_processes {

constexpr std::uint32_t kRaceMusic = 26;

// The course scene and its collision mesh, items of ROM table 50.
constexpr std::uint32_t kSceneItem = 91;
constexpr std::uint32_t kMeshItem = 92;

constexpr std::uint32_t kUpdateJumps = 0x801C8750;
constexpr std::int32_t kLastLeaveTick = 1;
constexpr std::int32_t kPaused = 1;
constexpr std::int32_t kQuit = 2;
constexpr std::int32_t kSilent = 0;
constexpr std::int32_t kHeard = 128;
constexpr std::int32_t kRecordSize = static_cast<std::int32_t>(kPlayerSize);
constexpr std::int32_t kObjectSize = static_cast<std::int32_t>(s0::objects::kRecordSize);

// The update's frame: ra and s0-s3.
constexpr std::int32_t kFrame = 40;
constexpr SavedRegister kSaved[] = {
    {reg::ra, 36}, {reg::s0, 20}, {reg::s1, 24}, {reg::s2, 28}, {reg::s3, 32},
};

std::uint32_t u32(std::int32_t value) { return static_cast<std::uint32_t>(value); }

void racer_first_pass(std::uint8_t* rdram, guest_context* ctx, std::uint32_t n) {
    GuestCall{rdram, ctx}.arg(n).call(velm_s22_follower_draw_mode1);
}

void racer_second_pass(std::uint8_t* rdram, guest_context* ctx, std::uint32_t n) {
    GuestCall{rdram, ctx}.arg(n).call(velm_s22_follower_draw_mode2);
    GuestCall{rdram, ctx}.arg(n).call(velm_s22_shadow_draw);
    GuestCall{rdram, ctx}.arg(n).call(velm_s22_burst_draw);
}

constexpr game::four_view_race::RaceOpening kOpening = {
    .update = fn::velm_s22_mini_801C7CBC,
    .draw = fn::velm_s22_minigame_draw,
    .variables_end = kVariablesEnd,
    // The two entries of the race's start values hold the same code.
    .setup_from_stage = fn::velm_s22_race_init,
    .setup_other = 0x801C811C,
};

// The views' display lists (section data), and the full-screen one right behind the code.
constexpr game::four_view_race::ViewsLayout kViews = {
    .field_of_view = 60.0f,
    .view_lists = {0x801C8418, 0x801C8430, 0x801C8448, 0x801C8460},
    .view_x = kViewOriginX,
    .view_y = kViewOriginY,
    .view_z = kViewOriginZ,
    .full_screen_list = kCodeEnd,
    .first_pass = racer_first_pass,
    .second_pass = racer_second_pass,
    .after_passes = nullptr,
};

}  // namespace section22_race_processes

// ---- the update --------------------------------------------------------------------------------

namespace section22_update_blocks {
constexpr std::uint32_t kCountDown = 0x7C;
constexpr std::uint32_t kPausedTest = 0x84;
constexpr std::uint32_t kPause = 0xA0;
constexpr std::uint32_t kPauseLoop = 0xAC;
constexpr std::uint32_t kSilence = 0xF8;
constexpr std::uint32_t kSilenceLoop = 0x104;
constexpr std::uint32_t kSilenceNext = 0x11C;
constexpr std::uint32_t kLevels = 0x130;
constexpr std::uint32_t kLevelLoop = 0x13C;
constexpr std::uint32_t kLevelNext = 0x154;
constexpr std::uint32_t kPauseNext = 0x160;
constexpr std::uint32_t kPlayerLoop = 0x17C;
constexpr std::uint32_t kOriginLoop = 0x1B8;
constexpr std::uint32_t kRules = 0x218;
constexpr std::uint32_t kStream = 0x25C;
constexpr std::uint32_t kCameraLoop = 0x270;
constexpr std::uint32_t kEnd = 0x300;
}  // namespace section22_update_blocks

namespace section22_race_processes {

// For each record from s2 to s3 whose sound slot is not -1: set_channel_param(slot, level).
void set_levels(RecordedRoutine& r, std::uint32_t routine, std::uint32_t loop, std::uint32_t next, std::int32_t level) {
    const Gpr record = address_of(r, reg::s2, kPlayers);
    r.let(reg::s3, record + kRecordSize * kPlayerCount);
    for (std::int32_t n = 0; n < kPlayerCount; ++n) {
        move_to_block(r, routine, loop);
        const Gpr slot = r.lw(reg::a0, field(P::kSoundSlot), record);
        const Gpr none = r.li(reg::at, kNoSound);
        if (!r.branch(slot.u32() == none.u32(), next)) {
            r.jal(s0::fn::velm_sound_set_channel_param, velm_sound_set_channel_param, [&] { r.li(reg::a1, level); });
        }
        move_to_block(r, routine, next);
        r.call_hook(s0::fn::velm_sound_set_channel_param, CallFlag::dropped);
        r.let(reg::s2, record + kRecordSize);
        r.branch(record.u32() != r.gpr_u32(reg::s3), loop);
    }
}

// call `function` at `address` with a0 = the loop counter s0.
void call_with_counter(RecordedRoutine& r, std::uint32_t address, guest_func function) {
    r.call(address, function, CallFlag::kept, [&] { r.let(reg::a0, moved(r.gpr(reg::s0))); });
}

}  // namespace section22_race_processes

// The tick. The leave countdown's last tick hands over to the kernel; while it runs, a paused
// minigame does nothing else. In the race a human's pause mutes the drive sounds and ends the
// tick, a quit leaves at once.
void velm_s22_mini_801C7CBC(std::uint8_t* rdram, guest_context* ctx) {
    using namespace section22_race_processes;
    using namespace section22_update_blocks;
    constexpr std::uint32_t routine = fn::velm_s22_mini_801C7CBC;
    RecordedRoutine r = recorded(rdram, ctx, routine);
    const Gpr zero = r.gpr(reg::zero);
    r.update_entry();
    open_frame(r, kFrame, kSaved);
    // 2. The pads.
    r.call(s0::fn::velm_pad_select_current, velm_pad_select_current, CallFlag::dropped,
           [&] { r.let(reg::a0, moved(zero)); });
    r.call(s0::fn::velm_pad_repeat_update_all, velm_pad_repeat_update_all, CallFlag::dropped);
    // 3. The leave countdown.
    bool ended = false;
    const Gpr countdown = r.lw(reg::t6, kLeaveCountdown);
    if (!r.branch(countdown.u32() == 0, kPause, [&] { r.li(reg::at, kLastLeaveTick); })) {
        const Gpr counted = r.gpr(reg::t7);
        if (r.branch(countdown.u32() != r.gpr_u32(reg::at), kCountDown, [&] { r.let(reg::t7, countdown - 1); })) {
            r.sw(counted, kLeaveCountdown);
        } else {
            s20::hand_back_to_kernel(r, zero, s20::SaveOnLeave::yes);
            r.jump(kPausedTest);
        }
        move_to_block(r, routine, kPausedTest);
        r.call(s20::fn::velm_minigame_is_paused, velm_minigame_is_paused, CallFlag::dropped);
        ended = r.branch(r.gpr_u32(reg::v0) != 0, kEnd);
    }
    // 4. Each human asks the framework's pause while the race runs.
    if (!ended) {
        move_to_block(r, routine, kPause);
        const Gpr n = r.let(reg::s0, moved(zero));
        const Gpr record = address_of(r, reg::s1, kPlayers);
        for (std::int32_t player_n = 0; player_n < kPlayerCount && !ended; ++player_n) {
            move_to_block(r, routine, kPauseLoop);
            bool asks = !r.branch(r.lw(reg::t8, field(P::kComputer), record).u32() != 0, kPauseNext);
            if (asks) {
                const Gpr phase = r.lw(reg::t9, kPhase);
                asks = !r.branch(phase.u32() != r.li(reg::at, kPhaseRace).u32(), kPauseNext);
            }
            if (asks) {
                r.call(s20::fn::velm_minigame_pause_check, velm_minigame_pause_check, CallFlag::kept,
                       [&] { r.let(reg::a0, moved(n)); });
                const Gpr answer = r.gpr(reg::v0);
                r.li(reg::at, kPaused);
                if (r.branch(answer.u32() == r.gpr_u32(reg::at), kSilence, [&] { r.li(reg::at, kQuit); })) {
                    set_levels(r, routine, kSilenceLoop, kSilenceNext, kSilent);
                    r.jump(kEnd);
                    ended = true;
                } else if (!r.branch(answer.u32() != r.gpr_u32(reg::at), kLevels)) {
                    r.call(fn::velm_s22_leave_minigame, velm_s22_leave_minigame, CallFlag::kept);
                    r.jump(kEnd);
                    ended = true;
                } else {
                    set_levels(r, routine, kLevelLoop, kLevelNext, kHeard);
                }
            }
            if (!ended) {
                move_to_block(r, routine, kPauseNext);
                r.let(reg::s0, n + 1);
                const Gpr more = r.unreported_result(reg::at, n.s32() < kPlayerCount ? 1 : 0);  // slti
                r.branch(more.u32() != 0, kPauseLoop, [&] { r.let(reg::s1, record + kRecordSize); });
            }
        }
    }
    if (!ended) {
        // 5. The phase timer; 6. the players, their followers and bursts.
        r.call(fn::velm_s22_mini_801C77C0, velm_s22_mini_801C77C0, CallFlag::kept);
        const Gpr n = r.li(reg::s0, 1);
        for (std::int32_t player_n = 1; player_n <= kPlayerCount; ++player_n) {
            move_to_block(r, routine, kPlayerLoop);
            call_with_counter(r, fn::velm_s22_mini_801C6D40, velm_s22_mini_801C6D40);
            call_with_counter(r, fn::velm_s22_follower_update, velm_s22_follower_update);
            call_with_counter(r, fn::velm_s22_burst_update, velm_s22_burst_update);
            r.let(reg::s0, n + 1);
            r.branch(n.u32() != r.li(reg::t9, kPlayerCount + 1).u32(), kPlayerLoop);
        }
        // 7. The view origins: each player's position.
        const Gpr object = address_of(r, reg::s1, player_object(0));
        const Gpr i = r.let(reg::s0, moved(zero));
        for (std::int32_t player_i = 0; player_i < kPlayerCount; ++player_i) {
            move_to_block(r, routine, kOriginLoop);
            const Gpr offset = r.let(reg::t0, i << 2);
            const std::uint32_t origins[] = {kViewOriginX, kViewOriginY, kViewOriginZ};
            for (std::uint32_t axis = 0; axis < 3; ++axis) {
                const Single value = r.lwc1(4, kObjectX + 4 * static_cast<std::int32_t>(axis), object);
                Gpr entry = r.lui(reg::at, mips::high(origins[axis]));
                entry = entry + offset;
                r.swc1(value, mips::low(origins[axis]), entry, kCopyTag);
            }
            r.let(reg::s1, object + kObjectSize);
            r.let(reg::s0, i + 1);
            const Gpr more = r.unreported_result(reg::at, i.s32() < kPlayerCount ? 1 : 0);  // slti
            r.branch(more.u32() != 0, kOriginLoop);
        }
        // 8. The phase's rules.
        move_to_block(r, routine, kRules);
        const Gpr phase = r.lw(reg::t1, kPhase);
        const bool has_case = phase.u32() < kPhaseCases;
        r.unreported_result(reg::at, has_case ? 1 : 0);  // sltiu at, t1, 6
        if (!r.branch(!has_case, kStream)) {
            const Gpr offset = r.let(reg::t2, phase << 2);
            Gpr entry = r.lui(reg::at, mips::high(kUpdateJumps));
            entry = entry + offset;
            r.lw(reg::t2, mips::low(kUpdateJumps), entry);
            // jr t2: the table's targets are compiled in.
            constexpr std::uint32_t kCheck = 0x244;
            constexpr std::uint32_t kLeave = 0x254;
            switch (phase.u32()) {
                case kPhaseZoom:
                case kPhaseCountdown:
                case kPhaseRace:
                    r.branch(true, kCheck);
                    r.call(fn::velm_s22_race_check_finish, velm_s22_race_check_finish, CallFlag::kept);
                    r.jump(kStream);
                    break;
                case kPhaseCoast:
                case kPhaseResults:
                    r.branch(true, kStream);
                    break;
                case kPhaseLeave:
                    r.branch(true, kLeave);
                    r.call(fn::velm_s22_leave_minigame, velm_s22_leave_minigame, CallFlag::kept);
                    break;
                default:
                    switch_error("velm_s22_mini_801C7CBC", fn::velm_s22_mini_801C7CBC, kUpdateJumps);
            }
        }
        // 9. The scene, the cameras; 10. the displays.
        move_to_block(r, routine, kStream);
        r.call(s20::fn::velm_minigame_stream_scene_objects, velm_minigame_stream_scene_objects, CallFlag::kept);
        const Gpr view = r.let(reg::s0, moved(zero));
        const Gpr camera = address_of(r, reg::s1, s0::kSceneRecords);
        for (std::int32_t player_i = 0; player_i < kPlayerCount; ++player_i) {
            move_to_block(r, routine, kCameraLoop);
            call_with_counter(r, fn::velm_s22_mini_801C54C0, velm_s22_mini_801C54C0);
            r.call(s0::fn::velm_camera_orbit_position, velm_camera_orbit_position, CallFlag::dropped,
                   [&] { r.let(reg::a0, moved(camera)); });
            r.let(reg::s0, view + 1);
            r.let(reg::s1, camera + 52);
            const Gpr more = r.unreported_result(reg::at, view.s32() < kPlayerCount ? 1 : 0);  // slti
            r.branch(more.u32() != 0, kCameraLoop);
        }
        r.call(fn::velm_s22_start_signal_update, velm_s22_start_signal_update, CallFlag::kept);
        r.call(fn::velm_s22_clock_update, velm_s22_clock_update, CallFlag::kept);
        r.call(fn::velm_s22_swing_update, velm_s22_swing_update, CallFlag::kept);
        r.call(fn::velm_s22_prompt_update, velm_s22_prompt_update, CallFlag::kept);
        r.call(fn::velm_s22_place_update, velm_s22_place_update, CallFlag::kept);
    }
    // 11. Every way out.
    move_to_block(r, routine, kEnd);
    game::recording::reload_all(r, kSaved);
    r.update_return([&] { r.release(kFrame); });
}

// ---- the entry and the draw: plain code ------------------------------------------------------

void velm_s22_minigame_entry(std::uint8_t* rdram, guest_context* ctx) {
    using namespace section22_race_processes;
    const GuestMemory mem{rdram};
    game::four_view_race::open_race(rdram, ctx, kOpening);
    const std::int32_t course = mem.s32(kCourse);
    if (course == 0 || course == 1) {
        game::four_view_race::build_course(rdram, ctx, kSceneItem, kMeshItem);
    }
    GuestCall{rdram, ctx}.call(velm_minigame_showcase_object_init);
    for (std::uint32_t n = 1; n <= kPlayerCount; ++n) {
        const std::int32_t character = velm_game_state{mem}.minigame_player_character(static_cast<std::int32_t>(n) - 1);
        GuestCall{rdram, ctx}.arg(n).arg(u32(character)).call(velm_s22_player_init);
        GuestCall{rdram, ctx}.arg(n).arg(u32(character)).call(velm_s22_follower_init);
        GuestCall{rdram, ctx}.arg(n).call(velm_s22_shadow_init);
        GuestCall{rdram, ctx}.arg(n).call(velm_s22_burst_init);
    }
    for (std::uint32_t i = 0; i < kPlayerCount; ++i) {
        GuestCall{rdram, ctx}.arg(i).call(velm_s22_camera_init);
    }
    game::section20::minigame_white_fog(rdram, ctx);
    GuestCall{rdram, ctx}.call(velm_s22_start_signal_init);
    GuestCall{rdram, ctx}.call(velm_s22_clock_init);
    GuestCall{rdram, ctx}.call(velm_s22_swing_init);
    GuestCall{rdram, ctx}.call(velm_s22_prompt_init);
    GuestCall{rdram, ctx}.call(velm_minigame_place_images_load);
    game::four_view_race::start_session(rdram, ctx, kRaceMusic);
}

void velm_s22_minigame_draw(std::uint8_t* rdram, guest_context* ctx) {
    using namespace section22_race_processes;
    game::four_view_race::draw_views(rdram, ctx, kViews);
    GuestCall{rdram, ctx}.call(velm_s22_hud_draw_player_icons);
    GuestCall{rdram, ctx}.call(velm_s22_start_signal_draw);
    GuestCall{rdram, ctx}.call(velm_s22_clock_draw);
    GuestCall{rdram, ctx}.call(velm_s22_swing_draw);
    GuestCall{rdram, ctx}.call(velm_s22_prompt_draw);
    GuestCall{rdram, ctx}.call(velm_s22_place_draw);
    GuestCall{rdram, ctx}.call(velm_minigame_draw_pause_menu);
}
