// The projectiles' shared motion and probe routines. Each sine and cosine reads its routine's own
// factor from the module's data at every call and the products keep the game's order, so that a
// shot flies exactly the game's path; inside a native slice the per-tick steps go through the
// slice hooks with the owners the native side matches them by.
#include "game/section03/projectile_motion.h"

#include "game/section00/collision.h"
#include "game/section00/functions.h"
#include "game/section00/matrix.h"
#include "game/section01/game_state.h"
#include "game/section03/functions.h"
#include "game/section03/object_pool.h"
#include "game/section03/world_globals.h"
#include "player_angles.h"
#include "runtime/guest_call.h"
#include "runtime/guest_frame.h"
#include "runtime/native_hook_site.h"
#include "runtime/native_hooks/projectiles.h"
#include "runtime/native_hooks/simulation_time.h"
#include "world_steps.h"

#include <bit>
#include <cstdint>

using namespace game::section03;

namespace {

namespace collision = game::section00::collision;

constexpr std::uint32_t kBlocked = 1;
constexpr std::uint32_t kBlockedCode = 2;

velm_object_work work_argument(std::uint8_t* rdram, guest_context* ctx, unsigned slot) {
    return velm_object_work{GuestMemory{rdram}, GuestArgs{rdram, ctx}.u32(slot)};
}

velm_object_record record_argument(std::uint8_t* rdram, guest_context* ctx) {
    return velm_object_record{GuestMemory{rdram}, GuestArgs{rdram, ctx}.u32(0)};
}

// vx and vz of a velocity of the work block's speed along its heading and pitch.
void set_horizontal_velocity(std::uint8_t* rdram, guest_context* ctx, std::uint32_t factor) {
    const velm_object_work work = work_argument(rdram, ctx, 0);
    const float level = work.speed * player_angles::cos_degrees(rdram, ctx, work.pitch, factor);
    work.velocity_x = level * player_angles::sin_degrees(rdram, ctx, work.heading, factor);
    const float level_again = work.speed * player_angles::cos_degrees(rdram, ctx, work.pitch, factor);
    work.velocity_z = level_again * player_angles::cos_degrees(rdram, ctx, work.heading, factor);
}

void probe_point(std::uint8_t* rdram, guest_context* ctx, WorldPoint p) {
    GuestCall{rdram, ctx}
        .d12(p.x)
        .d14(p.y)
        .arg64(std::bit_cast<std::uint64_t>(static_cast<double>(p.z)))
        .call(velm_collision_query_height);
    GuestCall{rdram, ctx}.f12(p.x).f14(p.y).arg_float_bits(p.z).call(velm_collision_boxes_query);
    GuestCall{rdram, ctx}.call(velm_collision_boxes_merge);
}

bool last_probe_blocked(std::uint8_t* rdram, guest_context* ctx) {
    return static_cast<std::int32_t>(GuestCall{rdram, ctx}.call(velm_probe_blocked_code).v0()) > 1;
}

float square(float v) { return v * v; }

}  // namespace

void velm_work_set_flight_velocity(std::uint8_t* rdram, guest_context* ctx) {
    set_horizontal_velocity(rdram, ctx, kFlightVelocityRadians);
}

void velm_work_set_velocity_from_angles(std::uint8_t* rdram, guest_context* ctx) {
    set_horizontal_velocity(rdram, ctx, kAnglesVelocityRadians);
}

void velm_work_set_flight_vertical_velocity(std::uint8_t* rdram, guest_context* ctx) {
    const velm_object_work work = work_argument(rdram, ctx, 0);
    work.velocity_y = -work.speed * player_angles::sin_degrees(rdram, ctx, work.pitch, kFlightVerticalRadians);
}

void velm_work_set_vertical_velocity_from_pitch(std::uint8_t* rdram, guest_context* ctx) {
    const velm_object_work work = work_argument(rdram, ctx, 0);
    work.velocity_y = -work.vertical_speed * player_angles::sin_degrees(rdram, ctx, work.pitch, kPitchVerticalRadians);
}

void velm_work_apply_gravity(std::uint8_t* rdram, guest_context* ctx) {
    const velm_object_work work = work_argument(rdram, ctx, 0);
    float vy = work.velocity_y - work.gravity;
    if (velm_native_in_continuous_slice()) {
        NativeHookSite site{ctx};
        site.a0 = work.address();
        guest_set_fpr_s(ctx, 0, work.velocity_y);
        guest_set_fpr_s(ctx, 2, work.gravity);
        vy = velm_native_projectile_gravity(rdram, ctx);
    }
    work.velocity_y = vy;
    if (vy < kProjectileTerminalFallSpeed) {
        work.velocity_y = kProjectileTerminalFallSpeed;
    }
}

void velm_projectile_probe_point(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    probe_point(rdram, ctx, WorldPoint{args.f12(), args.f14(), args.float_bits(2)});
}

void velm_probe_blocked_code(std::uint8_t* rdram, guest_context* ctx) {
    const bool blocked = (GuestMemory{rdram}.u32(collision::kStatus) & kBlocked) != 0;
    guest_return(ctx, blocked ? kBlockedCode : 0u);
}

