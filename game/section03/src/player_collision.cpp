// The player's collision. Every probe asks one point of the room's mesh and of the objects' boxes
// and reads the record the result word selects; the move pushes the player out of walls in halving
// steps, so that it ends at most a unit away from the wall it met.
#include "game/section03/player_collision.h"

#include "game/section00/collision.h"
#include "game/section00/math.h"
#include "game/section00/matrix.h"
#include "game/section00/random_angles.h"
#include "game/section01/functions.h"
#include "game/section03/functions.h"
#include "game/section03/hook_sites.h"
#include "game/section03/player_records.h"
#include "player_angles.h"
#include "runtime/guest_call.h"
#include "runtime/guest_frame.h"
#include "runtime/native_hooks/simulation_time.h"
#include "runtime/native_hooks/world_module.h"
#include "world_steps.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>

using namespace game::section03;
namespace collision = game::section00::collision;
namespace player_globals = game::section03::velm_player_globals;
namespace angles = game::section03::player_angles;

namespace {

// A ground this much below (an open point) or above (an enclosed one) the player's is not reached.
constexpr float kStepHeight = 30.0f;
constexpr std::int32_t kMarchSamples = 5;
constexpr float kObjectPushStep = 20.0f;
constexpr std::int32_t kMostObjectPushes = 10;
constexpr std::int32_t kFirstPushOutStep = 8;
constexpr std::int32_t kMostWallPushes = 35;
// The flight level of a code-251 surface: its level index times 100, less 50.
constexpr std::int32_t kFlightLevelSpacing = 100;
constexpr std::int32_t kFlightLevelOffset = 50;
// While the game state's byte 0x13B is nonzero the flight floor is not applied.
bool flight_floor_off(const GuestMemory& mem) { return game::section00::velm_game_state{mem}.byte_374b != 0; }
// Kind descriptor byte +0x2B: the player is pushed off an object with this bit.
constexpr std::uint8_t kPushesPlayerOff = 2;

struct Plane {
    float normal_x, normal_y, normal_z, constant;

