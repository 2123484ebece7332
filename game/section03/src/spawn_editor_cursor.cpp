// The spawn-point editor's placement cursor: the ground settle, the step test that tells whether
// a point can be walked to, the movement with its push out of walls, and the place sub-mode.
#include "game/section03/spawn_editor_cursor.h"

#include "game/section00/collision.h"
#include "game/section00/controller_tables.h"
#include "game/section00/matrix.h"
#include "game/section00/object_parts.h"
#include "game/section00/random_angles.h"
#include "game/section00/resource_manager.h"
#include "game/section00/scene_reset.h"
#include "game/section00/service_wrappers.h"
#include "game/section00/sprite_anims.h"
#include "game/section03/object_pool.h"
#include "game/section03/player_collision.h"
#include "game/section03/spawn_editor_list.h"
#include "game/section03/spawner.h"
#include "game/section03/world_module.h"
#include "osemu/os_records.h"
#include "runtime/guest_arith.h"
#include "runtime/guest_call.h"
#include "runtime/guest_frame.h"

#include <array>
#include <cmath>

using namespace game::section03;
namespace s0 = game::section00;

namespace spawn_editor_cursor {

constexpr float kSteepest = 60.0f;
constexpr float kStepHeight = 30.0f;
constexpr std::int32_t kWalkSteps = 5;
constexpr std::int32_t kFirstPushStep = 8;
constexpr std::int32_t kMostPushes = 35;
constexpr std::int32_t kGridSpacing = 50;
constexpr float kGridHalf = 25.0f;
constexpr float kStickDeadZone = 10.0f;
constexpr float kStickSpeedDivisor = 3.0f;
constexpr float kRiseSpeed = 10.0f;
constexpr float kTurnStep = 2.0f;
constexpr float kLift = 50.0f;
constexpr float kDrop = 0.0f;
constexpr float kAnimationStep = 3.0f;
constexpr std::uint8_t kModelPart = 3;
constexpr std::uint32_t kRebuildRelease = s0::objects::kReleaseParts | s0::objects::kReleaseLists;
// The move's modes: 0 follows the ground, 1 skips the push out of walls.
constexpr std::uint32_t kFollowGround = 0;
constexpr std::uint32_t kNoPushOut = 1;

struct Plane {
    float nx, ny, nz, d;
};

// A plane with each coefficient truncated to an integer, as the walk compares planes.
struct WholePlane {
    std::int32_t nx, ny, nz, d;
    bool operator==(const WholePlane&) const = default;
    Plane as_floats() const {
        return {static_cast<float>(nx), static_cast<float>(ny), static_cast<float>(nz), static_cast<float>(d)};
    }
};

WholePlane whole(const Plane& p) {
    return {guest_trunc_w(p.nx), guest_trunc_w(p.ny), guest_trunc_w(p.nz), guest_trunc_w(p.d)};
}

Plane plane_of(const velm_collision_hit& hit) { return {hit.normal_x, hit.normal_y, hit.normal_z, hit.plane_constant}; }

Plane ground_plane(GuestMemory mem) {
    return {mem.f32(spawn_editor::kGroundPlane[0]), mem.f32(spawn_editor::kGroundPlane[1]),
            mem.f32(spawn_editor::kGroundPlane[2]), mem.f32(spawn_editor::kGroundPlane[3])};
}

s0::velm_object_record cursor(GuestMemory mem) {
    return s0::velm_object_record{mem, mem.u32(spawn_editor::kCursorRecord)};
}

void query(std::uint8_t* rdram, guest_context* ctx, float x, float y, float z) {
    GuestCall{rdram, ctx}.f12(x).f14(y).arg_float_bits(z).call(velm_collision_query_point);
}

void tilt_angles(std::uint8_t* rdram, guest_context* ctx, const Plane& p, const std::uint32_t (&out)[4]) {
    GuestCall{rdram, ctx}
        .f12(p.nx)
        .f14(p.ny)
        .arg_float_bits(p.nz)
        .arg_float_bits(p.d)
        .arg(out[0])
        .arg(out[1])
        .arg(out[2])
        .arg(out[3])
        .call(velm_vector_tilt_angles);
}

float steepness(std::uint8_t* rdram, guest_context* ctx, const Plane& p) {
    const GuestStackFrame frame{ctx, 16};
    const std::uint32_t out[4] = {frame.local(0), frame.local(4), frame.local(8), frame.local(12)};
    tilt_angles(rdram, ctx, p, out);
    return GuestMemory{rdram}.f32(out[3]);
}

bool coincide(std::uint8_t* rdram, guest_context* ctx, const Plane& a, const Plane& b) {
    return GuestCall{rdram, ctx}
               .f12(a.nx)
               .f14(a.ny)
               .arg_float_bits(a.nz)
               .arg_float_bits(a.d)
               .arg_float_bits(b.nx)
               .arg_float_bits(b.ny)
               .arg_float_bits(b.nz)
               .arg_float_bits(b.d)
               .call(velm_planes_coincide)
               .v0() != 0;
}

float height_at(std::uint8_t* rdram, guest_context* ctx, float x, float z, const Plane& p) {
    return GuestCall{rdram, ctx}
        .f12(x)
        .f14(z)
        .arg_float_bits(p.nx)
        .arg_float_bits(p.ny)
        .arg_float_bits(p.nz)
        .arg_float_bits(p.d)
        .call(velm_plane_height_at)
        .f0();
}

// Walks from the ground point toward the target in fifths at the target's height, following the
// ground from plane to plane: too steep a plane, or a change of a step height or more (a drop
// below, a rise above), fails the walk; reaching the target's own plane succeeds.
bool walk(std::uint8_t* rdram, guest_context* ctx, float x, float y, float z, const WholePlane& target, bool above) {
    const GuestMemory mem{rdram};
    const float x0 = mem.f32(spawn_editor::kGroundPoint[0]);
    const float z0 = mem.f32(spawn_editor::kGroundPoint[2]);
    const float sx = (x - x0) / static_cast<float>(kWalkSteps);
    const float sz = (z - z0) / static_cast<float>(kWalkSteps);
    WholePlane previous = whole(ground_plane(mem));
    for (std::int32_t i = 1; i <= kWalkSteps; ++i) {
        const float px = x0 + static_cast<float>(i) * sx;
        const float pz = z0 + static_cast<float>(i) * sz;
        query(rdram, ctx, px, y, pz);
        const velm_collision_hit sample = collision_selected_hit(mem);
        const Plane plane = plane_of(sample);
        if (steepness(rdram, ctx, plane) > kSteepest) {
            return false;
        }
        const WholePlane sampled = whole(plane);
        if (sampled == previous) {
            continue;
        }
        const float h = height_at(rdram, ctx, px, pz, previous.as_floats());
        const float change = above ? sample.height - h : h - sample.height;
        if (change >= kStepHeight) {
            return false;
        }
        if (sampled == target) {
            return true;
        }
        previous = sampled;
    }
    return false;
}

struct Position {
    float x, y, z;
};

std::int32_t step_test(std::uint8_t* rdram, guest_context* ctx, float x, float y, float z) {
    return GuestCall{rdram, ctx}.f12(x).f14(y).arg_float_bits(z).call(velm_spawn_editor_step_test).s_v0();
}

std::uint32_t blocked_sides(std::uint8_t* rdram, guest_context* ctx, std::uint32_t table, const Position& p) {
    const GuestMemory mem{rdram};
    std::uint32_t mask = 0;
    for (std::uint32_t j = 0; j < spawn_editor::kProbeCount; ++j) {
        const s0::velm_vec3 probe{mem, table + s0::velm_vec3::kSize * j};
        if (step_test(rdram, ctx, p.x + probe.x, p.y + probe.y, p.z + probe.z) == spawn_editor::kBlockedAbove) {
            mask |= mem.u8(spawn_editor::kProbeSides + j % 4);
        }
    }
    return mask;
}

// Pushes the cursor out of the walls its probes meet, halving the step whenever a push clears
// every wall or meets other walls; the search ends free at a step of 1, free at once, or after
// 35 pushes.
void push_out(std::uint8_t* rdram, guest_context* ctx, std::uint32_t table, Position& p) {
    const GuestMemory mem{rdram};
    std::int32_t step = kFirstPushStep;
    std::uint32_t previous_mask = 0;
    float saved_x = p.x;
    float saved_z = p.z;
    for (std::int32_t iteration = 0; iteration < kMostPushes; ++iteration) {
        std::uint32_t mask = blocked_sides(rdram, ctx, table, p);
        if (mask == 0) {
            if (iteration == 0 || step == 1) {
                return;
            }
            p.x = saved_x;
            p.z = saved_z;
            step = guest_quotient(step, 2);
            mask = previous_mask;
        } else if (iteration > 0 && mask != previous_mask && guest_quotient(step, 2) != 0) {
            p.x = saved_x;
            p.z = saved_z;
            step = guest_quotient(step, 2);
            mask = previous_mask;
        }
        const velm_push_direction direction{mem,
                                            spawn_editor::kPushDirections + velm_push_direction::kSize * (mask & 0xFF)};
        saved_x = p.x;
        saved_z = p.z;
        previous_mask = mask;
        p.x = p.x + static_cast<float>(step * direction.x);
        p.z = p.z + static_cast<float>(step * direction.z);
    }
}

// x + 25 (or - 25 below 0), truncated and divided by 50 toward zero, times 50.
float snapped(float v) {
    const float offset = v >= 0.0f ? v + kGridHalf : v - kGridHalf;
    return static_cast<float>(guest_quotient(guest_trunc_w(offset), kGridSpacing) * kGridSpacing);
}

float stick_speed(float stick) {
    return stick > kStickDeadZone || stick < -kStickDeadZone ? stick / kStickSpeedDivisor : 0.0f;
}

void add_spawn_point(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const std::int32_t n = GuestCall{rdram, ctx}.call(velm_spawn_editor_list_length).s_v0();
    if (n == -1) {
        GuestCall{rdram, ctx}.arg(0u).call(velm_debug_print);
        return;
    }
    GuestCall{rdram, ctx}.arg(kSpawnPointStates + static_cast<std::uint32_t>(n)).call(velm_byte_flag_set);
    const s0::velm_object_record c = cursor(mem);
    const velm_spawn_point point{mem, kSpawnPoints + kSpawnPointSize * static_cast<std::uint32_t>(n)};
    point.kind = mem.s16(spawn_editor::kCursorKind);
    point.x = static_cast<std::int16_t>(guest_trunc_w(static_cast<float>(c.x)));
    point.y = static_cast<std::int16_t>(guest_trunc_w(static_cast<float>(c.y)));
    point.z = static_cast<std::int16_t>(guest_trunc_w(static_cast<float>(c.z)));
    point.parameter[0] = static_cast<std::int16_t>(guest_trunc_w(static_cast<float>(c.rotation_y)));
    for (std::uint32_t h = 0x0A; h < kSpawnPointSize; h += 2) {
        mem.set_s16(point.address() + h, 0);
    }
    GuestCall{rdram, ctx}.call(velm_spawn_editor_dump_list);
}

// Steps the cursor's kind to the next (or previous) kind whose descriptor names an overlay code;
// after a full round of kinds without one it stays where the round ended.
void step_kind(GuestMemory mem, std::int32_t step) {
    std::int32_t kind = mem.s16(spawn_editor::kCursorKind);
    for (std::int32_t tries = 0; tries < spawn_editor::kKinds; ++tries) {
        kind += step;
        if (kind >= spawn_editor::kKinds) {
            kind = 0;
        } else if (kind < 0) {
            kind = spawn_editor::kKinds - 1;
        }
        if (velm_object_kind{mem, object_kind_address(kind)}.overlay != 0) {
            break;
        }
    }
    mem.set_s16(spawn_editor::kCursorKind, static_cast<std::int16_t>(kind));
}

}  // namespace spawn_editor_cursor

