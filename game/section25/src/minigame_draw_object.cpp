// Part slot 0 of an object in one of the two passes of a quarter screen.
#include "game/section25/minigame_draw_object.h"

#include "game/section00/draw_state.h"
#include "game/section00/object_matrix.h"
#include "game/section00/object_parts.h"
#include "game/section00/resource_manager.h"
#include "runtime/guest_call.h"

using namespace game::section25;

void velm_minigame_draw_object(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const std::uint32_t object = args.u32(0);
    const bool anchor_pass = args.u32(1) != 0;
    GuestCall{rdram, ctx}.arg(anchor_pass ? kDrawModeAnchor : kDrawModeMatrix).call(velm_set_draw_mode);
    if (anchor_pass) {
        GuestCall{rdram, ctx}.arg(object).call(velm_set_node_anchor_point);
    } else {
        GuestCall{rdram, ctx}.arg(object).call(velm_object_build_matrix);
        GuestCall{rdram, ctx}.arg(object).arg(1u).call(velm_object_load_matrix);
        GuestCall{rdram, ctx}.arg(object).arg(0u).call(velm_object_part_compute_node_matrices);
    }
    GuestCall{rdram, ctx}.call_at(kFrameworkFogClear);
    GuestCall{rdram, ctx}.arg(object).arg(0u).call(velm_object_part_draw);
}
