#pragma once
// The draw of an object's model (part 0) once its position relative to the view point is set: the
// object matrix built and loaded as the base matrix, the part's node matrices, the minigame fog.

#include "game/section00/object_matrix.h"
#include "game/section00/object_parts.h"
#include "game/section00/resource_manager.h"
#include "game/section20/minigame_scene.h"
#include "runtime/guest_call.h"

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

}  // namespace game::section23