void velm_spawn_editor_step_test(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    const float x = args.f12();
    const float y = args.f14();
    const float z = args.float_bits(2);
    spawn_editor_cursor::query(rdram, ctx, x, y, z);
    const bool above = collision_enclosed(mem);
    const velm_collision_hit hit = collision_selected_hit(mem);
    const float target_height = hit.height;
    const spawn_editor_cursor::Plane target = spawn_editor_cursor::plane_of(hit);
    const spawn_editor_cursor::Plane ground = spawn_editor_cursor::ground_plane(mem);
    const float t0 = mem.f32(spawn_editor::kGroundTilt[3]);
    const float t1 = spawn_editor_cursor::steepness(rdram, ctx, target);
    if (spawn_editor_cursor::coincide(rdram, ctx, ground, target) && t0 <= spawn_editor_cursor::kSteepest &&
        t1 <= spawn_editor_cursor::kSteepest) {
        guest_return_s32(ctx, spawn_editor::kSameGround);
        return;
    }
    const std::int32_t reached = above ? spawn_editor::kReachedAbove : spawn_editor::kReachedBelow;
    const std::int32_t blocked = above ? spawn_editor::kBlockedAbove : spawn_editor::kBlockedBelow;
    if (t0 > spawn_editor_cursor::kSteepest || t1 > spawn_editor_cursor::kSteepest) {
        guest_return_s32(ctx, blocked);
        return;
    }
    const float h0 = mem.f32(spawn_editor::kGroundHeight);
    const float change = above ? target_height - h0 : h0 - target_height;
    if (change < spawn_editor_cursor::kStepHeight) {
        guest_return_s32(ctx, reached);
        return;
    }
    guest_return_s32(ctx, spawn_editor_cursor::walk(rdram, ctx, x, y, z, spawn_editor_cursor::whole(target), above)
                              ? reached
                              : blocked);
}

