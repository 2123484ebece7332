// The spawn-point editor's cursor, spawned objects and shadows: their set-up and their draws,
// each relative to the view point.
#include "game/section03/spawn_editor_drawing.h"

#include "game/section00/collision.h"
#include "game/section00/functions.h"
#include "game/section03/draw_distance.h"
#include "game/section03/functions.h"
#include "game/section03/spawn_editor_list.h"
#include "game/section03/stage_setup.h"
#include "game/section03/world_globals.h"
#include "runtime/guest_call.h"
#include "runtime/guest_frame.h"

#include <bit>

using namespace game::section03;
namespace s0 = game::section00;

namespace spawn_editor_drawing {

constexpr float kShadowLift = 5.0f;
constexpr float kHighestShadow = 1000.0f;
constexpr float kShrinkHeight = 500.0f;
constexpr float kShrinkSpan = 800.0f;
constexpr float kShadowDrawDistanceSquared = 64000000.0f;
constexpr std::uint32_t kModelList = 1;

void place_relative_to_view(GuestMemory mem, const velm_object_record& record) {
    record.view_x = record.x - mem.f32(kViewPointX);
    record.view_y = record.y - mem.f32(kViewPointY);
    record.view_z = record.z - mem.f32(kViewPointZ);
}

// One draw of a record in its pass: the matrices in pass 0, the anchor in pass 1.
void draw_record(std::uint8_t* rdram, guest_context* ctx, const velm_object_record& record, std::uint32_t pass) {
    place_relative_to_view(GuestMemory{rdram}, record);
    if (pass == 0) {
        GuestCall{rdram, ctx}.arg(record.address()).call(velm_object_build_matrix);
        GuestCall{rdram, ctx}.arg(record.address()).arg(1u).call(velm_object_load_matrix);
        GuestCall{rdram, ctx}.arg(record.address()).arg(0u).call(velm_object_part_compute_node_matrices);
    } else {
        GuestCall{rdram, ctx}.arg(record.address()).call(velm_set_node_anchor_point);
    }
    GuestCall{rdram, ctx}.arg(record.address()).arg(1u).call(velm_object_part_bind_sprite_frame);
    GuestCall{rdram, ctx}.call(velm_world_fog_apply);
    GuestCall{rdram, ctx}.arg(record.address()).arg(0u).call(velm_object_part_draw);
}

template <typename Body>
void each_spawned_record(GuestMemory mem, Body body) {
    for (std::int32_t slot = spawn_editor::kFirstObject; slot <= spawn_editor::kLastObject; ++slot) {
        const velm_object_record record{mem, object_record_address(slot)};
        if (record.state != 0) {
            body(record);
        }
    }
}

std::uint32_t new_work_block(std::uint8_t* rdram, guest_context* ctx) {
    const std::uint32_t work = GuestCall{rdram, ctx}.arg(kObjectWorkSize).call(velm_heap_alloc).v0();
    GuestCall{rdram, ctx}.arg(work).call(velm_object_work_init);
    return work;
}

}  // namespace spawn_editor_drawing

void velm_spawn_editor_draw_objects(std::uint8_t* rdram, guest_context* ctx) {
    const std::uint32_t pass = GuestArgs{rdram, ctx}.u32(0);
    GuestCall{rdram, ctx}.arg(pass + 1).call(velm_set_draw_mode);
    spawn_editor_drawing::each_spawned_record(GuestMemory{rdram}, [&](const velm_object_record& record) {
        spawn_editor_drawing::draw_record(rdram, ctx, record, pass);
    });
}

void velm_spawn_editor_create_cursor(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const velm_object_record cursor{mem, object_record_address(spawn_editor::kCursorSlot)};
    mem.set_u32(spawn_editor::kCursorRecord, cursor.address());
    const std::uint32_t work = GuestCall{rdram, ctx}.arg(kObjectWorkSize).call(velm_heap_alloc).v0();
    mem.set_u32(spawn_editor::kCursorWork, work);
    cursor.work = work;
    GuestCall{rdram, ctx}.arg(work).call(velm_object_work_init);
    cursor.state = s0::velm_object_record::kActive;
    GuestCall{rdram, ctx}.call(velm_spawn_editor_rebuild_cursor);
    const velm_room_record room{mem, mem.u32(velm_world_globals::kCurrentRoom)};
    const velm_room_entry start{mem, room.entries};
    cursor.x = static_cast<float>(start.x);
    cursor.y = static_cast<float>(start.y);
    cursor.z = static_cast<float>(start.z);
    cursor.rotation_y = static_cast<float>(start.heading);
}

