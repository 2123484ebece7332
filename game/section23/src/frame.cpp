// Game mode 4's frame. ENTRY sets the scene up and hands over to UPDATE (slot 0), which runs the
// game logic once per game tick and reports it to the native minigame recorder, and DRAW (slot 1),
// which builds the picture on every frame the game loop builds.
#include "game/section23/frame.h"

#include "game/section00/addresses.h"
#include "game/section00/camera.h"
#include "game/section00/controller_tables.h"
#include "game/section00/draw_state.h"
#include "game/section00/frame_begin.h"
#include "game/section00/game_heap.h"
#include "game/section00/game_modes.h"
#include "game/section00/object_matrix.h"
#include "game/section00/object_parts.h"
#include "game/section00/process_slots.h"
#include "game/section00/progress_record.h"
#include "game/section00/resource_manager.h"
#include "game/section00/rom_items.h"
#include "game/section00/save_slots.h"
#include "game/section00/scene_reset.h"
#include "game/section00/screen_fade.h"
#include "game/section00/sound_interface.h"
#include "game/section03/addresses.h"
#include "game/section20/minigame_hand_back.h"
#include "game/section20/minigame_messages.h"
#include "game/section20/minigame_opening.h"
#include "game/section20/minigame_panel.h"
#include "game/section20/minigame_pause.h"
#include "game/section20/minigame_scene.h"
#include "game/section23/addresses.h"
#include "game/section23/camera_leave.h"
#include "game/section23/collision.h"
#include "game/section23/displays.h"
#include "game/section23/effects.h"
#include "game/section23/hook_sites.h"
#include "game/section23/model_draw.h"
#include "game/section23/models.h"
#include "game/section23/panel.h"
#include "game/section23/pending.h"
#include "game/section23/phases.h"
#include "game/section23/player.h"
#include "game/section23/reaction.h"
#include "game/section23/shared_routines.h"
#include "recorded.h"
#include "runtime/guest_call.h"
#include "runtime/guest_memory.h"
#include "runtime/native_hooks/screen_layers.h"
#include "runtime/native_hooks/world_module.h"

namespace mips = formats::mips;
namespace s0 = game::section00;
namespace s3 = game::section03;
namespace s20 = game::section20;
using namespace game::section23;

namespace frame {

constexpr std::uint32_t kRetracesPerTick = 3;
constexpr std::uint32_t kSceneHeapSize = 0x30000;
constexpr std::uint32_t kCameraRecord = game::section00::kSceneRecords;
constexpr std::uint32_t kCamera = 0;
constexpr std::int32_t kMusic = 24;
constexpr float kGlideStepX = 10.0f;

// The burst effect's assets, loaded ahead so that the first burst does not wait for the cartridge:
// two items, then the 16 items of the section's word table.
constexpr std::int32_t kBurstItems[] = {kBurstModelItem, kBurstAnimationItem};

constexpr float kFieldOfView = 18.0f;
constexpr float kAspect = 4.0f / 3.0f;
constexpr float kNear = 20.0f;
constexpr float kFar = 20000.0f;
constexpr std::uint32_t kProjectionLayer = 6;
constexpr std::uint32_t kViewModeHighlight = 1;

// The targets are drawn within 8192 units of the view point.
constexpr float kTargetRangeSquared = 67108864.0f;
constexpr float kNoRoom = -1.0f;

// The slot ranges UPDATE steps, each routine called for every slot of its range.
struct SlotStep {
    std::uint32_t routine;
    std::uint32_t first;
    std::uint32_t end;
};
constexpr SlotStep kThrownSteps{fn::velm_s23_thrown_step, 10, 20};
constexpr SlotStep kThrowMarkSteps{fn::velm_s23_throw_mark_step, 20, 30};
constexpr SlotStep kTargetMarkSteps{fn::velm_s23_target_mark_step, 60, 90};
constexpr SlotStep kBurstSteps{fn::velm_s23_burst_step, 90, 100};
constexpr SlotStep kHitEffectSteps{fn::velm_s23_hit_effect_step, 120, 130};

void call_at(std::uint8_t* rdram, guest_context* ctx, std::uint32_t routine) { GuestCall{rdram, ctx}.call_at(routine); }
void call_at_slot(std::uint8_t* rdram, guest_context* ctx, std::uint32_t routine, std::uint32_t slot) {
    GuestCall{rdram, ctx}.arg(slot).call_at(routine);
}

// A routine of the section's own, called through its address, and the call hook after it.
void own_call(RecordedRoutine& r, std::uint32_t routine) {
    r.jal_at(routine, [] {});
    r.call_hook(routine, CallFlag::kept);
}

// li s0, first; then for each slot: jal routine with a0 = s0, the hook, addiu s0, 1; slti; bne.
void slot_steps(RecordedRoutine& r, const SlotStep& steps) {
    Gpr slot = r.li(reg::s0, static_cast<std::int32_t>(steps.first));
    const std::uint32_t loop = r.address();
    while (true) {
        r.jal_at(steps.routine, [&] { r.let(reg::a0, moved(slot)); });
        r.call_hook(steps.routine, CallFlag::kept);
        slot = slot + 1;
        const bool more = slot.u32() < steps.end;
        r.unreported_result(reg::at, more ? 1 : 0);  // slti at, s0, end
        if (!r.branch(more, loop - fn::velm_s23_mini_801C7CA4)) {
            return;
        }
    }
}

}  // namespace frame