    bool operator==(const Plane&) const = default;
};

Plane plane_of(const velm_collision_hit& hit) { return {hit.normal_x, hit.normal_y, hit.normal_z, hit.plane_constant}; }

Plane ground_plane(const GuestMemory& mem) {
    return {mem.f32(player_globals::kGroundPlane[0]), mem.f32(player_globals::kGroundPlane[1]),
            mem.f32(player_globals::kGroundPlane[2]), mem.f32(player_globals::kGroundPlane[3])};
}

void query(std::uint8_t* rdram, guest_context* ctx, float x, float y, float z) {
    GuestCall{rdram, ctx}.f12(x).f14(y).arg_float_bits(z).call(velm_player_collision_query);
}

// The tilt angles of a plane into four floats at `out`; the fourth is its steepness.
void tilt_angles(std::uint8_t* rdram, guest_context* ctx, const Plane& plane, const std::uint32_t (&out)[4]) {
    GuestCall{rdram, ctx}
        .f12(plane.normal_x)
        .f14(plane.normal_y)
        .arg_float_bits(plane.normal_z)
        .arg_float_bits(plane.constant)
        .arg(out[0])
        .arg(out[1])
        .arg(out[2])
        .arg(out[3])
        .call(velm_vector_tilt_angles);
}

float steepness_of(std::uint8_t* rdram, guest_context* ctx, const Plane& plane) {
    const GuestStackFrame frame{ctx, 16};
    const std::uint32_t out[4] = {frame.local(0), frame.local(4), frame.local(8), frame.local(12)};
    tilt_angles(rdram, ctx, plane, out);
    return GuestMemory{rdram}.f32(out[3]);
}

bool planes_coincide(std::uint8_t* rdram, guest_context* ctx, const Plane& a, const Plane& b) {
    return GuestCall{rdram, ctx}
               .f12(a.normal_x)
               .f14(a.normal_y)
               .arg_float_bits(a.normal_z)
               .arg_float_bits(a.constant)
               .arg_float_bits(b.normal_x)
               .arg_float_bits(b.normal_y)
               .arg_float_bits(b.normal_z)
               .arg_float_bits(b.constant)
               .call(velm_planes_coincide)
               .v0() != 0;
}

float plane_height_at(std::uint8_t* rdram, guest_context* ctx, float x, float z, const Plane& plane) {
    return GuestCall{rdram, ctx}
        .f12(x)
        .f14(z)
        .arg_float_bits(plane.normal_x)
        .arg_float_bits(plane.normal_y)
        .arg_float_bits(plane.normal_z)
        .arg_float_bits(plane.constant)
        .call(velm_plane_height_at)
        .f0();
}

std::int32_t probe_point(std::uint8_t* rdram, guest_context* ctx, float x, float y, float z) {
    return GuestCall{rdram, ctx}.f12(x).f14(y).arg_float_bits(z).call(velm_player_probe_point).s_v0();
}

// The height of the flight level that a code-251 surface below the player sets.
float flight_level(const GuestMemory& mem) {
    const auto index = static_cast<std::int8_t>(mem.u8(player_globals::kGroundLevelLowByte));
    return static_cast<float>(index * kFlightLevelSpacing - kFlightLevelOffset);
}

// Walks from the player's ground point toward the probe point in fifths, following the ground
// from plane to plane: a drop (open point) or a rise (enclosed point) of a step height or more, or
// ground too steep, stops the walk; reaching the probe point's own plane means it can be reached.
std::int32_t march(std::uint8_t* rdram, guest_context* ctx, float x, float y, float z, const Plane& target,
                   bool enclosed) {
    const GuestMemory mem{rdram};
    const std::int32_t blocked = enclosed ? kProbeWall : kProbeDrop;
    const float gx = mem.f32(player_globals::kGroundPoint[0]);
    const float gz = mem.f32(player_globals::kGroundPoint[2]);
    Plane previous = ground_plane(mem);
    for (std::int32_t k = 1; k <= kMarchSamples; ++k) {
        const float sx = gx + static_cast<float>(k) * (x - gx) / static_cast<float>(kMarchSamples);
        const float sz = gz + static_cast<float>(k) * (z - gz) / static_cast<float>(kMarchSamples);
        query(rdram, ctx, sx, y, sz);
        const velm_collision_hit sample = collision_selected_hit(mem);
        const float sample_height = sample.height;
        const Plane plane = plane_of(sample);
        if (steepness_of(rdram, ctx, plane) > kWalkableSteepness) {
            break;
        }
        if (plane == previous) {
            continue;
        }
        const float h = plane_height_at(rdram, ctx, sx, sz, previous);
        const float change = enclosed ? sample_height - h : h - sample_height;
        if (change >= kStepHeight) {
            return blocked;
        }
        if (plane == target) {
            return enclosed ? kProbeStep : kProbeReachable;
        }
        previous = plane;
    }
    return blocked;
}

// The callee-saved float registers through which the move's preview sites see the position.
class PositionRegisters {
public:
    explicit PositionRegisters(guest_context* ctx) : ctx_(ctx) {
        for (std::size_t i = 0; i < kRegisters.size(); ++i) {
            saved_[i] = ctx_->f[kRegisters[i]];
        }
    }
    PositionRegisters(const PositionRegisters&) = delete;
    PositionRegisters& operator=(const PositionRegisters&) = delete;
    ~PositionRegisters() {
        for (std::size_t i = 0; i < kRegisters.size(); ++i) {
            ctx_->f[kRegisters[i]] = saved_[i];
        }
    }

