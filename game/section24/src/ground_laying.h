#pragma once
// What the actor's shadow and the ground marks under the shots and targets share: a flat model
// laid on the ground below its owner, in the slope of the ground's triangle there, and left out
// when the owner stands more than 1000 units above that ground.

#include "game/section00/collision.h"
#include "game/section00/random_angles.h"
#include "game/section00/resource_manager.h"
#include "game/section03/addresses.h"
#include "runtime/guest_call.h"
#include "runtime/guest_frame.h"
#include "runtime/guest_memory.h"

#include <bit>
#include <optional>

namespace game::section24 {

// The ground is asked for 5 units above the owner and the model lies 5 units above the ground.
constexpr float kGroundProbeLift = 5.0f;
constexpr float kHighestOverGround = 1000.0f;

// The ground below `owner` (the height query with doubles), and `laid` tilted to its plane with
// its matrix position there relative to the view point. Returns the owner's height above that
// ground, or nothing, leaving `laid` as it was, when it is more than 1000.
inline std::optional<float> lay_on_ground(std::uint8_t* rdram, guest_context* ctx,
                                          const game::section00::velm_object_record& owner,
                                          const game::section00::velm_object_record& laid) {
    namespace s0 = game::section00;
    namespace s3 = game::section03;
    const GuestMemory mem{rdram};
    const float x = owner.x;
    const float y = owner.y;
    const float z = owner.z;
    GuestCall{rdram, ctx}
        .d12(x)
        .d14(y + kGroundProbeLift)
        .arg64(std::bit_cast<std::uint64_t>(static_cast<double>(z)))
        .call_at(s0::fn::velm_collision_query_height);
    const s0::collision::velm_collision_result floor{mem, s0::collision::kGroundResult};
    const float ground = floor.height;
    const float height = y - ground;
    if (height > kHighestOverGround) {
        return std::nullopt;
    }
    {
        // The plane's normal, its constant as the unread fourth argument, the four angles' words.
        GuestStackFrame frame{ctx, s0::velm_tilt_angles::kSize};
        const s0::velm_tilt_angles tilt{mem, frame.local(0)};
        GuestCall{rdram, ctx}
            .f12(floor.normal_x)
            .f14(floor.normal_y)
            .arg_float_bits(floor.normal_z)
            .arg_float_bits(floor.plane_constant)
            .arg(tilt.about_x.address())
            .arg(tilt.about_y.address())
            .arg(tilt.about_z.address())
            .arg(tilt.steepest.address())
            .call(velm_vector_tilt_angles);
        laid.rotation_x = tilt.about_x;
        laid.rotation_y = 0.0f;
        laid.rotation_z = tilt.about_z;
    }
    laid.view_x = x - mem.f32(s3::kViewPointX);
    laid.view_y = ground + kGroundProbeLift - mem.f32(s3::kViewPointY);
    laid.view_z = z - mem.f32(s3::kViewPointZ);
    return height;
}

}  // namespace game::section24