void velm_s23_entry(std::uint8_t* rdram, guest_context* ctx) {
    using namespace frame;
    const GuestMemory mem{rdram};
    game::section20::open_minigame_scene(rdram, ctx,
                                         {.retraces_per_tick = kRetracesPerTick,
                                          .heap_top = s0::kSceneMemoryTopForModes,
                                          .heap_size = kSceneHeapSize,
                                          .update = fn::velm_s23_mini_801C7CA4,
                                          .draw = fn::velm_s23_draw,
                                          .globals_end = kVariablesEnd});

    // Two copies of the state set-up stand in the section; the mode's argument picks one.
    game::section20::minigame_setup_by_argument(rdram, ctx, fn::velm_s23_init_state, fn::velm_s23_init_state + 0x2C);

    call_at(rdram, ctx, fn::velm_s23_create_centre_model);
    GuestCall{rdram, ctx}
        .arg(kPlayerSlot)
        .arg(static_cast<std::int32_t>(s0::velm_game_state{mem}.minigame_player_character(0)))
        .call(velm_s23_create_player);
    GuestCall{rdram, ctx}.call(velm_s23_create_player_mark);
    call_at(rdram, ctx, fn::velm_s23_create_pose_models);
    call_at(rdram, ctx, fn::velm_s23_create_proximity_models);
    GuestCall{rdram, ctx}.arg(kCamera).call(velm_s23_camera_reset);
    game::section20::minigame_white_fog(rdram, ctx);

    GuestCall{rdram, ctx}.call(velm_s23_load_time_digits);
    GuestCall{rdram, ctx}.call(velm_s23_load_count_digits);
    call_at(rdram, ctx, s20::fn::velm_minigame_message_setup);
    call_at(rdram, ctx, fn::velm_s23_load_panel_images);
    GuestCall{rdram, ctx}.arg(kMusic).call(velm_sound_play_music);
    call_at(rdram, ctx, s20::fn::velm_minigame_session_start);

    for (const std::int32_t item : kBurstItems) {
        GuestCall{rdram, ctx}.arg(0u).arg(item).call(velm_load_rom_item);
    }
    for (std::uint32_t i = 0; i < kBurstImageCount; ++i) {
        GuestCall{rdram, ctx}.arg(0u).arg(mem.u32(kBurstImageItems + 4 * i)).call(velm_load_rom_item);
    }
}

