// The DRAW process and the item and shadow draws. Items are drawn within 1200 units of the view
// point whatever the draw-distance setting; the drop shadow shrinks with the height above the
// ground and is drawn within the (scaled) draw distance.
#include "game/section24/drawing.h"

#include "game/section00/camera.h"
#include "game/section00/collision.h"
#include "game/section00/draw_state.h"
#include "game/section00/frame_begin.h"
#include "game/section00/object_matrix.h"
#include "game/section00/object_parts.h"
#include "game/section00/random_angles.h"
#include "game/section00/resource_manager.h"
#include "game/section00/scene_reset.h"
#include "game/section00/sprite_anims.h"
#include "game/section03/addresses.h"
#include "game/section20/minigame_messages.h"
#include "game/section20/minigame_panel.h"
#include "game/section20/minigame_scene.h"
#include "game/section24/actor_record.h"
#include "game/section24/effect_pools.h"
#include "game/section24/ground_marks.h"
#include "game/section24/hud_face.h"
#include "game/section24/screen_images.h"
#include "game/section24/shared_routines.h"
#include "ground_laying.h"
#include "runtime/guest_call.h"
#include "runtime/guest_frame.h"
#include "runtime/guest_memory.h"
#include "runtime/native_hooks/world_module.h"

#include <optional>

namespace s0 = game::section00;
namespace s3 = game::section03;
namespace s20 = game::section20;
using namespace game::section24;
using s0::velm_object_record;

namespace drawing {

constexpr float kFieldOfView = 45.0f;
constexpr float kAspect = 1.3333334f;
constexpr float kNear = 20.0f;
constexpr float kFar = 20000.0f;
constexpr std::uint32_t kCamera0 = game::section00::kSceneRecords;
constexpr std::uint32_t kViewModeHighlight = 1;
constexpr float kItemRangeSquared = 1440000.0f;  // 1200 units
constexpr float kShadowRangeSquared = 67108864.0f;
constexpr float kNoRoom = -1.0f;
constexpr float kShadowSizeCap = 500.0f;
constexpr float kShadowSizeBase = 800.0f;

// The per-slot and image draws go by address, where the draw-order test stands them in.
void call_on_slot(std::uint8_t* rdram, guest_context* ctx, std::uint32_t address, std::uint32_t slot) {
    GuestCall{rdram, ctx}.arg(slot).call_at(address);
}
void draw_mode(std::uint8_t* rdram, guest_context* ctx, std::uint32_t mode) {
    GuestCall{rdram, ctx}.arg(mode).call(velm_set_draw_mode);
}
// The object's position relative to the view point into its matrix position; its squared length.
float place_from_view(GuestMemory mem, const velm_object_record& object) {
    const float x = object.x - mem.f32(s3::kViewPointX);
    const float y = object.y - mem.f32(s3::kViewPointY);
    const float z = object.z - mem.f32(s3::kViewPointZ);
    object.view_x = x;
    object.view_y = y;
    object.view_z = z;
    return x * x + y * y + z * z;
}
float view_distance_squared(const velm_object_record& object) {
    const float x = object.view_x;
    const float y = object.view_y;
    const float z = object.view_z;
    return x * x + y * y + z * z;
}
void object_matrix(std::uint8_t* rdram, guest_context* ctx, std::uint32_t object) {
    GuestCall{rdram, ctx}.arg(object).call(velm_object_build_matrix);
    GuestCall{rdram, ctx}.arg(object).arg(1u).call(velm_object_load_matrix);
    GuestCall{rdram, ctx}.arg(object).arg(0u).call(velm_object_part_compute_node_matrices);
}
void fog(std::uint8_t* rdram, guest_context* ctx) { GuestCall{rdram, ctx}.call_at(s20::fn::velm_minigame_apply_fog); }
void draw_part0(std::uint8_t* rdram, guest_context* ctx, std::uint32_t object) {
    GuestCall{rdram, ctx}.arg(object).arg(0u).call(velm_object_part_draw);
}

}  // namespace drawing

void velm_s24_draw_item(std::uint8_t* rdram, guest_context* ctx) {
    using namespace drawing;
    const GuestMemory mem{rdram};
    const velm_object_record item{mem, s0::objects::record(GuestArgs{rdram, ctx}.u32(0))};
    if (item.state == 0) {
        return;
    }
    draw_mode(rdram, ctx, 1);
    if (!(place_from_view(mem, item) <= kItemRangeSquared)) {
        return;
    }
    object_matrix(rdram, ctx, item.address());
    fog(rdram, ctx);
    GuestCall{rdram, ctx}.arg(item.address()).arg(2u).call(velm_object_part_bind_sprite_frame);
    draw_part0(rdram, ctx, item.address());
}

// The second draw of an item, from the matrix position its first draw left in this frame.
void velm_s24_draw_item_mode2(std::uint8_t* rdram, guest_context* ctx) {
    using namespace drawing;
    const GuestMemory mem{rdram};
    const velm_object_record item{mem, s0::objects::record(GuestArgs{rdram, ctx}.u32(0))};
    if (item.state == 0) {
        return;
    }
    draw_mode(rdram, ctx, 2);
    if (!(view_distance_squared(item) <= kItemRangeSquared)) {
        return;
    }
    GuestCall{rdram, ctx}.arg(item.address()).call(velm_set_node_anchor_point);
    fog(rdram, ctx);
    draw_part0(rdram, ctx, item.address());
}

void velm_s24_draw_shadow(std::uint8_t* rdram, guest_context* ctx) {
    using namespace drawing;
    const GuestMemory mem{rdram};
    const velm_object_record owner{mem, s0::objects::record(GuestArgs{rdram, ctx}.u32(0))};
    draw_mode(rdram, ctx, 2);
    if (velm_object_record{mem, s0::objects::record(kShadowSlot)}.state != 0 && owner.state != 0) {
        GuestCall{rdram, ctx}.arg(owner.address()).call(velm_s24_draw_shadow_under);
    }
}

