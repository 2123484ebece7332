// The drop shadows. The one shadow record is placed anew for every caster of the frame; only the
// last placement survives the frame. The shadow sits 5 units above the ground found below a point
// 5 units above the caster, so a floor at the caster's feet counts as ground.
#include "game/section03/shadows.h"
#include "game/section03/world_globals.h"

#include "game/section00/collision.h"
#include "game/section00/draw_state.h"
#include "game/section00/game_heap.h"
#include "game/section00/object_matrix.h"
#include "game/section00/object_parts.h"
#include "game/section00/random_angles.h"
#include "game/section00/resource_manager.h"
#include "game/section00/service_wrappers.h"
#include "game/section03/addresses.h"
#include "game/section03/draw_distance.h"
#include "game/section03/functions.h"
#include "game/section03/object_pool.h"
#include "runtime/guest_call.h"
#include "runtime/guest_frame.h"

#include <bit>
#include <cstdint>

using namespace game::section03;

namespace {

constexpr float kGroundClearance = 5.0f;
// Beyond this height above the ground a caster casts no shadow.
constexpr float kCutOffHeight = 1000.0f;
// The record's scale shrinks with height up to here and holds above.
constexpr float kShrinkHeight = 500.0f;
constexpr float kScaleSpan = 800.0f;
// 8000 units, squared.
constexpr float kShadowDrawDistanceSquared = 64000000.0f;
constexpr std::uint32_t kResourceKindModels = 1;
// The boxes gathered without the tests of the two not-solid bytes.
constexpr std::uint32_t kGatherEveryBox = 2;

struct Ground {
    float height;
    float normal_x;
    float normal_y;
    float normal_z;
    float plane_constant;
};

// The ground below (x, y, z) into the static collision result; a player's or a projectile's probe
// also finds the tops of the objects' collision boxes.
Ground ground_below(std::uint8_t* rdram, guest_context* ctx, std::uint32_t caster, std::uint32_t kind, float x, float y,
                    float z) {
    const bool stands_on_boxes = kind == kShadowOfPlayer || kind == kShadowOfProjectile;
    if (stands_on_boxes) {
        GuestCall{rdram, ctx}.arg(caster).arg(kGatherEveryBox).call(velm_collision_boxes_gather);
    }
    GuestCall{rdram, ctx}
        .d12(x)
        .d14(y)
        .arg64(std::bit_cast<std::uint64_t>(static_cast<double>(z)))
        .call(velm_collision_query_height);
    if (stands_on_boxes) {
        GuestCall{rdram, ctx}.f12(x).f14(y).arg_float_bits(z).call(velm_collision_boxes_query);
        GuestCall{rdram, ctx}.call(velm_collision_boxes_merge);
    }
    const GuestMemory mem{rdram};
    const game::section00::collision::velm_collision_result result{mem, game::section00::collision::kGroundResult};
    return {result.height, result.normal_x, result.normal_y, result.normal_z, result.plane_constant};
}

// The shadow's tilt into the ground's slope: rotation about x and about z.
void tilt_into(std::uint8_t* rdram, guest_context* ctx, const Ground& ground, const velm_object_record& shadow) {
    const GuestStackFrame frame(ctx, 16);
    GuestCall{rdram, ctx}
        .f12(ground.normal_x)
        .f14(ground.normal_y)
        .arg_float_bits(ground.normal_z)
        .arg_float_bits(ground.plane_constant)
        .arg(frame.local(0))
        .arg(frame.local(4))
        .arg(frame.local(8))
        .arg(frame.local(12))
        .call(velm_vector_tilt_angles);
    const GuestMemory mem{rdram};
    shadow.rotation_x = mem.f32(frame.local(0));
    shadow.rotation_y = 0.0f;
    shadow.rotation_z = mem.f32(frame.local(8));
}

void draw_shadow_record(std::uint8_t* rdram, guest_context* ctx) {
    GuestCall{rdram, ctx}.arg(kShadowRecord).call(velm_object_build_matrix);
    GuestCall{rdram, ctx}.arg(kShadowRecord).arg(1u).call(velm_object_load_matrix);
    GuestCall{rdram, ctx}.arg(kShadowRecord).arg(0u).call(velm_object_part_compute_node_matrices);
    GuestCall{rdram, ctx}.call(velm_world_fog_apply);
    GuestCall{rdram, ctx}.arg(kShadowRecord).arg(0u).call(velm_object_part_draw);
}

void draw_slots(std::uint8_t* rdram, guest_context* ctx, std::int32_t first, std::int32_t end, std::uint32_t kind) {
    const GuestMemory mem{rdram};
    for (std::int32_t slot = first; slot < end; ++slot) {
        const velm_object_record record{mem, object_record_address(slot)};
        if (record.state != velm_object_record::kFree) {
            GuestCall{rdram, ctx}.arg(record.address()).arg(kind).call(velm_shadow_draw_one);
        }
    }
}

}  // namespace

