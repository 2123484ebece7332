// The object library's motion routines. Each sine and cosine reads its routine's own factor from
// the module's data at every call, and the products are formed in the game's order, because the
// stage overlays' objects must move exactly as the game moves them.
#include "game/section03/object_motion.h"

#include "game/section00/collision.h"
#include "game/section00/functions.h"
#include "game/section03/functions.h"
#include "game/section03/object_pool.h"
#include "player_angles.h"
#include "runtime/guest_call.h"
#include "runtime/guest_frame.h"
#include "runtime/native_hooks/object_library.h"
#include "world_steps.h"

#include <bit>
#include <cstdint>

using namespace game::section03;

namespace {

namespace collision = game::section00::collision;

constexpr std::uint32_t kEnclosed = 1;

// The point query's status bit: the point lies enclosed in solid geometry.
bool query(std::uint8_t* rdram, guest_context* ctx, WorldPoint p) {
    GuestCall{rdram, ctx}.f12(p.x).f14(p.y).arg_float_bits(p.z).call(velm_collision_query_point);
    return (GuestMemory{rdram}.u32(collision::kStatus) & kEnclosed) != 0;
}

// The surface the last query's status bit chooses: the top of the solid for an enclosed point,
// else the ground below it.
velm_collision_hit selected_hit(std::uint8_t* rdram) {
    const GuestMemory mem{rdram};
    const bool enclosed = (mem.u32(collision::kStatus) & kEnclosed) != 0;
    return velm_collision_hit{mem, enclosed ? collision::kCeilingResult : collision::kGroundResult};
}

// The native enemy layer sees the factor just formed in f0 and may replace it.
float followed(std::uint8_t* rdram, guest_context* ctx, std::uint32_t site, float factor) {
    guest_set_fpr_s(ctx, 0, factor);
    velm_native_enemy_record_velocity(rdram, ctx, site);
    return guest_fpr_s(ctx, 0);
}

float atan2_deg360(std::uint8_t* rdram, guest_context* ctx, float x, float z) {
    return GuestCall{rdram, ctx}.f12(x).f14(z).call(velm_atan2_deg360).f0();
}

// Probes the point at the object's position (plus its velocity when `ahead`) plus the offsets,
// handing back both heights through the caller's pointers.
void probe(std::uint8_t* rdram, guest_context* ctx, bool ahead) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    const velm_object_record record = routine_record(rdram, ctx);
    const velm_object_work work = routine_work(rdram, record);
    const std::uint32_t first = args.u32(1);
    const std::uint32_t second = args.u32(2);
    const float dx = args.float_bits(3);
    const float dy = args.float_bits(4);
    const float dz = args.float_bits(5);
    WorldPoint p{record.x, record.y, record.z};
    if (ahead) {
        float vy = work.velocity_y;
        if (velm_native_in_cutscene_equations()) {
            vy = velm_native_cutscene_recorded_value(vy, work.address());
        }
        p = WorldPoint{p.x + work.velocity_x, p.y + vy, p.z + work.velocity_z};
    }
    const bool enclosed = query(rdram, ctx, WorldPoint{p.x + dx, p.y + dy, p.z + dz});
    mem.set_f32(first, mem.f32(collision::kGroundResult));
    mem.set_f32(second, mem.f32(collision::kCeilingResult));
    guest_return(ctx, enclosed ? 1u : 0u);
}

// The probe flags of one point around the object, against the centre's surface.
std::uint32_t probe_flags_at(std::uint8_t* rdram, guest_context* ctx, std::uint32_t direction, bool by_planes,
                             const velm_collision_hit& centre_copy, float centre_height, float reach) {
    const GuestMemory mem{rdram};
    const bool enclosed = (mem.u32(collision::kStatus) & kEnclosed) != 0;
    const velm_collision_hit hit = selected_hit(rdram);
    if (by_planes) {
        const bool coincide = GuestCall{rdram, ctx}
                                  .f12(centre_copy.normal_x)
                                  .f14(centre_copy.normal_y)
                                  .arg_float_bits(centre_copy.normal_z)
                                  .arg_float_bits(centre_copy.plane_constant)
                                  .arg_float_bits(hit.normal_x)
                                  .arg_float_bits(hit.normal_y)
                                  .arg_float_bits(hit.normal_z)
                                  .arg_float_bits(hit.plane_constant)
                                  .call(velm_planes_coincide)
                                  .v0() != 0;
        if (coincide) {
            return 0;
        }
        return enclosed ? (1u << direction) : (8u << direction);
    }
    const float height = hit.height;
    if (enclosed) {
        return height - centre_height > reach ? (1u << direction) : 0;
    }
    const float drop = centre_height - height;
    return (drop < 0.0f ? -drop : drop) > reach ? (8u << direction) : 0;
}

}  // namespace