void velm_spawn_editor_move_cursor(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    const std::uint32_t table = args.u32(0);
    const std::uint32_t mode = args.u32(1);
    const float lift = args.float_bits(2);
    const float drop = args.float_bits(3);
    const s0::velm_object_record c = spawn_editor_cursor::cursor(mem);
    const velm_object_work work{mem, mem.u32(spawn_editor::kCursorWork)};
    spawn_editor_cursor::Position p{c.x, c.y, c.z};
    p.y = p.y + work.velocity_y;
    bool on_ground = false;
    if (mode == spawn_editor_cursor::kFollowGround) {
        const velm_collision_hit below{mem, s0::collision::kGroundResult};
        const velm_collision_hit overhead{mem, s0::collision::kCeilingResult};
        spawn_editor_cursor::query(rdram, ctx, p.x, p.y + lift, p.z);
        if (collision_enclosed(mem)) {
            p.y = below.height - (lift + 1.0f);
        }
        spawn_editor_cursor::query(rdram, ctx, p.x, p.y + drop, p.z);
        if (collision_enclosed(mem)) {
            p.y = overhead.height - drop;
        }
        on_ground = p.y == collision_selected_hit(mem).height;
    }
    p.x = p.x + work.velocity_x;
    p.z = p.z + work.velocity_z;
    if (mode != spawn_editor_cursor::kNoPushOut) {
        spawn_editor_cursor::push_out(rdram, ctx, table, p);
    }
    if (spawn_editor_cursor::step_test(rdram, ctx, p.x, p.y, p.z) < spawn_editor::kBlockedBelow && on_ground) {
        spawn_editor_cursor::query(rdram, ctx, p.x, p.y, p.z);
        p.y = collision_selected_hit(mem).height;
    }
    c.x = p.x;
    c.y = p.y;
    c.z = p.z;
}