void velm_spawn_editor_draw_cursor(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const std::uint32_t pass = GuestArgs{rdram, ctx}.u32(0);
    if (mem.s8(spawn_editor::kSubMode) != spawn_editor::kPlaceMode) {
        return;
    }
    GuestCall{rdram, ctx}.arg(pass + 1).call(velm_set_draw_mode);
    spawn_editor_drawing::draw_record(rdram, ctx, velm_object_record{mem, mem.u32(spawn_editor::kCursorRecord)}, pass);
}

void velm_spawn_editor_create_shadow(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const velm_object_record shadow{mem, spawn_editor::kEditorShadowRecord};
    shadow.state = s0::velm_object_record::kActive;
    shadow.work = spawn_editor_drawing::new_work_block(rdram, ctx);
    GuestCall{rdram, ctx}.arg(shadow.address()).arg(spawn_editor_drawing::kModelList).arg(1u).call(velm_s0_8002E5D0);
    GuestCall{rdram, ctx}
        .arg(shadow.address())
        .arg(spawn_editor_drawing::kModelList)
        .arg(0u)
        .arg(0u)
        .arg(spawn_editor::kEditorShadowModelItem)
        .call(velm_s0_8002E214);
    GuestCall{rdram, ctx}.arg(shadow.address()).arg(0u).arg(0u).call(velm_object_part_create_model);
    GuestCall{rdram, ctx}.arg(shadow.address()).arg(0u).arg(1u).arg(2u).call(velm_object_set_rotation_axis_order);
}

void velm_spawn_editor_draw_shadow(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const velm_object_record caster{mem, GuestArgs{rdram, ctx}.u32(0)};
    const velm_object_record shadow{mem, spawn_editor::kEditorShadowRecord};
    const float x = caster.x;
    const float y = caster.y;
    const float z = caster.z;
    GuestCall{rdram, ctx}
        .d12(x)
        .d14(static_cast<double>(y + spawn_editor_drawing::kShadowLift))
        .arg64(std::bit_cast<std::uint64_t>(static_cast<double>(z)))
        .call(velm_collision_query_height);
    const s0::collision::velm_collision_result ground{mem, s0::collision::kGroundResult};
    const float g = ground.height;
    const float h = y - g;
    if (h > spawn_editor_drawing::kHighestShadow) {
        return;
    }
    {
        const GuestStackFrame frame{ctx, 16};
        const std::uint32_t out[4] = {frame.local(0), frame.local(4), frame.local(8), frame.local(12)};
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
        shadow.rotation_x = mem.f32(out[0]);
        shadow.rotation_y = 0.0f;
        shadow.rotation_z = mem.f32(out[2]);
    }
    shadow.view_x = x - mem.f32(kViewPointX);
    shadow.view_y = (g + spawn_editor_drawing::kShadowLift) - mem.f32(kViewPointY);
    shadow.view_z = z - mem.f32(kViewPointZ);
    const float m = h < spawn_editor_drawing::kShrinkHeight ? h : spawn_editor_drawing::kShrinkHeight;
    const float size = (spawn_editor_drawing::kShrinkSpan - m) * velm_object_work{mem, caster.work}.shadow_size /
                       spawn_editor_drawing::kShrinkSpan;
    shadow.scale_x = size;
    shadow.scale_y = size;
    shadow.scale_z = size;
    GuestCall{rdram, ctx}
        .arg(shadow.address())
        .arg(0u)
        .arg_float_bits((spawn_editor_drawing::kHighestShadow - h) / spawn_editor_drawing::kHighestShadow)
        .call(velm_object_part_set_scale);
    const float rx = shadow.view_x;
    const float ry = shadow.view_y;
    const float rz = shadow.view_z;
    if (!velm_native_distance_has_room() ||
        !(rx * rx + ry * ry + rz * rz <
          velm_native_scale_draw_distance_squared(spawn_editor_drawing::kShadowDrawDistanceSquared))) {
        return;
    }
    GuestCall{rdram, ctx}.arg(shadow.address()).call(velm_object_build_matrix);
    GuestCall{rdram, ctx}.arg(shadow.address()).arg(1u).call(velm_object_load_matrix);
    GuestCall{rdram, ctx}.arg(shadow.address()).arg(0u).call(velm_object_part_compute_node_matrices);
    GuestCall{rdram, ctx}.call(velm_world_fog_apply);
    GuestCall{rdram, ctx}.arg(shadow.address()).arg(0u).call(velm_object_part_draw);
}

void velm_spawn_editor_draw_shadows(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    GuestCall{rdram, ctx}.arg(2u).call(velm_set_draw_mode);
    const velm_object_record cursor{mem, mem.u32(spawn_editor::kCursorRecord)};
    if (cursor.state != 0) {
        GuestCall{rdram, ctx}.arg(cursor.address()).call(velm_spawn_editor_draw_shadow);
    }
    spawn_editor_drawing::each_spawned_record(mem, [&](const velm_object_record& record) {
        GuestCall{rdram, ctx}.arg(record.address()).call(velm_spawn_editor_draw_shadow);
    });
}
