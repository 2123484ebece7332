// The arrival state and the other routines at the end of the player's state family. A player that
// arrives on an exit keeps arriving while it stands there, so it does not leave the area at once.
#include "game/section03/player_arrival.h"

#include "game/section00/addresses.h"
#include "game/section00/functions.h"
#include "game/section03/functions.h"
#include "game/section03/hook_sites.h"
#include "game/section03/object_pool.h"
#include "game/section03/player_records.h"
#include "game/section03/world_globals.h"
#include "osemu/os_records.h"
#include "preview_steps.h"
#include "runtime/guest_arith.h"
#include "runtime/guest_call.h"
#include "runtime/native_hook_site.h"
#include "runtime/native_hooks/world_module.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <iterator>

using namespace game::section03;
namespace player_globals = game::section03::velm_player_globals;

namespace {

constexpr std::int32_t kExitCodes[] = {252, 241, 242};
constexpr std::int16_t kArrivalTicksOffExit = 10;
constexpr std::int16_t kReturnMode = 1;
constexpr std::int32_t kFlightArrivalAnimation = 9;
constexpr std::int32_t kGroundArrivalAnimation = 3;
constexpr float kTurnTolerance = 30.0f;
constexpr std::int32_t kTurnStep = 30;
constexpr float kWalkInSpeed = 5.0f;

// The debug free move: controller 2's L snaps the player to a 50-unit grid.
constexpr std::uint32_t kSecondPadNewlyPressed = game::section00::kPadNewlyPressed + 2;
constexpr std::int32_t kGrid = 50;
constexpr float kStickDeadZone = 10.0f;
constexpr float kClimbStep = 20.0f;
constexpr std::uint8_t kCameraFreeMoveOnZ = 1;

constexpr std::int32_t kLastProjectileSlot = 29;

bool on_exit(GuestMemory mem) {
    const std::int32_t code = mem.s32(player_globals::kContactCode);
    return std::find(std::begin(kExitCodes), std::end(kExitCodes), code) != std::end(kExitCodes);
}

bool in_flight_mode(GuestMemory mem) { return player_params(mem).flight_mode != 0; }

// Leaving the arrival: the flight stand in flight, the free state on the ground.
void leave_arrival(std::uint8_t* rdram, guest_context* ctx) {
    if (in_flight_mode(GuestMemory{rdram})) {
        GuestCall{rdram, ctx}.call(velm_player_enter_flight_stand);
    } else {
        GuestCall{rdram, ctx}.call(velm_player_enter_free_state);
    }
}

void open_arrival_message(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    if (game::section00::velm_game_state{mem}.demo == 0 && mem.u8(velm_world_globals::kArrivalMessage) != 0) {
        GuestCall{rdram, ctx}.call(velm_s3_core_801B9284);
    }
}

// Nearest multiple of the grid, halves away from zero.
float snapped(float v) {
    const float biased = v >= 0.0f ? v + 25.0f : v - 25.0f;
    const std::int32_t cells = guest_quotient(guest_trunc_w(biased), kGrid);
    return static_cast<float>(cells * kGrid);
}

void level_model(const velm_object_record& player) {
    player.rotation_x = 0.0f;
    player.rotation_z = 0.0f;
}

}  // namespace

void velm_player_enter_arrival(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const std::int16_t mode = static_cast<std::int16_t>(GuestArgs{rdram, ctx}.s32(0));
    player_object(mem).state = player_state::kArrival;
    const velm_player_work_block work = player_work(mem);
    work.state_counter = 0;
    work.step_flag = 0;
    work.arrival_mode = mode;
    const velm_player_params params = player_params(mem);
    std::uint32_t flags = params.air_flags;
    {
        NativeHookSite site{ctx};
        site.v0 = flags;
        velm_native_preview_hook(rdram, ctx, site::kArrivalAirborneSite);
        flags = site.v0;
    }
    params.air_flags = static_cast<std::uint8_t>(flags & ~std::uint32_t{velm_player_params::kAirborneBit});
}