void velm_object_probe_collision(std::uint8_t* rdram, guest_context* ctx) { probe(rdram, ctx, false); }

void velm_object_probe_next_position(std::uint8_t* rdram, guest_context* ctx) { probe(rdram, ctx, true); }

void velm_object_set_velocity_from_heading(std::uint8_t* rdram, guest_context* ctx) {
    const velm_object_work work = routine_work(rdram, routine_record(rdram, ctx));
    const float s = followed(rdram, ctx, velocity_site::kHeadingSine,
                             player_angles::sin_degrees(rdram, ctx, work.heading, kHeadingVelocityRadians));
    work.velocity_x = work.speed * s;
    const float c = followed(rdram, ctx, velocity_site::kHeadingCosine,
                             player_angles::cos_degrees(rdram, ctx, work.heading, kHeadingVelocityRadians));
    work.velocity_z = work.speed * c;
}

void velm_object_set_vertical_velocity_from_pitch(std::uint8_t* rdram, guest_context* ctx) {
    const velm_object_work work = routine_work(rdram, routine_record(rdram, ctx));
    const float s = player_angles::sin_degrees(rdram, ctx, work.pitch, kPitchVelocityRadians);
    work.velocity_y = followed(rdram, ctx, velocity_site::kPitchVertical, -work.vertical_speed * s);
}

void velm_object_set_velocity_from_heading_pitch(std::uint8_t* rdram, guest_context* ctx) {
    const velm_object_work work = routine_work(rdram, routine_record(rdram, ctx));
    constexpr std::uint32_t kFactor = kHeadingPitchVelocityRadians;
    const float level =
        followed(rdram, ctx, velocity_site::kPitchCosine, player_angles::cos_degrees(rdram, ctx, work.pitch, kFactor));
    const float across = work.speed * level;
    const float sx = followed(rdram, ctx, velocity_site::kHeadingPitchSine,
                              player_angles::sin_degrees(rdram, ctx, work.heading, kFactor));
    work.velocity_x = across * sx;
    const float level_again = followed(rdram, ctx, velocity_site::kPitchCosineAgain,
                                       player_angles::cos_degrees(rdram, ctx, work.pitch, kFactor));
    const float along = work.speed * level_again;
    const float cz = followed(rdram, ctx, velocity_site::kHeadingPitchCosine,
                              player_angles::cos_degrees(rdram, ctx, work.heading, kFactor));
    work.velocity_z = along * cz;
    const float up =
        followed(rdram, ctx, velocity_site::kPitchSine, player_angles::sin_degrees(rdram, ctx, work.pitch, kFactor));
    work.velocity_y = -work.speed * up;
}

void velm_object_set_vertical_motion(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const velm_object_work work = routine_work(rdram, routine_record(rdram, ctx));
    work.velocity_y = args.float_bits(1);
    work.gravity = args.float_bits(2);
}