    static constexpr unsigned kZ = 22;
    static constexpr unsigned kY = 24;
    static constexpr unsigned kX = 26;

private:
    static constexpr std::array<unsigned, 3> kRegisters{kZ, kY, kX};
    guest_context* ctx_;
    std::array<guest_fpr, 3> saved_{};
};

// One axis of the move: the velocity component scaled to the slice, which the preview may replace
// in f4 at the axis's site, with the position in its register.
float moved_axis(std::uint8_t* rdram, guest_context* ctx, float position, unsigned position_register,
                 std::uint32_t velocity_field, std::uint32_t site) {
    const float increment = velm_native_slice_increment(GuestMemory{rdram}.f32(velocity_field), velocity_field);
    guest_set_fpr_s(ctx, position_register, position);
    guest_set_fpr_s(ctx, 4, increment);
    velm_native_preview_hook(rdram, ctx, site);
    return position + guest_fpr_s(ctx, 4);
}

struct Position {
    float x, y, z;
};

// An object with the push bit under the player pushes it along the object's heading, at most ten
// times, until the point is off every object.
void pushed_off_objects(std::uint8_t* rdram, guest_context* ctx, Position& p) {
    const GuestMemory mem{rdram};
    query(rdram, ctx, p.x, p.y, p.z);
    const std::int32_t slot = collision_selected_hit(mem).owner;
    if (slot == -1) {
        return;
    }
    const velm_object_record object{mem, object_record_address(slot)};
    const velm_object_kind kind{mem, object_kind_address(velm_object_work{mem, object.work}.kind)};
    if ((kind.collision_box_flags & kPushesPlayerOff) == 0) {
        return;
    }
    const float px = kObjectPushStep * angles::sin_degrees(rdram, ctx, object.rotation_y, kObjectPushRadians);
    const float pz = kObjectPushStep * angles::cos_degrees(rdram, ctx, object.rotation_y, kObjectPushRadians);
    for (std::int32_t pushes = 1;; ++pushes) {
        p.x = p.x + px;
        p.z = p.z + pz;
        if (pushes == kMostObjectPushes) {
            return;
        }
        query(rdram, ctx, p.x, p.y, p.z);
        if (collision_selected_hit(mem).owner == -1) {
            return;
        }
    }
}

std::uint32_t wall_mask(std::uint8_t* rdram, guest_context* ctx, std::uint32_t set, const Position& p) {
    const GuestMemory mem{rdram};
    std::uint32_t mask = 0;
    for (std::uint32_t i = 0; i < kPlayerProbeCount; ++i) {
        const game::section00::velm_vec3 e{mem, set + game::section00::velm_vec3::kSize * i};
        if (probe_point(rdram, ctx, p.x + e.x, p.y + e.y, p.z + e.z) == kProbeWall) {
            mask |= mem.u8(kPlayerWallBits + i % 4);
        }
    }
    return mask;
}

// Pushes the player out of the walls the probe set meets: each push steps along the push-table
// entry of the walls' mask; when a push clears every wall or meets other walls, it is taken back
// and made again at half the step.
void pushed_out_of_walls(std::uint8_t* rdram, guest_context* ctx, std::uint32_t set, Position& p) {
    const GuestMemory mem{rdram};
    std::int32_t step = kFirstPushOutStep;
    std::uint32_t previous_mask = 0;
    float before_x = p.x;
    float before_z = p.z;
    for (std::int32_t pushes = 0;;) {
        std::uint32_t mask = wall_mask(rdram, ctx, set, p);
        if (pushes == 0) {
            player_params(mem).wall_mask = static_cast<std::int16_t>(mask & 0xFF);
        }
        if (mask == 0) {
            if (pushes == 0 || step == 1) {
                return;
            }
            p.x = before_x;
            p.z = before_z;
            step = step / 2;
            mask = previous_mask;
        }
        if (mask != 0 && pushes > 0 && (previous_mask & 0xFF) != (mask & 0xFF) && step / 2 != 0) {
            step = step / 2;
            p.x = before_x;
            p.z = before_z;
            mask = previous_mask;
        }
        const velm_push_direction entry{mem, kPlayerPushTable + velm_push_direction::kSize * (mask & 0xFF)};
        previous_mask = mask;
        before_x = p.x;
        before_z = p.z;
        ++pushes;
        p.x = p.x + static_cast<float>(step * entry.x);
        p.z = p.z + static_cast<float>(step * entry.z);
        if (pushes == kMostWallPushes) {
            return;
        }
    }
}

}  // namespace

// A surface of code 254 is dropped with both records: the point then has no ground below and no
// ceiling above, and counts as enclosed.
void velm_collision_result_check(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    if (collision_selected_hit(mem).surface_code != surface_code::kIgnored) {
        return;
    }
    GuestCall{rdram, ctx}.call(velm_collision_reset_ground);
    GuestCall{rdram, ctx}.call(velm_collision_reset_ceiling);
    mem.set_u32(collision::kStatus, kCollisionEnclosed);
}