// One game tick. The leave countdown runs out under the frozen picture of a pause; the phase work
// may end the tick early (paused, or quit chosen), and every end passes the recording's exit.
void velm_s23_mini_801C7CA4(std::uint8_t* rdram, guest_context* ctx) {
    using namespace frame;
    RecordedRoutine r = recorded(rdram, ctx, fn::velm_s23_mini_801C7CA4);
    constexpr std::uint32_t kLower = 0x06C;
    constexpr std::uint32_t kPausedTest = 0x078;
    constexpr std::uint32_t kPhaseWork = 0x088;
    constexpr std::uint32_t kPlayCase = 0x09C;
    constexpr std::uint32_t kGlideCase = 0x0FC;
    constexpr std::uint32_t kGlideZ = 0x140;
    constexpr std::uint32_t kLeaveCase = 0x164;
    constexpr std::uint32_t kSteps = 0x16C;
    constexpr std::uint32_t kExit = 0x254;
    // The glide's view-point x store, eight steps into its block.
    static_assert(fn::velm_s23_mini_801C7CA4 + kGlideCase + 0x20 == site::kGlideViewXStore);
    const Gpr zero = r.gpr(reg::zero);
    r.update_entry();
    r.frame(32);
    r.save(reg::ra, 28);
    r.save(reg::s0, 24);
    r.call(s0::fn::velm_pad_select_current, velm_pad_select_current, CallFlag::dropped, [&] { r.li(reg::a0, 0); });
    r.call(s0::fn::velm_pad_repeat_update_all, velm_pad_repeat_update_all, CallFlag::dropped);

    const Gpr countdown = r.lw(reg::t6, kLeaveCountdown);
    if (!r.branch(countdown.u32() == 0, kPhaseWork)) {
        const Gpr one = r.li(reg::at, 1);
        if (!r.branch(countdown.u32() != one.u32(), kLower)) {
            game::section20::hand_back_to_kernel(r, zero, game::section20::SaveOnLeave::yes);
            r.jump(kPausedTest);
        } else {
            r.sw(r.let(reg::t7, countdown - 1), kLeaveCountdown);
        }
        r.at(kPausedTest);
        r.jal_at(s20::fn::velm_minigame_is_paused, [] {});
        r.call_hook(s20::fn::velm_minigame_is_paused, CallFlag::dropped);
        if (r.branch(r.gpr_u32(reg::v0) != 0, kExit)) {
            r.at(kExit);
        }
    }
    if (r.address() != fn::velm_s23_mini_801C7CA4 + kExit) {
        r.at(kPhaseWork);
        const Gpr phase = r.lw(reg::t8, kPhase);
        const bool has_case = static_cast<std::uint32_t>(phase.s32()) < static_cast<std::uint32_t>(kPhaseCases);
        r.unreported_result(reg::at, has_case ? 1 : 0);  // sltiu at, phase, 6
        if (!r.branch(!has_case, kSteps)) {
            switch (phase.s32()) {
                case kPhasePlay: {
                    r.at(kPlayCase);
                    r.jal_at(s20::fn::velm_minigame_pause_check, [&] { r.li(reg::a0, 0); });
                    r.call_hook(s20::fn::velm_minigame_pause_check, CallFlag::kept);
                    const Gpr result = r.gpr(reg::v0);
                    const bool paused = result.u32() == 1;
                    r.li(reg::at, 1);
                    if (r.branch(paused, kExit)) {
                        break;
                    }
                    r.li(reg::at, 2);
                    if (r.branch(result.u32() != 2, kSteps)) {
                        break;
                    }
                    r.call(fn::velm_s23_leave, velm_s23_leave, CallFlag::kept);
                    r.jump(kExit);
                    break;
                }
                case kPhaseGlide:
                case kPhaseResult: {
                    r.at(kGlideCase);
                    r.sw(zero, kVoiceInput);
                    const Single x = r.lwc1(4, s3::kViewPointX);
                    const Single step = float_constant(r, 6, kGlideStepX);
                    const Single glided = r.let(8, x - step);
                    r.swc1(glided, s3::kViewPointX, kMovedStore);
                    const Single floor = r.mtc1(zero, 10);
                    r.unreported([] {});  // c.le.s glided, floor
                    if (r.branch(!(glided.value() <= floor.value()), kGlideZ)) {
                        const Single z = r.lwc1(16, s3::kViewPointZ);
                        const Single z_step = r.lwc1(18, kGlideStepZ);
                        r.swc1(r.let(4, z + z_step), s3::kViewPointZ, kMovedStore);
                        r.jump(kSteps);
                    } else {
                        r.swc1(floor, s3::kViewPointX);
                        r.jump(kSteps);
                    }
                    break;
                }
                case kPhaseLeave:
                    r.at(kLeaveCase);
                    r.call(fn::velm_s23_leave, velm_s23_leave, CallFlag::kept);
                    break;
                default:
                    r.at(kSteps);  // phases 0 and 1: nothing
                    break;
            }
        }
    }
    if (r.address() != fn::velm_s23_mini_801C7CA4 + kExit) {
        r.at(kSteps);
        r.call(fn::velm_s23_mini_801C78AC, velm_s23_mini_801C78AC, CallFlag::kept);
        r.call(fn::velm_s23_mini_801C7200, velm_s23_mini_801C7200, CallFlag::kept,
               [&] { r.li(reg::a0, static_cast<std::int32_t>(kPlayerSlot)); });
        slot_steps(r, kThrownSteps);
        slot_steps(r, kThrowMarkSteps);
        own_call(r, fn::velm_s23_mini_801C5F84);
        slot_steps(r, kTargetMarkSteps);
        slot_steps(r, kBurstSteps);
        slot_steps(r, kHitEffectSteps);
        own_call(r, fn::velm_s23_collision_pass);
        own_call(r, fn::velm_s23_proximity_models_step);
        r.call(fn::velm_s23_camera_results_zoom, velm_s23_camera_results_zoom, CallFlag::kept,
               [&] { r.li(reg::a0, static_cast<std::int32_t>(kCamera)); });
        const Gpr camera = r.lui(reg::a0, mips::high(kCameraRecord));
        r.call(s0::fn::velm_camera_orbit_position, velm_camera_orbit_position, CallFlag::dropped,
               [&] { r.let(reg::a0, camera + mips::low(kCameraRecord)); });
        r.call(fn::velm_s23_time_display_step, velm_s23_time_display_step, CallFlag::kept);
        r.call(fn::velm_s23_count_display_step, velm_s23_count_display_step, CallFlag::kept);
        r.jal_at(s20::fn::velm_minigame_message_step, [] {});
        r.call_hook(s20::fn::velm_minigame_message_step, CallFlag::dropped);
        r.call(fn::velm_s23_panel_highlight_step, velm_s23_panel_highlight_step, CallFlag::kept);
    }
    r.at(kExit);
    r.reload(reg::ra, 28);
    r.reload(reg::s0, 24);
    r.update_return([&] { r.release(32); });
}