void velm_spawn_editor_settle_cursor(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    const s0::velm_object_record c = spawn_editor_cursor::cursor(mem);
    const float x = c.x + args.f12();
    const float y = c.y;
    const float z = c.z + args.f14();
    spawn_editor_cursor::query(rdram, ctx, x, y, z);
    const velm_collision_hit hit = collision_selected_hit(mem);
    const spawn_editor_cursor::Plane plane = spawn_editor_cursor::plane_of(hit);
    const float coefficients[4] = {plane.nx, plane.ny, plane.nz, plane.d};
    for (std::uint32_t k = 0; k < 4; ++k) {
        mem.set_f32(spawn_editor::kGroundPlane[k], coefficients[k]);
    }
    mem.set_f32(spawn_editor::kGroundHeight, hit.height);
    const std::uint8_t surface[3] = {hit.surface_code, hit.surface_parameter, hit.surface_level};
    for (std::uint32_t k = 0; k < 3; ++k) {
        mem.set_u32(spawn_editor::kGroundAttributes[k], surface[k]);
    }
    mem.set_f32(spawn_editor::kGroundPoint[0], x);
    mem.set_f32(spawn_editor::kGroundPoint[1], y);
    mem.set_f32(spawn_editor::kGroundPoint[2], z);
    spawn_editor_cursor::tilt_angles(rdram, ctx, plane, spawn_editor::kGroundTilt);
}

