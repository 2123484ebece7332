// The player's update and draw. The native gameplay preview may run the update once per slice of
// a tick, so the counters that move once per tick move only in the slice that ends it, and the
// update offers itself and its steps to the preview, stopping where the preview did the work.
#include "game/section03/player_update.h"

#include "game/section00/addresses.h"
#include "game/section00/controller_tables.h"
#include "game/section00/damaged_data.h"
#include "game/section00/functions.h"
#include "game/section00/matrix.h"
#include "game/section03/functions.h"
#include "game/section03/hook_sites.h"
#include "game/section03/object_update.h"
#include "game/section03/player_records.h"
#include "game/section03/world_globals.h"
#include "osemu/os_records.h"
#include "preview_steps.h"
#include "runtime/guest_call.h"
#include "runtime/guest_frame.h"
#include "runtime/native_hook_site.h"
#include "runtime/native_hooks/simulation_time.h"
#include "runtime/native_hooks/world_module.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

using namespace game::section03;
namespace player_globals = game::section03::velm_player_globals;

namespace {

namespace s0 = game::section00;

constexpr std::uint32_t kProgressInWorld = 16;
constexpr std::int16_t kFlashLast = 2;
constexpr std::uint32_t kTopSpeedTicksLimit = 1000;
constexpr std::int16_t kIdleLimit = 1200;
constexpr std::int32_t kHazardAreas[] = {205, 206, 300, 301};
constexpr float kFlightHeadHeight = 100.0f;
constexpr float kDrawDistanceSquared = 67108864.0f;  // 8192 squared
constexpr float kNoRoom = -1.0f;

// The stick turned by the camera's heading into world axes.
void camera_relative_stick(std::uint8_t* rdram, guest_context* ctx, float stick_x, float stick_y) {
    const GuestMemory mem{rdram};
    GuestStackFrame frame{ctx, game::section00::kMatrixBytes + 12};
    const std::uint32_t matrix = frame.local(0);
    const game::section00::velm_vec3 out{mem, frame.local(game::section00::kMatrixBytes)};
    GuestCall{rdram, ctx}
        .arg(matrix)
        .arg_float_bits(360.0f - mem.f32(kCameraHeading))
        .arg_float_bits(0.0f)
        .arg_float_bits(1.0f)
        .arg_float_bits(0.0f)
        .call(velm_mtxf_rotate_axis);
    GuestCall{rdram, ctx}
        .arg(matrix)
        .arg_float_bits(stick_x)
        .arg_float_bits(0.0f)
        .arg_float_bits(stick_y)
        .arg(out.x.address())
        .arg(out.y.address())
        .arg(out.z.address())
        .call(velm_mtxf_transform_point);
    mem.set_f32(player_globals::kStickX, out.x);
    mem.set_f32(player_globals::kStickZ, out.z);
}

void read_input(std::uint8_t* rdram, guest_context* ctx, std::uint32_t controller) {
    const GuestMemory mem{rdram};
    const std::uint32_t pad = controller - 1;
    const float stick_x = static_cast<float>(mem.s8(s0::kPadStickX + pad));
    const float stick_y = static_cast<float>(mem.s8(s0::kPadStickY + pad));
    if (player_params(mem).flight_mode != 0) {
        mem.set_f32(player_globals::kStickX, stick_x);
        mem.set_f32(player_globals::kStickZ, stick_y);
    } else {
        camera_relative_stick(rdram, ctx, stick_x, stick_y);
    }
    mem.set_u16(player_globals::kButtonsHeld, mem.u16(s0::kPadHeld + 2 * pad));
    mem.set_u16(player_globals::kButtonsPressed, mem.u16(s0::kPadNewlyPressed + 2 * pad));
    if (game::section00::velm_game_state{mem}.demo != 0) {
        GuestCall{rdram, ctx}.call(velm_player_demo_input_step);
    }
    if (player_params(mem).input_lock != 0) {
        mem.set_f32(player_globals::kStickX, 0.0f);
        mem.set_f32(player_globals::kStickZ, 0.0f);
        mem.set_u16(player_globals::kButtonsHeld, mem.u16(player_globals::kButtonsHeld) & osemu::kContButtonB);
        mem.set_u16(player_globals::kButtonsPressed, mem.u16(player_globals::kButtonsPressed) & osemu::kContButtonB);
    }
}

void set_colour(std::uint8_t* rdram, guest_context* ctx, std::uint32_t player, std::uint32_t mode, std::uint32_t red) {
    GuestCall{rdram, ctx}
        .arg(player)
        .arg(kPlayerPartMain)
        .arg(mode)
        .arg(red)
        .arg(0)
        .arg(0)
        .call(velm_object_part_set_colour);
}

// The protection blink after a hit: the colour override alternates every two ticks while the
// counter runs down from 30 to 1.
void hit_flash(std::uint8_t* rdram, guest_context* ctx, const velm_object_record& player,
               const velm_player_work_block& work) {
    std::int32_t flash = 0;
    {
        NativeHookSite site{ctx};
        site.a2 = static_cast<std::uint32_t>(static_cast<std::int32_t>(work.hit_state));
        velm_native_preview_hook(rdram, ctx, site::kPlayerHitFlashSite);
        flash = static_cast<std::int32_t>(static_cast<std::uint32_t>(site.a2));
    }
    if (flash >= kFlashLast && flash <= velm_player_work_block::kProtectionStart) {
        set_colour(rdram, ctx, player.address(), (flash & 2) != 0 ? 0 : 2, 255);
        if (velm_native_slice_ends_source_tick()) {
            work.hit_state = static_cast<std::int16_t>(flash - 1);
        }
    } else {
        set_colour(rdram, ctx, player.address(), 0, 0);
    }
}

void count_top_speed(GuestMemory mem, const velm_player_work_block& work, const velm_player_params& params) {
    if (work.speed >= static_cast<float>(player_character(mem).top_speed)) {
        if (params.top_speed_ticks < kTopSpeedTicksLimit && velm_native_slice_ends_source_tick()) {
            params.top_speed_ticks = params.top_speed_ticks + 1;
        }
    } else {
        params.top_speed_ticks = 0;
    }
}

void count_hazard(std::uint8_t* rdram, guest_context* ctx, std::int32_t state, const velm_player_params& params) {
    if (params.hazard_off != 0) {
        params.hazard_countdown = 0;
        return;
    }
    const std::int16_t t = params.hazard_countdown;
    if (t != 0) {
        if (state != player_state::kFrozen && state != player_state::kArrival && velm_native_slice_ends_source_tick()) {
            params.hazard_countdown = static_cast<std::int16_t>(t - 1);
        }
        return;
    }
    const std::int32_t area = game::section00::velm_game_state{GuestMemory{rdram}}.current_area_number;
    if (std::find(std::begin(kHazardAreas), std::end(kHazardAreas), area) != std::end(kHazardAreas)) {
        GuestCall{rdram, ctx}.call(velm_player_hazard_restart);
    }
}

void count_idle(std::int32_t state, const velm_player_params& params) {
    if (state != player_state::kStanding) {
        params.idle_counter = 0;
        return;
    }
    const std::int16_t idle = static_cast<std::int16_t>(params.idle_counter + 1);
    params.idle_counter = idle >= kIdleLimit ? kIdleLimit : idle;
}

void collision_move(std::uint8_t* rdram, guest_context* ctx, std::uint32_t probes, float head, float foot) {
    GuestCall{rdram, ctx}.arg(probes).arg(0).arg_float_bits(head).arg_float_bits(foot).call(velm_player_collision_move);
}

// Movement and collision of the current mode; the modes are tested for the value 1 exactly.
void move(std::uint8_t* rdram, guest_context* ctx, const velm_player_params& params) {
    const float head = static_cast<float>(params.head_height);
    const float foot = static_cast<float>(params.foot_offset);
    if (params.flight_mode == 1) {
        GuestCall{rdram, ctx}.call(velm_player_set_velocity_3d);
        collision_move(rdram, ctx, kPlayerProbeSetFlight, kFlightHeadHeight, 0.0f);
    } else if (params.float_mode == 1) {
        GuestCall{rdram, ctx}.call(velm_player_set_velocity_from_heading);
        GuestCall{rdram, ctx}.call(velm_player_set_vertical_from_pitch);
        collision_move(rdram, ctx, kPlayerProbeSetNormal, head, foot);
    } else {
        GuestCall{rdram, ctx}.call(velm_player_set_velocity_from_heading);
        GuestCall{rdram, ctx}.call(velm_player_apply_gravity);
        collision_move(rdram, ctx, params.reduced != 0 ? kPlayerProbeSetReduced : kPlayerProbeSetNormal, head, foot);
        GuestCall{rdram, ctx}.call(velm_player_capture_support);
    }
}

void animate(std::uint8_t* rdram, guest_context* ctx, const velm_object_record& player,
             const velm_player_work_block& work) {
    if (work.animation_step == 0.0f) {
        work.animation_step = kDefaultAnimationStep;
    }
    GuestCall{rdram, ctx}
        .arg(player.address())
        .arg(kPlayerPartMain)
        .arg_float_bits(work.animation_step)
        .call(velm_object_part_advance_anim);
    GuestCall{rdram, ctx}
        .arg(GuestMemory{rdram}.u32(player_globals::kFloatObject))
        .arg(0)
        .arg_float_bits(kDefaultAnimationStep)
        .call(velm_object_part_advance_anim);
    for (const std::uint32_t part : {kPlayerPartEffect, kPlayerPartSecondSprite}) {
        GuestCall{rdram, ctx}.arg(player.address()).arg(part).call(velm_object_part_sprite_anim_step);
    }
}

void follow_with_float_object(const velm_object_record& player, const velm_object_record& float_object) {
    float_object.x = player.x;
    float_object.y = player.y;
    float_object.z = player.z;
    float_object.rotation_x = player.rotation_x;
    float_object.rotation_y = player.rotation_y;
    float_object.rotation_z = player.rotation_z;
    float_object.scale_x = player.scale_x;
    float_object.scale_y = player.scale_y;
    float_object.scale_z = player.scale_z;
}

// Pass 0 builds the record's matrices; pass 1 reuses its node matrices.
void draw_model(std::uint8_t* rdram, guest_context* ctx, std::uint32_t record, std::uint32_t pass) {
    if (pass == 0) {
        GuestCall{rdram, ctx}.arg(record).call(velm_object_build_matrix);
        GuestCall{rdram, ctx}.arg(record).arg(1).call(velm_object_load_matrix);
        GuestCall{rdram, ctx}.arg(record).arg(0).call(velm_object_part_compute_node_matrices);
    } else {
        GuestCall{rdram, ctx}.arg(record).call(velm_set_node_anchor_point);
    }
    GuestCall{rdram, ctx}.call(velm_world_fog_apply);
    GuestCall{rdram, ctx}.arg(record).arg(0).call(velm_object_part_draw);
}

// The control or motion routine of the player's current state, from the state table.
guest_func state_routine(GuestMemory mem, const velm_object_record& player,
                         GuestField<std::uint32_t> velm_player_state_table::*routine) {
    const std::int32_t state = s0::bounded_index(player.state, velm_player_state_table::kStates, player.state.address(),
                                                 {"velm_player_update", "player's state word"});
    const velm_player_state_table entry{mem, state};
    return s0::routine_word(mem, (entry.*routine).address(), {"velm_player_update", "player state table"});
}

}  // namespace