void velm_object_fall_and_land(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const velm_object_record record = routine_record(rdram, ctx);
    const velm_object_work work = routine_work(rdram, record);
    const float dx = args.float_bits(1);
    const float dz = args.float_bits(2);
    const float fall_dy = args.float_bits(3);
    const float rise_dy = args.float_bits(4);
    velm_native_enemy_latch_vertical_speed(rdram, ctx, 0);
    float v = work.velocity_y - work.gravity;
    if (velm_native_in_cutscene_equations()) {
        v = velm_native_cutscene_gravity_step(work.velocity_y, work.gravity, work.velocity_y.address());
    }
    work.velocity_y = v;
    if (kTerminalFallSpeed > v) {
        work.velocity_y = kTerminalFallSpeed;
    }

    const GuestStackFrame frame(ctx, 8);
    const std::uint32_t first = frame.local(0);
    const std::uint32_t second = frame.local(4);
    const bool falling = work.velocity_y < 0.0f;
    const float dy = falling ? fall_dy : rise_dy;
    const bool met = GuestCall{rdram, ctx}
                         .arg(record.address())
                         .arg(first)
                         .arg(second)
                         .arg_float_bits(dx)
                         .arg_float_bits(dy)
                         .arg_float_bits(dz)
                         .call(velm_object_probe_next_position)
                         .v0() != 0;
    std::int32_t result = kFallFree;
    if (met && falling) {
        work.velocity_y = GuestMemory{rdram}.f32(second) - record.y - fall_dy;
        result = kFallLanded;
    } else if (met) {
        work.velocity_y = 0.0f;
        result = kFallStoppedRising;
    }
    velm_native_enemy_latch_vertical_speed(rdram, ctx, 1);
    guest_return_s32(ctx, result);
}

void velm_object_probe_around(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    const velm_object_record record = routine_record(rdram, ctx);
    const velm_object_work work = routine_work(rdram, record);
    const float radius = args.float_bits(1);
    const WorldPoint p{record.x + args.float_bits(2), record.y + args.float_bits(3), record.z + args.float_bits(4)};
    const bool by_planes = args.s32(5) != 0;
    const float vx = work.velocity_x;
    const float vy = work.velocity_y;
    const float vz = work.velocity_z;

    query(rdram, ctx, p);
    const velm_collision_hit centre = selected_hit(rdram);
    const float centre_height = centre.height;
    // The centre's plane is kept in a local copy: every later query rewrites the result block.
    const GuestStackFrame frame(ctx, 20);
    const velm_collision_hit centre_copy{mem, frame.local(0)};
    centre_copy.normal_x = centre.normal_x;
    centre_copy.normal_y = centre.normal_y;
    centre_copy.normal_z = centre.normal_z;
    centre_copy.plane_constant = centre.plane_constant;

    const float heading = atan2_deg360(rdram, ctx, vx, vz);
    const float reach = by_planes ? 0.0f : square_root(rdram, ctx, vx * vx + vz * vz) + radius;
    constexpr float kTurns[3] = {45.0f, 0.0f, 315.0f};
    std::uint32_t flags = 0;
    for (std::uint32_t i = 0; i < 3; ++i) {
        float t = heading + kTurns[i];
        if (t >= 360.0f) {
            t -= 360.0f;
        }
        const float q = player_angles::radians(mem, t, kProbeAroundRadians);
        const float sx = GuestCall{rdram, ctx}.f12(q).call(velm_sinf).f0();
        const float cz = GuestCall{rdram, ctx}.f12(q).call(velm_cosf).f0();
        query(rdram, ctx, WorldPoint{p.x + vx + radius * sx, p.y + vy, p.z + vz + radius * cz});
        flags |= probe_flags_at(rdram, ctx, i, by_planes, centre_copy, centre_height, reach);
    }
    if ((flags & probe_flags::kWalls) == 0) {
        const bool enclosed = query(rdram, ctx, WorldPoint{p.x + vx, p.y + vy, p.z + vz});
        const float ground = mem.f32(collision::kGroundResult);
        if (!enclosed && centre_height - ground > square_root(rdram, ctx, vx * vx + vz * vz)) {
            flags |= probe_flags::kDropAhead;
        }
    }
    guest_return(ctx, flags);
}

