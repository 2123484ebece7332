// The camera's set-up dispatcher, its mode table and its per-frame control.
#include "game/section03/camera_control.h"

#include "camera_steps.h"
#include "game/section00/controller_tables.h"
#include "game/section00/functions.h"
#include "game/section00/progress_record.h"
#include "game/section03/camera_arena.h"
#include "game/section03/camera_follow.h"
#include "game/section03/camera_views.h"
#include "game/section03/functions.h"
#include "game/section03/hook_sites.h"
#include "game/section03/player_records.h"
#include "game/section03/world_globals.h"
#include "osemu/os_records.h"
#include "runtime/guest_arith.h"
#include "runtime/native_hooks/camera.h"
#include "runtime/native_hooks/simulation_time.h"
#include "runtime/native_hooks/windows_and_text.h"
#include "runtime/native_hooks/world_module.h"

#include <cstdint>

using namespace game::section03;
using namespace game::section03::camera;
using game::section00::velm_game_state;

namespace {

constexpr std::uint16_t kCameraButtons = osemu::kContButtonR | osemu::kContButtonCUp | osemu::kContButtonCDown;
// The world screen's bit among the screens the recorded UI update ran.
constexpr std::uint32_t kWorldScreenBit = 0x4000;

constexpr float kZoomedFieldOfView = 20.0f;
constexpr float kDefaultTargetY = 100.0f;
constexpr float kDefaultPitch = 18.0f;
constexpr float kDefaultDistance = 700.0f;
constexpr std::int32_t kNoSavedMode = -1;

// The player parameter byte that selects mode 3 (1) or mode 4 (0).
constexpr std::uint8_t kSteeringFollow = 1;
constexpr std::uint8_t kPlainFollow = 0;

constexpr std::uint32_t kPlayerMainPart = 0;
constexpr std::uint32_t kShowPart = 0;
constexpr std::uint32_t kHidePart = 1;

std::uint8_t mode_byte(const GuestMemory& mem) { return velm_game_state{mem}.camera_set_up; }
void set_mode_byte(const GuestMemory& mem, std::uint8_t mode) { velm_game_state{mem}.camera_set_up = mode; }

void call(std::uint8_t* rdram, guest_context* ctx, guest_func routine) { GuestCall{rdram, ctx}.call(routine); }

void call_on_world_camera(std::uint8_t* rdram, guest_context* ctx, guest_func routine) {
    GuestCall{rdram, ctx}.arg(kWorldCamera).call(routine);
}

void set_player_hidden(std::uint8_t* rdram, guest_context* ctx, std::uint32_t mode) {
    GuestCall{rdram, ctx}
        .arg(GuestMemory{rdram}.u32(kPlayerObject))
        .arg(kPlayerMainPart)
        .arg(mode)
        .call(velm_object_part_set_hidden);
}

// The look mode's exit; the caller decides whether the field of view comes back.
void leave_look_mode(std::uint8_t* rdram, guest_context* ctx, bool restore_field_of_view) {
    const GuestMemory mem{rdram};
    const auto restored = static_cast<std::uint8_t>(mem.s32(kSavedLookMode));
    set_mode_byte(mem, restored);
    GuestCall{rdram, ctx}.arg(0u).call(velm_player_params_set_byte1);
    set_player_hidden(rdram, ctx, kShowPart);
    const float facing = camera_steps::wrap_add(rdram, ctx, velm_camera{mem, kWorldCamera}.yaw, 180.0f);
    if (restore_field_of_view) {
        mem.set_f32(velm_world_globals::kFieldOfView, static_cast<float>(mem.s32(kSavedFieldOfView)));
    }
    velm_object_work{mem, mem.u32(velm_player_globals::kWork)}.heading = facing;
    player_record(mem).rotation_y = facing;
    switch (restored) {
        case 4:
        case 5:
            call_on_world_camera(rdram, ctx, velm_camera_reset_far_view);
            break;
        case 9:
            call_on_world_camera(rdram, ctx, velm_camera_reset_pitch30);
            break;
        case 3:
            call_on_world_camera(rdram, ctx, velm_camera_reset_level_view);
            break;
        default:
            break;
    }
}

bool can_enter_look_mode(std::uint8_t m) { return (m >= 3 && m <= 6) || (m >= 8 && m < kModeCount); }

void enter_look_mode(std::uint8_t* rdram, guest_context* ctx, std::uint8_t m) {
    const GuestMemory mem{rdram};
    mem.set_s32(kSavedLookMode, m);
    set_mode_byte(mem, kLookMode);
    GuestCall{rdram, ctx}.arg(1u).call(velm_player_params_set_byte1);
    mem.set_s32(kSavedFieldOfView, guest_trunc_w(mem.f32(velm_world_globals::kFieldOfView)));
    mem.set_f32(velm_world_globals::kFieldOfView, camera_steps::kNormalFieldOfView);
    call(rdram, ctx, velm_camera_mode2_setup);
    set_player_hidden(rdram, ctx, kHidePart);
}

// The camera buttons and the 3/4 switch after the player parameter byte.
void handle_buttons(std::uint8_t* rdram, guest_context* ctx, std::uint8_t m) {
    const GuestMemory mem{rdram};
    std::uint16_t pressed = mem.u16(camera_steps::kNewPress);
    if (velm_native_modern_camera_active(rdram)) {
        pressed = static_cast<std::uint16_t>(pressed & ~kCameraButtons);
    }
    if ((pressed & osemu::kContButtonR) != 0) {
        if (m == kLookMode || GuestCall{rdram, ctx}.call(velm_player_is_free_and_no_message).v0() != 0) {
            call(rdram, ctx, velm_camera_look_toggle);
        }
    } else if ((pressed & osemu::kContButtonCUp) != 0 && m != kLookMode) {
        mem.set_f32(velm_world_globals::kFieldOfView, kZoomedFieldOfView);
    } else if ((pressed & osemu::kContButtonCDown) != 0 && m != kLookMode) {
        mem.set_f32(velm_world_globals::kFieldOfView, camera_steps::kNormalFieldOfView);
    }
    const std::uint8_t follow = mem.u8(mem.u32(kPlayerParameters) + kPlayerFlightMode);
    if (follow == kPlainFollow && mode_byte(mem) == 3) {
        set_mode_byte(mem, 4);
        call(rdram, ctx, velm_camera_mode4_reset_state);
    } else if (follow == kSteeringFollow && mode_byte(mem) == 4) {
        set_mode_byte(mem, 3);
        call(rdram, ctx, velm_camera_mode3_reset_state);
    }
}

}  // namespace