void velm_spawn_editor_rebuild_cursor(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const s0::velm_object_record c = spawn_editor_cursor::cursor(mem);
    if ((c.part_kind(0) & 0x7F) == spawn_editor_cursor::kModelPart) {
        GuestCall{rdram, ctx}
            .arg(c.address())
            .arg(spawn_editor_cursor::kRebuildRelease)
            .call(velm_object_release_resources);
    }
    GuestCall{rdram, ctx}
        .arg(c.address())
        .arg(static_cast<std::int32_t>(mem.s16(spawn_editor::kCursorKind)))
        .call(velm_spawn_editor_build_object);
}

void velm_spawn_editor_place_mode(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const s0::velm_object_record c = spawn_editor_cursor::cursor(mem);
    GuestCall{rdram, ctx}.f12(0.0f).f14(0.0f).call(velm_spawn_editor_settle_cursor);
    const std::uint16_t pressed = mem.u16(s0::kCurrentPadNewlyPressed);
    const std::uint16_t held = mem.u16(s0::kCurrentPadHeld);
    const std::uint16_t repeated = mem.u16(s0::kPadRepeatOutput);
    if ((pressed & osemu::kContButtonStart) != 0) {
        spawn_editor_cursor::add_spawn_point(rdram, ctx);
        return;
    }
    if ((held & osemu::kContButtonZ) != 0) {
        std::int32_t step = 0;
        if ((repeated & osemu::kContButtonA) != 0) {
            step = 1;
        } else if ((repeated & osemu::kContButtonB) != 0) {
            step = -1;
        } else {
            return;
        }
        spawn_editor_cursor::step_kind(mem, step);
        GuestCall{rdram, ctx}.call(velm_spawn_editor_rebuild_cursor);
        c.rotation_y = 0.0f;
        return;
    }
    if (mem.u16(s0::kPadStickHeld) == 0) {
        if ((repeated & osemu::kContButtonRight) != 0) {
            c.rotation_y = GuestCall{rdram, ctx}
                               .f12(c.rotation_y)
                               .f14(spawn_editor_cursor::kTurnStep)
                               .call(velm_angle_add_wrap360)
                               .f0();
        } else if ((repeated & osemu::kContButtonLeft) != 0) {
            c.rotation_y = GuestCall{rdram, ctx}
                               .f12(c.rotation_y)
                               .f14(-spawn_editor_cursor::kTurnStep)
                               .call(velm_angle_add_wrap360)
                               .f0();
        }
    }
    if ((held & osemu::kContButtonL) != 0) {
        c.x = spawn_editor_cursor::snapped(c.x);
        c.z = spawn_editor_cursor::snapped(c.z);
    }
    const velm_object_work work{mem, mem.u32(spawn_editor::kCursorWork)};
    work.velocity_x = spawn_editor_cursor::stick_speed(mem.f32(s0::kCurrentPadStickX));
    work.velocity_y = (held & osemu::kContButtonA) != 0   ? spawn_editor_cursor::kRiseSpeed
                      : (held & osemu::kContButtonB) != 0 ? -spawn_editor_cursor::kRiseSpeed
                                                          : 0.0f;
    work.velocity_z = -spawn_editor_cursor::stick_speed(mem.f32(s0::kCurrentPadStickY));
    GuestCall{rdram, ctx}
        .arg(spawn_editor::kProbeOffsets)
        .arg(spawn_editor_cursor::kFollowGround)
        .arg_float_bits(spawn_editor_cursor::kLift)
        .arg_float_bits(spawn_editor_cursor::kDrop)
        .call(velm_spawn_editor_move_cursor);
    GuestCall{rdram, ctx}
        .arg(c.address())
        .arg(0u)
        .arg_float_bits(spawn_editor_cursor::kAnimationStep)
        .call(velm_object_part_advance_anim);
    GuestCall{rdram, ctx}.arg(c.address()).arg(1u).call(velm_object_part_sprite_anim_step);
    GuestCall{rdram, ctx}.f12(c.x).f14(c.y).arg_float_bits(c.z).call(velm_view_point_set);
}