void velm_player_collision_query(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const float x = args.f12();
    const float y = args.f14();
    const float z = args.float_bits(2);
    GuestCall{rdram, ctx}
        .d12(x)
        .d14(y)
        .arg64(std::bit_cast<std::uint64_t>(static_cast<double>(z)))
        .call(velm_collision_query_height);
    GuestCall{rdram, ctx}.call(velm_collision_result_check);
    GuestCall{rdram, ctx}.f12(x).f14(y).arg_float_bits(z).call(velm_collision_boxes_query);
    GuestCall{rdram, ctx}.call(velm_collision_boxes_merge);
}

void velm_player_ground_probe(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    const velm_object_record player = player_object(mem);
    const float x = player.x + args.f12();
    const float y = player.y;
    const float z = player.z + args.f14();
    query(rdram, ctx, x, y, z);

    const velm_collision_hit ground = collision_selected_hit(mem);
    const Plane plane = plane_of(ground);
    mem.set_f32(player_globals::kGroundPlane[0], plane.normal_x);
    mem.set_f32(player_globals::kGroundPlane[1], plane.normal_y);
    mem.set_f32(player_globals::kGroundPlane[2], plane.normal_z);
    mem.set_f32(player_globals::kGroundPlane[3], plane.constant);
    mem.set_f32(player_globals::kGroundHeight, ground.height);
    mem.set_s32(player_globals::kContactCode, ground.surface_code);
    mem.set_s32(player_globals::kGroundParam, ground.surface_parameter);
    mem.set_s32(player_globals::kGroundLevel, ground.surface_level);
    mem.set_f32(player_globals::kGroundPoint[0], x);
    mem.set_f32(player_globals::kGroundPoint[1], y);
    mem.set_f32(player_globals::kGroundPoint[2], z);
    mem.set_f32(player_globals::kProbeHeading, player_work(mem).heading);
    tilt_angles(rdram, ctx, plane,
                {player_globals::kGroundTiltX, player_globals::kGroundTiltZero, player_globals::kGroundTiltZ,
                 player_globals::kGroundSteepness});
    mem.set_f32(player_globals::kStickAngle,
                angles::heading_of(rdram, ctx, mem.f32(player_globals::kStickX), -mem.f32(player_globals::kStickZ)));
}

void velm_player_head_foot_probe(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const velm_object_record player = player_object(mem);
    const velm_player_params params = player_params(mem);
    std::uint32_t flags = 0;
    query(rdram, ctx, player.x, (player.y + static_cast<float>(params.head_height)) + 1.0f, player.z);
    if (collision_enclosed(mem)) {
        flags |= player_globals::kProbeHead;
    }
    query(rdram, ctx, player.x, player.y + static_cast<float>(params.foot_offset), player.z);
    if (collision_enclosed(mem) || mem.f32(collision::kGroundResult) == player.y) {
        flags |= player_globals::kProbeGround;
    }
    mem.set_u32(player_globals::kProbeFlags, flags);
    velm_native_preview_hook(rdram, ctx, site::kHeadFootProbeSite);
}

