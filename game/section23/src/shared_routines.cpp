// Routines the section-24 minigame shares with this one.
#include "game/section23/shared_routines.h"

#include "game/section00/draw_state.h"
#include "game/section00/object_parts.h"
#include "game/section00/resource_manager.h"
#include "game/section00/sprite_anims.h"
#include "game/section20/minigame_pictures.h"
#include "game/section23/model_draw.h"
#include "runtime/guest_call.h"
#include "runtime/guest_memory.h"

namespace shared_routines {

// An effect in draw mode 2 within the draw distance, anchored at its record; `sprite` binds the
// current frame of its sprite animation (part 2) before the model is drawn.
void draw_effect(std::uint8_t* rdram, guest_context* ctx, bool sprite) {
    namespace s0 = game::section00;
    const GuestMemory mem{rdram};
    const std::uint32_t slot = GuestArgs{rdram, ctx}.u32(0);
    const std::uint32_t object = s0::objects::record(slot);
    if (s0::objects::velm_object_record{mem, object}.state == 0) {
        return;
    }
    GuestCall{rdram, ctx}.arg(2u).call(velm_set_draw_mode);
    if (!game::section23::place_within_draw_distance(mem, object)) {
        return;
    }
    GuestCall{rdram, ctx}.arg(object).call(velm_object_build_matrix);
    GuestCall{rdram, ctx}.arg(object).arg(1u).call(velm_object_load_matrix);
    GuestCall{rdram, ctx}.arg(object).arg(0u).call(velm_object_part_compute_node_matrices);
    GuestCall{rdram, ctx}.arg(object).call(velm_set_node_anchor_point);
    GuestCall{rdram, ctx}.call_at(game::section20::fn::velm_minigame_apply_fog);
    if (sprite) {
        GuestCall{rdram, ctx}.arg(object).arg(2u).call(velm_object_part_bind_sprite_frame);
    }
    GuestCall{rdram, ctx}.arg(object).arg(0u).call(velm_object_part_draw);
}

}  // namespace shared_routines

// The hit count's digits are the framework's second large strip.
void velm_s23_load_count_digits(std::uint8_t* rdram, guest_context* ctx) {
    GuestCall{rdram, ctx}.call_at(game::section20::fn::velm_minigame_large_digits2_load);
}

void velm_minigame_draw_object_mode2_sprite(std::uint8_t* rdram, guest_context* ctx) {
    shared_routines::draw_effect(rdram, ctx, true);
}

void velm_minigame_draw_object_mode2_anchor(std::uint8_t* rdram, guest_context* ctx) {
    shared_routines::draw_effect(rdram, ctx, false);
}