void velm_player_update(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const std::uint32_t controller = GuestArgs{rdram, ctx}.u32(0);
    if (preview_handled(rdram, ctx, site::kPlayerUpdateEntrySite)) {
        return;
    }
    mem.set_u32(s0::kProgressWord, kProgressInWorld);
    read_input(rdram, ctx, controller);

    const velm_object_record player = player_object(mem);
    if (player.state == player_state::kInactive) {
        return;
    }
    const velm_player_work_block work = player_work(mem);
    const velm_player_params params = player_params(mem);
    GuestCall{rdram, ctx}.arg(player.address()).arg(0).call(velm_collision_boxes_gather);
    velm_native_preview_hook(rdram, ctx, site::kPlayerBoxesGatheredSite);
    GuestCall{rdram, ctx}.call(velm_player_follow_support);
    GuestCall{rdram, ctx}.f12(0.0f).f14(0.0f).call(velm_player_ground_probe);
    if (params.update_stop != 0) {
        return;
    }

    hit_flash(rdram, ctx, player, work);
    count_top_speed(mem, work, params);
    count_hazard(rdram, ctx, player.state, params);
    if (!preview_handled(rdram, ctx, site::kPlayerIdleCounterSite)) {
        count_idle(player.state, params);
    }

    work.animation_step = 0.0f;
    params.high_jump = 0;
    GuestCall{rdram, ctx}.call(velm_player_stick_level_update);
    GuestCall{rdram, ctx}.call(velm_player_head_foot_probe);
    params.slippery = 0;
    params.surface_drift = 0.0f;
    GuestCall{rdram, ctx}.call(velm_player_surface_rules);

    // The state word is read again before the motion routine: on the tick a control routine
    // switches state, the new state's motion runs right after it.
    GuestCall{rdram, ctx}.call(state_routine(mem, player, &velm_player_state_table::control));
    if (preview_handled(rdram, ctx, site::kPlayerAfterControlSite)) {
        return;
    }
    GuestCall{rdram, ctx}.call(state_routine(mem, player, &velm_player_state_table::motion));
    if (preview_handled(rdram, ctx, site::kPlayerAfterMotionSite)) {
        return;
    }

    move(rdram, ctx, params);
    if (preview_handled(rdram, ctx, site::kPlayerAfterMoveSite)) {
        return;
    }
    GuestCall{rdram, ctx}.call(velm_player_charge_step);
    animate(rdram, ctx, player, work);
    const float scale = params.scale;
    player.scale_z = scale;
    player.scale_y = scale;
    player.scale_x = scale;
    GuestCall{rdram, ctx}.call(velm_do_nothing);
    GuestCall{rdram, ctx}.call(velm_effect_261_follow_player);
    GuestCall{rdram, ctx}.call(velm_effect_262_follow_player);
    follow_with_float_object(player, player_float_object(mem));
}

