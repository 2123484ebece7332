// The shadows. Each is placed on the ground below its player, as the collision query finds it
// from a probe 105 above the player inside the course's depth range and 5 above it outside,
// tilted to the ground's plane, and scaled from the record's size down to 1.5/4 of it by the
// player's height above the ground (none beyond 1000).
#include "game/section22/shadows.h"

#include "game/section00/collision.h"
#include "game/section00/draw_state.h"
#include "game/section00/object_matrix.h"
#include "game/section00/object_parts.h"
#include "game/section00/random_angles.h"
#include "game/section00/resource_manager.h"
#include "game/section03/addresses.h"
#include "game/section03/draw_distance.h"
#include "game/section20/minigame_scene.h"
#include "game/section22/addresses.h"
#include "runtime/guest_call.h"
#include "runtime/guest_frame.h"
#include "runtime/guest_memory.h"

#include <bit>

using namespace game::section22;
namespace s0 = game::section00;
using s0::velm_object_record;

namespace section22_shadows {

constexpr float kCourseNear = 6600.0f;
constexpr float kCourseFar = -4800.0f;
constexpr float kProbeOnCourse = 105.0f;
constexpr float kProbeOffCourse = 5.0f;
constexpr float kHighest = 1000.0f;
constexpr float kHeightCap = 500.0f;
constexpr float kSizeBase = 800.0f;
constexpr float kDrawDistanceSquared = 67108864.0f;
constexpr std::uint32_t kSecondPass = 2;

velm_object_record shadow_of(const GuestMemory& mem, std::uint32_t n) {
    return {mem, s0::objects::record(kFirstShadowSlot - 1 + n)};
}

}  // namespace section22_shadows

void velm_s22_shadow_init(std::uint8_t* rdram, guest_context* ctx) {
    using namespace section22_shadows;
    constexpr std::uint32_t kModel = 775;
    constexpr float kScale = 0.9f;
    const GuestMemory mem{rdram};
    const velm_object_record shadow = shadow_of(mem, GuestArgs{rdram, ctx}.u32(0));
    const std::uint32_t s = shadow.address();
    shadow.state = velm_object_record::kActive;
    GuestCall{rdram, ctx}.arg(s).arg(1u).arg(1u).call(velm_s0_8002E5D0);
    GuestCall{rdram, ctx}.arg(s).arg(1u).arg(0u).arg(0u).arg(kModel).call(velm_s0_8002E214);
    GuestCall{rdram, ctx}.arg(s).arg(0u).arg(0u).call(velm_object_part_create_model);
    GuestCall{rdram, ctx}.arg(s).arg(2u).arg(0u).arg(1u).call(velm_object_set_rotation_axis_order);
    GuestCall{rdram, ctx}.arg(s).arg(0u).arg_float_bits(kScale).call(velm_object_part_set_scale);
}

void velm_s22_shadow_draw(std::uint8_t* rdram, guest_context* ctx) {
    using namespace section22_shadows;
    const GuestMemory mem{rdram};
    const std::uint32_t n = GuestArgs{rdram, ctx}.u32(0);
    GuestCall{rdram, ctx}.arg(kSecondPass).call(velm_set_draw_mode);
    const velm_object_record player{mem, s0::objects::record(n)};
    if (shadow_of(mem, n).state != 0 && player.state != 0) {
        GuestCall{rdram, ctx}.arg(n).arg(player.address()).call(velm_s22_shadow_draw_one);
    }
}

void velm_s22_shadow_draw_one(std::uint8_t* rdram, guest_context* ctx) {
    using namespace section22_shadows;
    const GuestMemory mem{rdram};
    const GuestArgs args{rdram, ctx};
    const std::uint32_t n = args.u32(0);
    const velm_object_record player{mem, args.u32(1)};
    const velm_object_record shadow = shadow_of(mem, n);
    const velm_s22_player_record record = game::section22::player(mem, static_cast<std::int32_t>(n) - 1);
    const float x = player.x;
    const float y = player.y;
    const float z = player.z;
    const float probe = kCourseFar < z && z < kCourseNear ? kProbeOnCourse : kProbeOffCourse;
    GuestCall{rdram, ctx}
        .d12(x)
        .d14(y + probe)
        .arg64(std::bit_cast<std::uint64_t>(static_cast<double>(z)))
        .call(velm_collision_query_height);
    const s0::collision::velm_collision_result below{mem, s0::collision::kGroundResult};
    const float ground = below.height;
    float height = y - ground;
    if (height > kHighest) {
        return;
    }
    {
        GuestStackFrame frame{ctx, 16};
        GuestCall{rdram, ctx}
            .f12(below.normal_x)
            .f14(below.normal_y)
            .arg_float_bits(below.normal_z)
            .arg_float_bits(below.plane_constant)
            .arg(frame.local(0))
            .arg(frame.local(4))
            .arg(frame.local(8))
            .arg(frame.local(12))
            .call(velm_vector_tilt_angles);
        shadow.rotation_x = mem.f32(frame.local(0));
        shadow.rotation_y = 0.0f;
        shadow.rotation_z = mem.f32(frame.local(8));
    }
    shadow.view_x = x - mem.f32(game::section03::kViewPointX);
    shadow.view_y = ground + probe - mem.f32(game::section03::kViewPointY);
    shadow.view_z = z - mem.f32(game::section03::kViewPointZ);
    if (height > kHeightCap) {
        height = kHeightCap;
    }
    const float size = (kSizeBase - height) * record.shadow_size / kSizeBase;
    shadow.scale_x = size;
    shadow.scale_y = size;
    shadow.scale_z = size;
    GuestCall{rdram, ctx}.arg(kSecondPass).call(velm_set_draw_mode);
    const float sx = shadow.view_x;
    const float sy = shadow.view_y;
    const float sz = shadow.view_z;
    const float d = (sx * sx + sy * sy) + sz * sz;
    if (!(d <= game::section03::draw_distance_limit(kDrawDistanceSquared))) {
        return;
    }
    const std::uint32_t s = shadow.address();
    GuestCall{rdram, ctx}.arg(s).call(velm_object_build_matrix);
    GuestCall{rdram, ctx}.arg(s).arg(1u).call(velm_object_load_matrix);
    GuestCall{rdram, ctx}.arg(s).arg(0u).call(velm_object_part_compute_node_matrices);
    GuestCall{rdram, ctx}.arg(s).call(velm_set_node_anchor_point);
    GuestCall{rdram, ctx}.call(velm_minigame_apply_fog);
    GuestCall{rdram, ctx}.arg(s).arg(0u).call(velm_object_part_draw);
}
