#pragma once
// The draw of an object's model (part 0) once its position relative to the view point is set: the
// object matrix built and loaded as the base matrix, the part's node matrices, the minigame fog.
// And the placing that comes before it for the objects drawn within the draw distance.

#include "game/section00/object_matrix.h"
#include "game/section00/object_parts.h"
#include "game/section00/resource_manager.h"
#include "game/section03/addresses.h"
#include "game/section20/minigame_scene.h"
#include "runtime/guest_call.h"
#include "runtime/guest_memory.h"
#include "runtime/native_hooks/world_module.h"

#include <cstdint>

namespace game::section23 {

// `anchored` sets the node anchor point from the object's record before the fog.
inline void draw_model_part(std::uint8_t* rdram, guest_context* ctx, std::uint32_t object, bool anchored) {
    GuestCall{rdram, ctx}.arg(object).call(velm_object_build_matrix);
    GuestCall{rdram, ctx}.arg(object).arg(1u).call(velm_object_load_matrix);
    GuestCall{rdram, ctx}.arg(object).arg(0u).call(velm_object_part_compute_node_matrices);
    if (anchored) {
        GuestCall{rdram, ctx}.arg(object).call(velm_set_node_anchor_point);
    }
    GuestCall{rdram, ctx}.call_at(game::section20::fn::velm_minigame_apply_fog);
    GuestCall{rdram, ctx}.arg(object).arg(0u).call(velm_object_part_draw);
}

// Writes the object's position relative to the view point into its matrix position and tells
// whether that lies within the draw distance (8192 units, scaled by the draw-distance multiplier).
// While the distance storage has no room nothing lies within it; a distance that is not a number
// does.
inline bool place_within_draw_distance(GuestMemory mem, std::uint32_t object) {
    constexpr float kDrawDistanceSquared = 67108864.0f;
    constexpr float kNoRoom = -1.0f;
    const game::section00::objects::velm_object_record record{mem, object};
    const float x = record.x - mem.f32(game::section03::kViewPointX);
    const float y = record.y - mem.f32(game::section03::kViewPointY);
    const float z = record.z - mem.f32(game::section03::kViewPointZ);
    record.view_x = x;
    record.view_y = y;
    record.view_z = z;
    const float squared = (x * x + y * y) + z * z;
    const float limit =
        velm_native_distance_has_room() ? velm_native_scale_draw_distance_squared(kDrawDistanceSquared) : kNoRoom;
    return !(squared > limit);
}

}  // namespace game::section23