void velm_shadow_create(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const velm_object_record shadow{mem, kShadowRecord};
    shadow.state = velm_object_record::kActive;
    // A null block would put the work words at guest address 0: the set-up cannot go on without it.
    const std::uint32_t work =
        game::section00::game_heap_alloc_or_exit(rdram, ctx, kObjectWorkSize, "the drop shadow's work block");
    shadow.work = work;
    GuestCall{rdram, ctx}.arg(work).call(velm_object_work_init);
    GuestCall{rdram, ctx}.arg(kShadowRecord).arg(kResourceKindModels).arg(1u).call(velm_s0_8002E5D0);
    GuestCall{rdram, ctx}
        .arg(kShadowRecord)
        .arg(kResourceKindModels)
        .arg(0u)
        .arg(0u)
        .arg(kShadowModelItem)
        .call(velm_s0_8002E214);
    GuestCall{rdram, ctx}.arg(kShadowRecord).arg(0u).arg(0u).call(velm_object_part_create_model);
    GuestCall{rdram, ctx}.arg(kShadowRecord).arg(0u).arg(1u).arg(2u).call(velm_object_set_rotation_axis_order);
}

void velm_shadow_release(std::uint8_t* rdram, guest_context* ctx) {
    // The state word stays set: the next stage set-up creates the record again.
    if (velm_object_record{GuestMemory{rdram}, kShadowRecord}.state != velm_object_record::kFree) {
        GuestCall{rdram, ctx}
            .arg(kShadowRecord)
            .arg(static_cast<std::uint32_t>(game::section00::objects::kReleaseEverything))
            .call(velm_object_release_resources);
    }
}

void velm_shadow_draw_one(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    const velm_object_record caster{mem, args.u32(0)};
    const std::uint32_t kind = args.u32(1);
    const velm_object_work work{mem, caster.work};
    if (work.shadow == 0) {
        return;
    }
    const float x = caster.x;
    const float y = caster.y;
    const float z = caster.z;
    const Ground ground = ground_below(rdram, ctx, caster.address(), kind, x, y + kGroundClearance, z);
    const float height = y - ground.height;
    if (height > kCutOffHeight) {
        return;
    }
    const velm_object_record shadow{mem, kShadowRecord};
    tilt_into(rdram, ctx, ground, shadow);
    shadow.view_x = x - mem.f32(kViewPointX);
    shadow.view_y = ground.height + kGroundClearance - mem.f32(kViewPointY);
    shadow.view_z = z - mem.f32(kViewPointZ);
    const float shrink_height = height > kShrinkHeight ? kShrinkHeight : height;
    GuestCall{rdram, ctx}
        .arg(kShadowRecord)
        .arg(0u)
        .arg_float_bits((kCutOffHeight - height) / kCutOffHeight)
        .call(velm_object_part_set_opacity);
    const float scale = (kScaleSpan - shrink_height) * work.shadow_size / kScaleSpan;
    shadow.scale_x = scale;
    shadow.scale_y = scale;
    shadow.scale_z = scale;
    const float px = shadow.view_x;
    const float py = shadow.view_y;
    const float pz = shadow.view_z;
    const float distance = px * px + py * py + pz * pz;
    if (draw_distance_limit(kShadowDrawDistanceSquared) > distance) {
        draw_shadow_record(rdram, ctx);
    }
}

void velm_shadows_draw(std::uint8_t* rdram, guest_context* ctx) {
    GuestCall{rdram, ctx}.arg(1u).call(velm_set_draw_param);
    GuestCall{rdram, ctx}.arg(2u).call(velm_set_draw_mode);
    const GuestMemory mem{rdram};
    if (velm_object_record{mem, kShadowRecord}.state == velm_object_record::kFree) {
        return;
    }
    const velm_object_record player = player_record(mem);
    if (mem.u32(kCutsceneRunning) == 0 && player.state != velm_object_record::kFree) {
        GuestCall{rdram, ctx}
            .arg(player.address())
            .arg(static_cast<std::uint32_t>(kShadowOfPlayer))
            .call(velm_shadow_draw_one);
    }
    draw_slots(rdram, ctx, kFirstProjectileSlot, kFirstWorldObjectSlot, kShadowOfProjectile);
    draw_slots(rdram, ctx, kFirstWorldObjectSlot, kPoolSlots, kShadowOfObject);
}