void velm_player_arrival_control(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const velm_player_work_block work = player_work(mem);
    if (!preview_handled(rdram, ctx, site::kArrivalFirstTickSite) && work.step_flag == 0) {
        work.step_flag = 1;
        GuestCall{rdram, ctx}.call(velm_player_mode_items);
        if (work.arrival_mode == kReturnMode) {
            leave_arrival(rdram, ctx);
            return;
        }
        if (!on_exit(mem)) {
            leave_arrival(rdram, ctx);
            open_arrival_message(rdram, ctx);
            return;
        }
        const std::int32_t animation = in_flight_mode(mem) ? kFlightArrivalAnimation : kGroundArrivalAnimation;
        GuestCall{rdram, ctx}.arg(animation).call(velm_player_set_animation);
        GuestCall{rdram, ctx}.arg(0).call(velm_player_start_effect);
    }
    if (on_exit(mem) || preview_handled(rdram, ctx, site::kArrivalCountSite)) {
        return;
    }
    work.state_counter = static_cast<std::int16_t>(work.state_counter + 1);
    if (work.state_counter < kArrivalTicksOffExit) {
        return;
    }
    leave_arrival(rdram, ctx);
    open_arrival_message(rdram, ctx);
}

void velm_player_face_contact_motion(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const velm_object_record player = player_object(mem);
    const velm_player_work_block work = player_work(mem);
    if (work.contact_slot != -1) {
        const float heading = player.rotation_y;
        const std::int32_t direction = GuestCall{rdram, ctx}
                                           .f12(heading)
                                           .f14(work.contact_direction)
                                           .arg_float_bits(kTurnTolerance)
                                           .call(velm_angle_steer_direction)
                                           .s_v0();
        const std::int32_t turn = kTurnStep * direction;
        // The preview may answer the turned heading itself (f0) from the start heading (f12) and
        // the turn (v1).
        guest_set_fpr_s(ctx, 12, heading);
        ctx->r[reg::v1] = guest_sext32(static_cast<std::uint32_t>(turn));
        if (preview_handled(rdram, ctx, site::kFaceContactTurnSite)) {
            player.rotation_y = guest_fpr_s(ctx, 0);
        } else {
            player.rotation_y =
                GuestCall{rdram, ctx}.f12(heading).f14(static_cast<float>(turn)).call(velm_angle_add_wrap360).f0();
        }
    }
    if (!preview_handled(rdram, ctx, site::kFaceContactStopSite)) {
        work.speed = 0.0f;
    }
    level_model(player);
}

void velm_player_walk_in_motion(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    guest_set_fpr_s(ctx, 0, kWalkInSpeed);
    if (!preview_handled(rdram, ctx, site::kWalkInSpeedSite)) {
        player_work(mem).speed = kWalkInSpeed;
    }
    level_model(player_object(mem));
}

void velm_player_debug_move_control(std::uint8_t* rdram, guest_context* ctx) {
    const velm_object_record player = player_object(GuestMemory{rdram});
    const double x = player.x;
    const double y = player.y;
    const double z = player.z;
    GuestCall{rdram, ctx}.d12(x).d14(y).arg64(std::bit_cast<std::uint64_t>(z)).call(velm_collision_query_height);
    GuestCall{rdram, ctx}.call(velm_player_debug_move_step);
}

void velm_player_debug_move_step(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const velm_object_record player = player_object(mem);
    if ((mem.u16(kSecondPadNewlyPressed) & osemu::kContButtonL) != 0) {
        player.x = snapped(player.x);
        player.z = snapped(player.z);
    }
    const std::uint16_t held = mem.u16(player_globals::kButtonsHeld);
    const std::uint16_t move_button = game::section00::velm_game_state{mem}.camera_set_up == kCameraFreeMoveOnZ
                                          ? osemu::kContButtonZ
                                          : osemu::kContButtonCRight;
    if ((held & move_button) == 0) {
        guest_return(ctx, 0);
        return;
    }
    const float stick_x = mem.f32(player_globals::kStickX);
    const float stick_z = mem.f32(player_globals::kStickZ);
    if (stick_x > kStickDeadZone || stick_x < -kStickDeadZone) {
        player.x = player.x + stick_x;
    }
    if (stick_z > kStickDeadZone || stick_z < -kStickDeadZone) {
        player.z = player.z - stick_z;
    }
    if ((held & osemu::kContButtonA) != 0) {
        player.y = player.y + kClimbStep;
    } else if ((held & osemu::kContButtonB) != 0) {
        player.y = player.y - kClimbStep;
    }
    guest_return(ctx, 1);
}

void velm_player_projectiles_idle(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    for (std::int32_t slot = kFirstProjectileSlot; slot <= kLastProjectileSlot; ++slot) {
        if (velm_object_record{mem, object_record_address(slot)}.state != velm_object_record::kFree) {
            guest_return(ctx, 0);
            return;
        }
    }
    guest_return(ctx, 1);
}