// The shadow on the ground below the object, tilted to the ground's plane; none more than 1000
// above it.
void velm_s24_draw_shadow_under(std::uint8_t* rdram, guest_context* ctx) {
    using namespace drawing;
    const GuestMemory mem{rdram};
    const velm_object_record owner{mem, GuestArgs{rdram, ctx}.u32(0)};
    const velm_object_record shadow{mem, s0::objects::record(kShadowSlot)};
    const std::optional<float> over_ground = lay_on_ground(rdram, ctx, owner, shadow);
    if (!over_ground) {
        return;
    }
    const float height = *over_ground;
    const float capped = height < kShadowSizeCap ? height : kShadowSizeCap;
    const float size = (kShadowSizeBase - capped) * velm_s24_actor{mem}.shadow_scale / kShadowSizeBase;
    shadow.scale_x = size;
    shadow.scale_y = size;
    shadow.scale_z = size;
    GuestCall{rdram, ctx}
        .arg(shadow.address())
        .arg(0u)
        .arg_float_bits((kHighestOverGround - height) / kHighestOverGround)
        .call(velm_object_part_set_scale);
    draw_mode(rdram, ctx, 2);
    const float limit =
        velm_native_distance_has_room() ? velm_native_scale_draw_distance_squared(kShadowRangeSquared) : kNoRoom;
    if (!(view_distance_squared(shadow) <= limit)) {
        return;
    }
    object_matrix(rdram, ctx, shadow.address());
    GuestCall{rdram, ctx}.arg(shadow.address()).call(velm_set_node_anchor_point);
    fog(rdram, ctx);
    draw_part0(rdram, ctx, shadow.address());
}

void velm_s24_draw_process(std::uint8_t* rdram, guest_context* ctx) {
    using namespace drawing;
    GuestCall{rdram, ctx}.call(velm_frame_clear_depth);
    GuestCall{rdram, ctx}.arg(1u).arg(0u).arg(0u).arg(0u).call(velm_frame_set_color_image);
    GuestCall{rdram, ctx}
        .arg(0u)
        .arg_float_bits(kFieldOfView)
        .arg_float_bits(kAspect)
        .arg_float_bits(kNear)
        .arg_float_bits(velm_native_scale_draw_distance(kFar))
        .arg_float_bits(1.0f)
        .call(velm_camera_set_perspective);
    GuestCall{rdram, ctx}.arg(0u).call(velm_camera_load_projection);
    GuestCall{rdram, ctx}.arg(kCamera0).arg(kViewModeHighlight).call(velm_camera_load_view);
    draw_mode(rdram, ctx, 0);
    GuestCall{rdram, ctx}.arg(1u).call(velm_set_draw_param);

    // Draw mode 1: the scenery, the actor, the items.
    GuestCall{rdram, ctx}.arg(0u).call_at(s20::fn::velm_minigame_draw_objects);
    GuestCall{rdram, ctx}.arg(kActorSlot).call(velm_minigame_draw_object_mode1);
    for (std::uint32_t n = kFirstItem; n < kItemEnd; ++n) {
        GuestCall{rdram, ctx}.arg(n).call(velm_s24_draw_item);
    }
    // Draw mode 2: the scenery, the actor and its shadow, the twice-drawn items and the items'
    // shadows.
    GuestCall{rdram, ctx}.arg(1u).call_at(s20::fn::velm_minigame_draw_objects);
    GuestCall{rdram, ctx}.arg(kActorSlot).call(velm_minigame_draw_object_mode2);
    GuestCall{rdram, ctx}.arg(kActorSlot).call(velm_s24_draw_shadow);
    for (std::uint32_t n = kFirstItem; n < kItemEnd; ++n) {
        if (n % kTwiceDrawnEvery == 0) {
            GuestCall{rdram, ctx}.arg(n).call(velm_s24_draw_item_mode2);
        }
        call_on_slot(rdram, ctx, fn::velm_s24_target_mark_draw_step, n);
    }
    // The section's objects by their ranges.
    for (std::uint32_t n = 50; n < 60; ++n) {
        GuestCall{rdram, ctx}.arg(n).call(velm_minigame_draw_object_mode2_anchor);
    }
    for (std::uint32_t n = 70; n < 80; ++n) {
        call_on_slot(rdram, ctx, fn::velm_s24_draw_impact_effect, n);
    }
    for (std::uint32_t n = 60; n < 70; ++n) {
        call_on_slot(rdram, ctx, fn::velm_s24_shot_mark_draw_step, n);
    }
    for (std::uint32_t n = 80; n < 90; ++n) {
        call_on_slot(rdram, ctx, fn::velm_s24_draw_hit_effect, n);
    }
    for (std::uint32_t n = 90; n < 100; ++n) {
        GuestCall{rdram, ctx}.arg(n).call(velm_minigame_draw_object_mode2_sprite);
    }
    // The HUD, the timer and last the pause menu.
    GuestCall{rdram, ctx}.call(velm_s24_mini_801C8E60);
    for (const std::uint32_t hud : {fn::velm_s24_draw_count, fn::velm_s24_draw_left_icon, fn::velm_s24_draw_right_icon,
                                    fn::velm_s24_draw_voice_icon, fn::velm_s24_draw_banner}) {
        GuestCall{rdram, ctx}.call_at(hud);
    }
    GuestCall{rdram, ctx}.call_at(s20::fn::velm_minigame_timer_draw);
    GuestCall{rdram, ctx}.call_at(s20::fn::velm_minigame_draw_pause_menu);
}