void velm_projectile_probe_ahead(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const velm_object_record record = record_argument(rdram, ctx);
    const velm_object_work work = work_argument(rdram, ctx, 1);
    const float distance = args.float_bits(2);
    const float first_height = args.float_bits(3);
    const float second_height = args.float_bits(4);
    const float dx = distance * player_angles::sin_degrees(rdram, ctx, work.heading, kProbeAheadDistanceRadians);
    const float dz = distance * player_angles::cos_degrees(rdram, ctx, work.heading, kProbeAheadDistanceRadians);
    const auto blocked_at = [&](float height) {
        GuestCall{rdram, ctx}
            .f12(record.x + dx)
            .f14(record.y + height)
            .arg_float_bits(record.z + dz)
            .call(velm_projectile_probe_point);
        return last_probe_blocked(rdram, ctx);
    };
    const bool blocked = blocked_at(first_height) || blocked_at(second_height);
    guest_return(ctx, blocked ? 1u : 0u);
}

void velm_probe_ground_height(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    GuestCall{rdram, ctx}
        .f12(args.f12())
        .f14(args.f14())
        .arg_float_bits(args.float_bits(2))
        .call(velm_projectile_probe_point);
    const bool blocked = (mem.u32(collision::kStatus) & kBlocked) != 0;
    guest_return_f32(ctx, mem.f32(blocked ? collision::kCeilingResult : collision::kGroundResult));
}

void velm_projectile_beyond_range(std::uint8_t* rdram, guest_context* ctx) {
    const velm_object_record record = record_argument(rdram, ctx);
    const velm_object_work work = work_argument(rdram, ctx, 1);
    const float limit = GuestArgs{rdram, ctx}.float_bits(2);
    const float dx = record.x - static_cast<float>(work.home_x);
    const float dy = record.y - static_cast<float>(work.home_y);
    const float dz = record.z - static_cast<float>(work.home_z);
    const float distance_squared = square(dy) + square(dx) + square(dz);
    guest_return(ctx, distance_squared > limit ? 1u : 0u);
}

void velm_projectile_move(std::uint8_t* rdram, guest_context* ctx) {
    const velm_object_record record = record_argument(rdram, ctx);
    const velm_object_work work = work_argument(rdram, ctx, 1);
    record.x = record.x + velm_native_slice_scale_float(work.velocity_x);
    record.y = record.y + velm_native_slice_increment(work.velocity_y, work.velocity_y.address());
    record.z = record.z + velm_native_slice_scale_float(work.velocity_z);
}

void velm_s3_core_801CB708(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    std::int32_t index = args.s32(0);
    const std::uint32_t out_x = args.u32(1);
    const std::uint32_t out_y = args.u32(2);
    const std::uint32_t out_z = args.u32(3);
    const velm_object_record player = player_record(mem);

    const GuestStackFrame frame(ctx, game::section00::kMatrixBytes + 12);
    const std::uint32_t matrix = frame.local(0);
    GuestCall{rdram, ctx}.arg(matrix).call(velm_mtxf_identity);
    GuestCall{rdram, ctx}.arg(matrix).arg_float_bits(player.x).arg_float_bits(player.y).arg_float_bits(player.z).call(
        velm_mtxf_translate_in_place);
    GuestCall{rdram, ctx}.arg(matrix).arg_float_bits(player.rotation_y).call(velm_mtxf_rotate_y_in_place);
    GuestCall{rdram, ctx}.arg(matrix).arg_float_bits(player.rotation_x).call(velm_mtxf_rotate_x_in_place);
    GuestCall{rdram, ctx}.arg(matrix).arg_float_bits(player.rotation_z).call(velm_mtxf_rotate_z_in_place);

    // Characters 1 to 5 have rows of their own; any other keeps the first character's.
    const std::int32_t character = game::section00::velm_game_state{mem}.current_character;
    if (character >= 1 && character <= 5) {
        index += kSpawnPointRowsPerCharacter * character;
    }
    const velm_projectile_spawn_point row{
        mem, kProjectileSpawnPoints + kProjectileSpawnPointRowSize * static_cast<std::uint32_t>(index)};
    GuestCall{rdram, ctx}
        .arg(matrix)
        .arg_float_bits(static_cast<float>(row.x))
        .arg_float_bits(static_cast<float>(row.y))
        .arg_float_bits(static_cast<float>(row.z))
        .arg(out_x)
        .arg(out_y)
        .arg(out_z)
        .call(velm_mtxf_transform_point);
}

void velm_homing_find_target(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const velm_object_record shot = record_argument(rdram, ctx);
    const velm_object_work work{mem, shot.work};
    std::int64_t best = kHomingFarthestSquared;
    std::uint32_t target = 0;
    for (std::int32_t slot = kFirstWorldObjectSlot; slot < kPoolSlots; ++slot) {
        const velm_object_record candidate{mem, object_record_address(slot)};
        if (candidate.state == velm_object_record::kFree) {
            continue;
        }
        if (!(candidate.y - kHomingHeightWindow <= shot.y && shot.y <= candidate.y + kHomingHeightWindow)) {
            continue;
        }
        const float dx = candidate.x - shot.x;
        const float dy = candidate.y - shot.y;
        const float dz = candidate.z - shot.z;
        const float direction = GuestCall{rdram, ctx}.f12(dx).f14(dz).call(velm_atan2_deg360).f0();
        const float relative =
            GuestCall{rdram, ctx}.f12(work.heading).f14(-direction).call(velm_angle_add_wrap360).f0();
        if (!(relative >= 270.0f || relative <= 90.0f)) {
            continue;
        }
        const float distance_squared = square(dx) + square(dy) + square(dz);
        const auto distance =
            static_cast<std::int64_t>(GuestCall{rdram, ctx}.f12(distance_squared).call(velm_float_to_int64).v0_v1());
        if (distance < best) {
            best = distance;
            target = candidate.address();
        }
    }
    guest_return(ctx, target);
}