void velm_player_draw(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const std::uint32_t pass = GuestArgs{rdram, ctx}.u32(0);
    GuestCall{rdram, ctx}.arg(1).call(velm_set_draw_param);
    GuestCall{rdram, ctx}.arg(pass + 1).call(velm_set_draw_mode);
    const velm_object_record player = player_object(mem);
    if (player.state == player_state::kInactive) {
        return;
    }
    if (pass == 0) {
        player.view_x = player.x - mem.f32(kViewPointX);
        player.view_y = player.y - mem.f32(kViewPointY);
        player.view_z = player.z - mem.f32(kViewPointZ);
    }
    const float x = player.view_x;
    const float y = player.view_y;
    const float z = player.view_z;
    const float distance_squared = x * x + y * y + z * z;
    const float limit =
        velm_native_distance_has_room() ? velm_native_scale_draw_distance_squared(kDrawDistanceSquared) : kNoRoom;
    if (distance_squared > limit) {
        return;
    }
    for (const std::uint32_t part : {kPlayerPartEffect, kPlayerPartSecondSprite}) {
        GuestCall{rdram, ctx}.arg(player.address()).arg(part).call(velm_object_part_bind_sprite_frame);
    }
    draw_model(rdram, ctx, player.address(), pass);
    if (player_params(mem).float_mode == 1) {
        draw_model(rdram, ctx, mem.u32(player_globals::kFloatObject), pass);
    }
}