void velm_player_surface_rules(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const velm_player_params params = player_params(mem);
    const std::int32_t code = mem.s32(player_globals::kContactCode);
    if (mem.f32(player_globals::kGroundSteepness) <= kWalkableSteepness && code == surface_code::kSlippery) {
        params.slippery = 1;
    }
    if (code == surface_code::kFlightLevel) {
        if (player_object(mem).y < flight_level(mem)) {
            params.flight_mode = 1;
        } else if ((mem.u32(player_globals::kProbeFlags) & player_globals::kProbeGround) != 0) {
            params.flight_mode = 0;
        }
    } else if (code == surface_code::kFlightStart) {
        params.flight_mode = 1;
    }

    // Surfaces of a few areas act only once (or until) the story has come so far.
    struct Override {
        std::int16_t area;
        std::uint8_t code;
        std::uint8_t other_code;
        std::uint32_t flag;
        bool acts_while_set;
    };
    static constexpr Override kOverrides[] = {
        {250, surface_code::kBlastC, surface_code::kBlastC, 83, true},
        {169, surface_code::kBlastC, surface_code::kBlastC, 10, true},
        {276, surface_code::kBlastC, surface_code::kBlastC, 104, true},
        {281, surface_code::kBlastB, surface_code::kBlastB, 109, true},
        {209, surface_code::kPush, surface_code::kSpin, 59, false},
    };
    const std::int16_t area = game::section00::velm_game_state{mem}.current_area_number;
    for (const Override& o : kOverrides) {
        if (area == o.area && (code == o.code || code == o.other_code) &&
            event_flag(rdram, ctx, o.flag) == o.acts_while_set) {
            mem.set_s32(player_globals::kContactCode, surface_code::kNone);
        }
    }
}

void velm_player_probe_point(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    const float x = args.f12();
    const float y = args.f14();
    const float z = args.float_bits(2);
    query(rdram, ctx, x, y, z);
    const bool enclosed = collision_enclosed(mem);
    const velm_collision_hit hit = collision_selected_hit(mem);
    const float point_height = hit.height;
    const Plane point_plane = plane_of(hit);
    const float point_steepness = steepness_of(rdram, ctx, point_plane);
    const float ground_steepness = mem.f32(player_globals::kGroundSteepness);
    const float ground_height = mem.f32(player_globals::kGroundHeight);
    const bool both_walkable = ground_steepness <= kWalkableSteepness && point_steepness <= kWalkableSteepness;

    std::int32_t result;
    if (planes_coincide(rdram, ctx, ground_plane(mem), point_plane) && both_walkable) {
        result = kProbeOwnGround;
    } else if (!enclosed) {
        if (!both_walkable) {
            result = kProbeDrop;
        } else if (ground_height - point_height < kStepHeight) {
            result = kProbeReachable;
        } else {
            result = march(rdram, ctx, x, y, z, point_plane, false);
        }
    } else if (!both_walkable) {
        result = kProbeWall;
    } else if (point_height - ground_height < kStepHeight) {
        result = kProbeStep;
    } else {
        result = march(rdram, ctx, x, y, z, point_plane, true);
    }
    guest_return_s32(ctx, result);
}

void velm_player_collision_move(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    const std::uint32_t set = args.u32(0);
    const std::uint32_t mode = args.u32(1);
    const float head = args.float_bits(2);
    const float foot = args.float_bits(3);
    const velm_object_record player = player_object(mem);
    const velm_player_work_block work = player_work(mem);
    const velm_player_params params = player_params(mem);
    const PositionRegisters registers{ctx};
    Position p{player.x, player.y, player.z};

    guest_set_fpr_s(ctx, PositionRegisters::kY, p.y);
    guest_set_fpr_s(ctx, 0, velm_native_slice_increment(work.velocity_y, work.velocity_y.address()));
    velm_native_preview_hook(rdram, ctx, site::kMoveHeightSite);
    p.y = guest_fpr_s(ctx, PositionRegisters::kY) + guest_fpr_s(ctx, 0);

    bool grounded = false;
    if (mode == kMoveFull) {
        if (params.flight_mode != 0) {
            const float level = flight_level(mem);
            const float floor = mem.f32(player_globals::kFlightFloor);
            if (p.y >= level) {
                p.y = level;
                GuestCall{rdram, ctx}.call(velm_player_hazard_restart);
            } else if (p.y < floor && !flight_floor_off(mem)) {
                p.y = floor;
            }
        } else if (params.float_mode != 0) {
            const float ceiling = mem.f32(player_globals::kFloatCeiling);
            if (p.y > ceiling) {
                p.y = ceiling;
            }
        }
        query(rdram, ctx, p.x, p.y + head, p.z);
        if (collision_enclosed(mem)) {
            p.y = mem.f32(collision::kGroundResult) - (head + 1.0f);
        }
        query(rdram, ctx, p.x, p.y + foot, p.z);
        if (collision_enclosed(mem)) {
            p.y = mem.f32(collision::kCeilingResult) - foot;
        }
        grounded = p.y == collision_selected_hit(mem).height;
    }

    p.z = moved_axis(rdram, ctx, p.z, PositionRegisters::kZ, work.velocity_z.address(), site::kMoveZSite);
    p.x = moved_axis(rdram, ctx, p.x, PositionRegisters::kX, work.velocity_x.address(), site::kMoveXSite);

    pushed_off_objects(rdram, ctx, p);
    params.wall_mask = 0;
    if (mode != kMoveWithoutPushOut) {
        pushed_out_of_walls(rdram, ctx, set, p);
    }

    const bool ground_mode = params.flight_mode == 0 && params.float_mode == 0;
    bool follow_ground = probe_point(rdram, ctx, p.x, p.y, p.z) <= kProbeStep;
    const bool rising = (params.air_flags & velm_player_params::kAirborneBit) != 0 && work.velocity_y > 0.0f;
    if (follow_ground && ground_mode && rising) {
        // A rising player meets the ground only inside it: it is lifted onto it by this tick's rise.
        query(rdram, ctx, p.x, p.y, p.z);
        if (collision_enclosed(mem)) {
            p.y = collision_selected_hit(mem).height +
                  velm_native_slice_increment(work.velocity_y, work.velocity_y.address());
        }
        follow_ground = false;
    }
    if (follow_ground && grounded) {
        query(rdram, ctx, p.x, p.y, p.z);
        p.y = collision_selected_hit(mem).height;
    }

    player.x = p.x;
    player.y = p.y;
    player.z = p.z;
    velm_native_preview_hook(rdram, ctx, site::kMoveEndSite);
}