namespace game::section03::camera {

const std::array<ModeRoutine, kModeCount>& mode_routines() {
    static constexpr std::array<ModeRoutine, kModeCount> kRoutines{{
        {fn::velm_camera_mode0, velm_camera_mode0},
        {fn::velm_camera_mode0, velm_camera_mode0},
        {fn::velm_camera_mode2, velm_camera_mode2},
        {fn::velm_camera_mode3, velm_camera_mode3},
        {fn::velm_camera_mode4, velm_camera_mode4},
        {fn::velm_camera_mode5, velm_camera_mode5},
        {fn::velm_camera_mode6, velm_camera_mode6},
        {fn::velm_camera_mode7, velm_camera_mode7},
        {fn::velm_camera_mode8, velm_camera_mode8},
        {fn::velm_camera_mode9, velm_camera_mode9},
        {fn::velm_camera_mode10, velm_camera_mode10},
        {fn::velm_camera_mode11, velm_camera_mode11},
        {fn::velm_camera_mode12, velm_camera_mode12},
        {fn::velm_camera_mode13, velm_camera_mode13},
        {fn::velm_camera_mode14, velm_camera_mode14},
        {fn::velm_camera_mode15, velm_camera_mode15},
    }};
    return kRoutines;
}

}  // namespace game::section03::camera

void velm_s3_801DB8F8(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const velm_camera camera{mem, kWorldCamera};
    camera.target_x = 0.0f;
    camera.target_z = 0.0f;
    camera.yaw = 0.0f;
    camera.cleared_with_yaw = 0.0f;
    camera.target_y = kDefaultTargetY;
    camera.pitch = kDefaultPitch;
    camera.distance = kDefaultDistance;
    call(rdram, ctx, velm_camera_shake_stop);
    call(rdram, ctx, velm_camera_distance_approach_stop);
    mem.set_s32(kSavedLookMode, kNoSavedMode);
    mem.set_f32(velm_world_globals::kFieldOfView, camera_steps::kNormalFieldOfView);
    switch (mode_byte(mem)) {
        case 2:
            call(rdram, ctx, velm_camera_mode2_setup);
            break;
        case 3:
            call(rdram, ctx, velm_camera_mode4_setup);
            call(rdram, ctx, velm_camera_mode3_setup);
            break;
        case 4:
            call(rdram, ctx, velm_camera_mode3_setup);
            call(rdram, ctx, velm_camera_mode4_setup);
            break;
        case 5:
            call(rdram, ctx, velm_camera_mode3_setup);
            call(rdram, ctx, velm_camera_mode5_setup);
            break;
        case 6:
            call(rdram, ctx, velm_camera_mode6_setup);
            break;
        case 7:
            call(rdram, ctx, velm_camera_mode7_setup);
            break;
        case 8:
            call(rdram, ctx, velm_camera_mode8_setup);
            break;
        case 9:
            call(rdram, ctx, velm_camera_mode9_setup);
            break;
        case 10:
            call(rdram, ctx, velm_camera_mode10_setup);
            break;
        case 11:
            call(rdram, ctx, velm_camera_mode11_setup);
            break;
        case 12:
            call(rdram, ctx, velm_camera_mode12_setup);
            break;
        case 13:
            call(rdram, ctx, velm_camera_mode13_setup);
            break;
        case 14:
            call(rdram, ctx, velm_camera_mode14_setup);
            break;
        case 15:
            call(rdram, ctx, velm_camera_mode15_setup);
            break;
        default:
            break;
    }
}

void velm_camera_look_toggle(std::uint8_t* rdram, guest_context* ctx) {
    const std::uint8_t m = mode_byte(GuestMemory{rdram});
    if (m == kLookMode) {
        leave_look_mode(rdram, ctx, true);
    } else if (can_enter_look_mode(m)) {
        enter_look_mode(rdram, ctx, m);
    }
}

void velm_camera_look_leave(std::uint8_t* rdram, guest_context* ctx) {
    if (mode_byte(GuestMemory{rdram}) == kLookMode) {
        leave_look_mode(rdram, ctx, false);
    }
}

void velm_s3_801DBD58(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const std::uint8_t m = mode_byte(mem);
    if (m != 1 && velm_native_preview_hook(rdram, ctx, site::kCameraButtonsSite) == 0) {
        handle_buttons(rdram, ctx, m);
    }
    const std::uint8_t current = mode_byte(mem);
    if (velm_native_preview_hook(rdram, ctx, site::kCameraModeRoutineSite) != 0 || current >= kModeCount) {
        return;
    }
    if (!velm_native_in_continuous_slice()) {
        velm_native_ui_mark_screen(rdram, kWorldScreenBit);
    }
    const ModeRoutine& mode = mode_routines()[current];
    ctx->r[reg::a0] = guest_sext32(kWorldCamera);
    velm_native_camera_dispatch(rdram, ctx, mode.address, mode.routine);
}