void velm_s23_draw(std::uint8_t* rdram, guest_context* ctx) {
    using namespace frame;
    GuestCall{rdram, ctx}.call(velm_frame_clear_depth);
    GuestCall{rdram, ctx}.arg(1u).arg(0u).arg(0u).arg(0u).call(velm_frame_set_color_image);
    GuestCall{rdram, ctx}
        .arg(0u)
        .arg_float_bits(kFieldOfView)
        .arg_float_bits(kAspect)
        .arg_float_bits(kNear)
        .arg_float_bits(velm_native_scale_draw_distance(kFar))
        .arg_float_bits(1.0f)
        .call(velm_camera_set_perspective);
    velm_native_widescreen_layer_begin(rdram, ctx, kProjectionLayer);
    GuestCall{rdram, ctx}.arg(0u).call(velm_camera_load_projection);
    velm_native_widescreen_layer_end(rdram, ctx, kProjectionLayer);
    GuestCall{rdram, ctx}.arg(kCameraRecord).arg(kViewModeHighlight).call(velm_camera_load_view);
    GuestCall{rdram, ctx}.arg(0u).call(velm_set_draw_mode);
    GuestCall{rdram, ctx}.arg(1u).call(velm_set_draw_param);

    call_at(rdram, ctx, fn::velm_s23_draw_centre_model);
    GuestCall{rdram, ctx}.arg(kPlayerSlot).call(velm_minigame_draw_object_mode1);
    for (std::uint32_t slot = 10; slot < 20; ++slot) {
        call_at_slot(rdram, ctx, fn::velm_s23_draw_thrown, slot);
    }
    GuestCall{rdram, ctx}.call(velm_s23_draw_targets);
    GuestCall{rdram, ctx}.arg(kPlayerSlot).call(velm_minigame_draw_object_mode2);
    GuestCall{rdram, ctx}.arg(kPlayerSlot).call(velm_s23_draw_player_mark);
    for (std::uint32_t slot = 20; slot < 30; ++slot) {
        call_at_slot(rdram, ctx, fn::velm_s23_draw_throw_mark, slot);
    }
    for (std::uint32_t slot = 60; slot < 90; ++slot) {
        call_at_slot(rdram, ctx, fn::velm_s23_draw_target_mark, slot);
    }
    for (std::uint32_t slot = 90; slot < 100; ++slot) {
        call_at_slot(rdram, ctx, fn::velm_minigame_draw_object_mode2_sprite, slot);
    }
    for (std::uint32_t slot = 120; slot < 150; ++slot) {
        call_at_slot(rdram, ctx, fn::velm_minigame_draw_object_mode2_anchor, slot);
    }
    call_at(rdram, ctx, fn::velm_s23_draw_pose_models);
    call_at(rdram, ctx, fn::velm_s23_draw_proximity_models);

    call_at(rdram, ctx, fn::velm_s23_mini_801C7460);
    GuestCall{rdram, ctx}.call(velm_s23_draw_time);
    GuestCall{rdram, ctx}.call(velm_s23_draw_count);
    call_at(rdram, ctx, s20::fn::velm_s20_mini_801BB574);
    call_at(rdram, ctx, fn::velm_s23_draw_panel);
    call_at(rdram, ctx, s20::fn::velm_minigame_draw_pause_menu);
}

// Each target in range is drawn from its position relative to the view point; the range is asked
// anew for every target, and with no room left in the distance storage nothing is drawn.
void velm_s23_draw_targets(std::uint8_t* rdram, guest_context* ctx) {
    using namespace frame;
    const GuestMemory mem{rdram};
    GuestCall{rdram, ctx}.arg(1u).call(velm_set_draw_mode);
    for (std::uint32_t slot = kFirstTarget; slot < kTargetEnd; ++slot) {
        const s0::objects::velm_object_record target{mem, s0::objects::record(slot)};
        if (target.state == 0) {
            continue;
        }
        const float dx = target.x - mem.f32(s3::kViewPointX);
        const float dy = target.y - mem.f32(s3::kViewPointY);
        const float dz = target.z - mem.f32(s3::kViewPointZ);
        target.view_x = dx;
        target.view_y = dy;
        target.view_z = dz;
        const float distance_squared = dx * dx + dy * dy + dz * dz;
        const float limit =
            velm_native_distance_has_room() ? velm_native_scale_draw_distance_squared(kTargetRangeSquared) : kNoRoom;
        if (!(limit >= distance_squared)) {
            continue;
        }
        const std::uint32_t object = target.address();
        draw_model_part(rdram, ctx, object, false);
    }
}