void velm_object_outside_territory(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const velm_object_record record = routine_record(rdram, ctx);
    const velm_object_work work = routine_work(rdram, record);
    const float dx = record.x + work.velocity_x - static_cast<float>(work.home_x);
    const float dy = record.y + work.velocity_y - static_cast<float>(work.home_y);
    const float dz = record.z + work.velocity_z - static_cast<float>(work.home_z);
    const float distance_squared = dx * dx + dy * dy + dz * dz;
    std::uint32_t limit = velm_object_kind{mem, object_kind_address(work.kind)}.territory_distance_sq;
    if (limit == 0) {
        limit = kDefaultTerritorySquared;
    }
    // The console converts the word as a signed one and lifts a negative result by 2^32.
    double wide = static_cast<double>(static_cast<std::int32_t>(limit));
    if (static_cast<std::int32_t>(limit) < 0) {
        wide += mem.f64(kUnsignedWordLift);
    }
    guest_return(ctx, distance_squared >= static_cast<float>(wide) ? 1u : 0u);
}

void velm_s3_demo_801E7B78(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    const velm_object_record record = routine_record(rdram, ctx);
    const velm_object_work work = routine_work(rdram, record);
    const auto mode = static_cast<std::uint32_t>(args.s32(1));
    const float radius = args.float_bits(2);
    const float dx = args.float_bits(3);
    const float dy = args.float_bits(4);
    const float dz = args.float_bits(5);

    bool stop = false;
    // Modes 5 and above probe nothing, so nothing is blocked.
    std::uint32_t flags = 0;
    if (mode < static_cast<std::uint32_t>(kGuardTerritoryOnly)) {
        const bool by_planes = mode == static_cast<std::uint32_t>(kGuardPlanes);
        flags = GuestCall{rdram, ctx}
                    .arg(record.address())
                    .arg_float_bits(radius)
                    .arg_float_bits(dx)
                    .arg_float_bits(dy)
                    .arg_float_bits(dz)
                    .arg(by_planes ? 1u : 0u)
                    .call(velm_object_probe_around)
                    .v0();
        const bool walls_only = mode == static_cast<std::uint32_t>(kGuardWallsAndGround) ||
                                mode == static_cast<std::uint32_t>(kGuardWallsOnly);
        stop = (walls_only ? (flags & probe_flags::kWalls) : flags) != 0;
        const bool ground_check =
            mode == static_cast<std::uint32_t>(kGuardAll) || mode == static_cast<std::uint32_t>(kGuardWallsAndGround);
        if (!stop && ground_check) {
            query(rdram, ctx,
                  WorldPoint{record.x + work.velocity_x, record.y + work.velocity_y, record.z + work.velocity_z});
            const velm_collision_hit ground = selected_hit(rdram);
            stop = !(ground.normal_x == 0.0f && ground.normal_z == 0.0f);
        }
    }
    mem.set_u16(kMoveGuardFlags, static_cast<std::uint16_t>(flags));
    if (GuestCall{rdram, ctx}.arg(record.address()).call(velm_object_outside_territory).v0() == 1) {
        mem.set_u16(kMoveGuardFlags,
                    static_cast<std::uint16_t>(mem.u16(kMoveGuardFlags) | probe_flags::kOutsideTerritory));
        stop = true;
    }
    if (stop) {
        work.velocity_x = 0.0f;
        work.velocity_y = 0.0f;
        work.velocity_z = 0.0f;
    }
    guest_return(ctx, stop ? 1u : 0u);
}

void velm_move_guard_pattern(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const std::uint32_t f = mem.u16(kMoveGuardFlags);
    const std::uint32_t directions = ((f >> 3) | f) & 7;
    guest_return_s32(ctx, mem.s8(kMoveGuardTurnTable + directions));
}

void velm_object_ground_tilt(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const std::uint32_t out[4] = {args.u32(1), args.u32(2), args.u32(3), args.u32(4)};
    const velm_object_record record = routine_record(rdram, ctx);
    query(rdram, ctx, WorldPoint{record.x, record.y, record.z});
    const velm_collision_hit ground = selected_hit(rdram);
    GuestCall{rdram, ctx}
        .f12(ground.normal_x)
        .f14(ground.normal_y)
        .arg_float_bits(ground.normal_z)
        .arg_float_bits(ground.plane_constant)
        .arg(out[0])
        .arg(out[1])
        .arg(out[2])
        .arg(out[3])
        .call(velm_vector_tilt_angles);
}
