// The two draw passes of the world objects. The first places every live record relative to the view
// point and builds its matrices; the second draws again with those matrices. A record beyond the
// draw distance is neither turned nor drawn, but its view-relative place is still written.
#include "game/section00/addresses.h"
#include "game/section03/object_update.h"

#include "game/section00/draw_state.h"
#include "game/section00/object_matrix.h"
#include "game/section00/object_parts.h"
#include "game/section00/random_angles.h"
#include "game/section00/resource_manager.h"
#include "game/section00/sprite_anims.h"
#include "game/section03/addresses.h"
#include "game/section03/draw_distance.h"
#include "game/section03/functions.h"
#include "game/section03/object_pool.h"
#include "runtime/guest_call.h"
#include "runtime/native_hooks/world_module.h"

#include <bit>
#include <cstdint>

using namespace game::section03;

namespace {

// 8192 units, squared.
constexpr float kObjectDrawDistanceSquared = 67108864.0f;
enum DrawMode : std::uint32_t { kFirstPassMode = 1, kSecondPassMode = 2, kScaledSecondPassMode = 3 };

float squared_view_distance(const velm_object_record& record) {
    const float x = record.view_x;
    const float y = record.view_y;
    const float z = record.view_z;
    return x * x + y * y + z * z;
}

// Sets the current words for the record; false when it is beyond the draw distance.
bool within_draw_distance(const GuestMemory& mem, const velm_object_record& record) {
    const float distance = squared_view_distance(record);
    const float limit = draw_distance_limit(kObjectDrawDistanceSquared);
    mem.set_u32(kCurrentWork, record.work);
    return !(distance > limit);
}

void set_draw_parameter(std::uint8_t* rdram, guest_context* ctx, const velm_object_work& work) {
    GuestCall{rdram, ctx}.arg(work.draw_parameter == 0 ? 1u : 0u).call(velm_set_draw_param);
}

void bind_sprite_frames(std::uint8_t* rdram, guest_context* ctx, std::uint32_t record) {
    for (std::uint32_t part = kFirstSpritePart; part < kEndSpritePart; ++part) {
        GuestCall{rdram, ctx}.arg(record).arg(part).call(velm_object_part_bind_sprite_frame);
    }
}

void draw_main_part(std::uint8_t* rdram, guest_context* ctx, std::uint32_t record) {
    GuestCall{rdram, ctx}.call(velm_world_fog_apply);
    GuestCall{rdram, ctx}.arg(record).arg(kMainPart).call(velm_object_part_draw);
}

void draw_first_pass(std::uint8_t* rdram, guest_context* ctx, const velm_object_record& record) {
    const GuestMemory mem{rdram};
    record.view_x = record.x - mem.f32(kViewPointX);
    record.view_y = record.y - mem.f32(kViewPointY);
    record.view_z = record.z - mem.f32(kViewPointZ);
    if (!within_draw_distance(mem, record)) {
        return;
    }
    const velm_object_work work{mem, record.work};
    set_draw_parameter(rdram, ctx, work);
    if (work.draw_variant != 0) {
        GuestCall{rdram, ctx}.arg(record.address()).call(velm_object_face_camera);
    }
    bind_sprite_frames(rdram, ctx, record.address());
    GuestCall{rdram, ctx}.arg(record.address()).call(velm_object_build_matrix);
    GuestCall{rdram, ctx}.arg(record.address()).arg(1u).call(velm_object_load_matrix);
    GuestCall{rdram, ctx}.arg(record.address()).arg(kMainPart).call(velm_object_part_compute_node_matrices);
    // A growing or shrinking object shows in the second pass only.
    if (work.scaled == 0) {
        draw_main_part(rdram, ctx, record.address());
    }
}

void draw_second_pass(std::uint8_t* rdram, guest_context* ctx, const velm_object_record& record) {
    const GuestMemory mem{rdram};
    if (!within_draw_distance(mem, record)) {
        return;
    }
    const velm_object_work work{mem, record.work};
    set_draw_parameter(rdram, ctx, work);
    bind_sprite_frames(rdram, ctx, record.address());
    GuestCall{rdram, ctx}.arg(record.address()).call(velm_set_node_anchor_point);
    GuestCall{rdram, ctx}.arg(work.scaled != 0 ? kScaledSecondPassMode : kSecondPassMode).call(velm_set_draw_mode);
    draw_main_part(rdram, ctx, record.address());
}

template <typename DrawOne>
void for_each_live_object(std::uint8_t* rdram, guest_context* ctx, DrawOne draw_one) {
    const GuestMemory mem{rdram};
    for (std::int32_t slot = kFirstWorldObjectSlot; slot < kPoolSlots; ++slot) {
        const velm_object_record record{mem, object_record_address(slot)};
        mem.set_u32(kCurrentObject, record.address());
        if (record.state != velm_object_record::kFree) {
            draw_one(rdram, ctx, record);
        }
    }
    mem.set_u32(kCurrentObject, 0);
}

}  // namespace

void velm_objects_draw(std::uint8_t* rdram, guest_context* ctx) {
    GuestMemory{rdram}.set_u32(game::section00::kProgressWord, kProgressObjectsDraw);
    GuestCall{rdram, ctx}.arg(static_cast<std::uint32_t>(kFirstPassMode)).call(velm_set_draw_mode);
    for_each_live_object(rdram, ctx, draw_first_pass);
}

void velm_objects_draw_second_pass(std::uint8_t* rdram, guest_context* ctx) {
    GuestMemory{rdram}.set_u32(game::section00::kProgressWord, kProgressObjectsDrawSecondPass);
    for_each_live_object(rdram, ctx, draw_second_pass);
}

void velm_object_face_camera(std::uint8_t* rdram, guest_context* ctx) {
    if (velm_native_enemy_rerun_orientation(rdram, ctx, velm_object_face_camera)) {
        return;
    }
    const GuestMemory mem{rdram};
    const velm_object_record record{mem, GuestArgs{rdram, ctx}.u32(0)};
    const float dx = mem.f32(kCameraEyeX) - record.view_x;
    const float dy = mem.f32(kCameraEyeY) - record.view_y;
    const float dz = mem.f32(kCameraEyeZ) - record.view_z;
    GuestCall{rdram, ctx}
        .f12(dx)
        .f14(dy)
        .arg_float_bits(dz)
        .arg(record.rotation_x.address())
        .arg(record.rotation_y.address())
        .call(velm_vector_to_angles);
}
