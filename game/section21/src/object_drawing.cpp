// One object drawn within the draw distance of the view point. The first mode measures from the
// view point and keeps the view-relative position in the record, which the second mode measures
// from, so the second mode of an object not drawn in the first for this view uses an older
// position. While the draw-distance storage has no room nothing is drawn.
#include "game/section21/object_drawing.h"

#include "game/section00/draw_state.h"
#include "game/section00/object_matrix.h"
#include "game/section00/object_parts.h"
#include "game/section00/resource_manager.h"
#include "game/section00/sprite_anims.h"
#include "game/section03/addresses.h"
#include "game/section20/minigame_scene.h"
#include "runtime/guest_call.h"
#include "runtime/native_hooks.h"

namespace object_drawing {

using game::section00::velm_object_record;

// 8192 units, compared squared.
constexpr float kDrawDistanceSquared = 67108864.0f;
constexpr float kNoRoom = -1.0f;
constexpr std::uint32_t kModelPart = 0;
constexpr std::uint32_t kSpriteAnimPart = 2;
constexpr std::uint32_t kBaseMatrix = 1;

float draw_limit() {
    return velm_native_distance_has_room() ? velm_native_scale_draw_distance_squared(kDrawDistanceSquared) : kNoRoom;
}

float distance_squared(const velm_object_record& object) {
    const float x = object.view_x;
    const float y = object.view_y;
    const float z = object.view_z;
    return (x * x + y * y) + z * z;
}

velm_object_record object_of(std::uint8_t* rdram, guest_context* ctx) {
    return {rdram, game::section00::objects::record(GuestArgs{rdram, ctx}.u32(0))};
}

}  // namespace object_drawing

void velm_minigame_draw_object_mode1(std::uint8_t* rdram, guest_context* ctx) {
    using namespace object_drawing;
    const GuestMemory mem{rdram};
    const velm_object_record object = object_of(rdram, ctx);
    const std::uint32_t slot = object.address();
    GuestCall{rdram, ctx}.arg(1u).call(velm_set_draw_mode);
    object.view_x = object.x - mem.f32(game::section03::kViewPointX);
    object.view_y = object.y - mem.f32(game::section03::kViewPointY);
    object.view_z = object.z - mem.f32(game::section03::kViewPointZ);
    // A distance that is not a number is drawn.
    if (distance_squared(object) > draw_limit()) {
        return;
    }
    GuestCall{rdram, ctx}.arg(slot).call(velm_object_build_matrix);
    GuestCall{rdram, ctx}.arg(slot).arg(kBaseMatrix).call(velm_object_load_matrix);
    GuestCall{rdram, ctx}.arg(slot).arg(kModelPart).call(velm_object_part_compute_node_matrices);
    GuestCall{rdram, ctx}.call(velm_minigame_apply_fog);
    GuestCall{rdram, ctx}.arg(slot).arg(kSpriteAnimPart).call(velm_object_part_bind_sprite_frame);
    GuestCall{rdram, ctx}.arg(slot).arg(kModelPart).call(velm_object_part_draw);
}

void velm_minigame_draw_object_mode2(std::uint8_t* rdram, guest_context* ctx) {
    using namespace object_drawing;
    const velm_object_record object = object_of(rdram, ctx);
    const std::uint32_t slot = object.address();
    GuestCall{rdram, ctx}.arg(2u).call(velm_set_draw_mode);
    if (distance_squared(object) > draw_limit()) {
        return;
    }
    GuestCall{rdram, ctx}.arg(slot).call(velm_set_node_anchor_point);
    GuestCall{rdram, ctx}.call(velm_minigame_apply_fog);
    GuestCall{rdram, ctx}.arg(slot).arg(kModelPart).call(velm_object_part_draw);
}