void velm_player_capture_support(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const velm_object_record player = player_object(mem);
    const velm_player_params params = player_params(mem);
    query(rdram, ctx, player.x, player.y, player.z);
    const velm_collision_hit ground = collision_selected_hit(mem);
    const std::int32_t slot = ground.owner;
    params.support_slot = slot;
    if (slot == velm_player_params::kNoObject) {
        return;
    }
    if (player.y != ground.height) {
        params.support_slot = velm_player_params::kNoObject;
        return;
    }
    const velm_object_record support{mem, object_record_address(slot)};
    const float dx = player.x - support.x;
    const float dz = player.z - support.z;
    params.support_offset_x = dx;
    params.support_offset_y = player.y - support.y;
    params.support_offset_z = dz;
    params.support_heading = support.rotation_y;
    const float squared = dx * dx + dz * dz;
    float distance = std::sqrt(squared);
    if (std::isnan(distance)) {
        distance = GuestCall{rdram, ctx}.f12(squared).call(velm_sqrtf).f0();
    }
    params.support_distance = distance;
    params.support_angle = angles::wrap_add(rdram, ctx, angles::heading_of(rdram, ctx, dx, dz), -support.rotation_y);
    params.support_kind = velm_object_work{mem, support.work}.kind;
}

// A support that has gone, or whose slot now holds another kind, carries the player no more.
void velm_player_follow_support(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const velm_player_params params = player_params(mem);
    const std::int32_t slot = params.support_slot;
    if (slot == velm_player_params::kNoObject) {
        return;
    }
    const velm_object_record support{mem, object_record_address(slot)};
    if (support.state == velm_object_record::kFree || velm_object_work{mem, support.work}.kind != params.support_kind) {
        return;
    }
    const velm_object_record player = player_object(mem);
    const velm_player_work_block work = player_work(mem);
    const float angle = support.rotation_y + params.support_angle;
    const float r = params.support_distance;
    player.x = support.x + r * angles::sin_degrees(rdram, ctx, angle, kSupportFollowRadians);
    player.y = support.y + params.support_offset_y;
    player.z = support.z + r * angles::cos_degrees(rdram, ctx, angle, kSupportFollowRadians);
    work.heading = angles::wrap_add(rdram, ctx, work.heading, support.rotation_y - params.support_heading);
    player.rotation_y = work.heading;
    query(rdram, ctx, player.x, player.y, player.z);
    player.y = collision_selected_hit(mem).height;
}
