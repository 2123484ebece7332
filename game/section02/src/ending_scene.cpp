// The ending's camera and scene objects. The native UI frame runs the showcase step on its
// own image of guest RAM between ticks, so the step reads and writes nothing but guest memory and
// takes its per-tick amounts through the frame's hooks.
#include "game/section02/ending_scene.h"

#include "game/section00/camera.h"
#include "game/section00/draw_state.h"
#include "game/section00/object_matrix.h"
#include "game/section00/object_parts.h"
#include "game/section00/render_state.h"
#include "game/section00/resource_manager.h"
#include "game/section00/sound_interface.h"
#include "game/section00/sprite_anims.h"
#include "game/section02/ending_screen.h"
#include "runtime/guest_call.h"
#include "runtime/native_hook_site.h"
#include "runtime/native_hooks/player.h"
#include "runtime/native_hooks/windows_and_text.h"

#include <algorithm>
#include <optional>

using namespace game::section02;
namespace s0 = game::section00;

namespace ending_scene {

constexpr std::uint32_t kCameraRecordBytes = 52;
constexpr float kCameraPitch = 10.0f;
constexpr float kCameraDistance = 800.0f;

constexpr std::uint32_t kShowcaseScreenBit = 0x10;
constexpr std::uint32_t kShowcaseModelItem = 1169;
constexpr std::uint32_t kModelList = 1;
constexpr float kShowcaseStartY = -410.0f;
constexpr float kShowcaseStartZ = -3600.0f;
constexpr float kArrivalSpeedStep = 1.0f;
constexpr float kArrivalStep = 18.0f;
constexpr float kLeavingStep = 12.0f;
constexpr float kLeftZ = 960.0f;
constexpr float kHoverDepth = 50.0f;
constexpr float kLeavingDrop = 1.0f;
constexpr std::int32_t kLeavingLine = 111;

}  // namespace ending_scene

void velm_ending_camera_reset(std::uint8_t* rdram, guest_context* ctx) {
    using namespace ending_scene;
    const std::uint32_t n = GuestArgs{rdram, ctx}.u32(0);
    const s0::velm_camera camera{GuestMemory{rdram}, kMenuCamera + kCameraRecordBytes * n};
    camera.target_x = 0.0f;
    camera.target_y = 0.0f;
    camera.target_z = 0.0f;
    camera.yaw = 0.0f;
    camera.cleared_with_yaw = 0.0f;
    camera.pitch = kCameraPitch;
    camera.distance = kCameraDistance;
}

void velm_ending_create_showcase(std::uint8_t* rdram, guest_context* ctx) {
    using namespace ending_scene;
    const GuestMemory mem{rdram};
    const s0::velm_object_record showcase{mem, kShowcaseObject};
    showcase.state = s0::velm_object_record::kActive;
    GuestCall{rdram, ctx}.arg(kShowcaseObject).arg(kModelList).arg(1u).call(velm_s0_8002E5D0);
    GuestCall{rdram, ctx}
        .arg(kShowcaseObject)
        .arg(kModelList)
        .arg(0u)
        .arg(0u)
        .arg(kShowcaseModelItem)
        .call(velm_s0_8002E214);
    GuestCall{rdram, ctx}.arg(kShowcaseObject).arg(0u).arg(0u).call(velm_object_part_create_model);
    showcase.view_x = 0.0f;
    mem.set_f32(kShowcaseSpeed, 0.0f);
    showcase.view_y = kShowcaseStartY;
    showcase.view_z = kShowcaseStartZ;
}

void velm_menu_showcase_step(std::uint8_t* rdram, guest_context*) {
    using namespace ending_scene;
    velm_native_ui_mark_screen(rdram, kShowcaseScreenBit);
    const GuestMemory mem{rdram};
    const s0::velm_object_record showcase{mem, kShowcaseObject};
    if (showcase.state == 0) {
        return;
    }
    const float bob = mem.f32(kEndingBob);
    switch (mem.s32(kShowcaseState)) {
        case kShowcaseArriving: {
            const float speed = mem.f32(kShowcaseSpeed);
            const double scale = mem.f64(kShowcaseArrivalScale);
            double y = static_cast<double>(bob) + static_cast<double>(speed) * scale - mem.f64(kShowcaseArrivalDrop);
            if (velm_native_ui_frame_active()) {
                y = velm_native_ui_lagged_double(y, scale);
            }
            const float next_speed = speed + velm_native_ui_scale_float(kArrivalSpeedStep);
            const float z = showcase.view_z + velm_native_ui_scale_float(kArrivalStep);
            showcase.view_y = static_cast<float>(y);
            mem.set_f32(kShowcaseSpeed, next_speed);
            showcase.view_z = z;
            if (z > 0.0f) {
                showcase.view_z = 0.0f;
                mem.set_s32(kShowcaseState, kShowcaseHovering);
            }
            break;
        }
        case kShowcaseHovering:
            showcase.view_y = bob - kHoverDepth;
            if (mem.s32(kEndingFirstLine) == kLeavingLine) {
                mem.set_s32(kShowcaseState, kShowcaseLeaving);
            }
            break;
        case kShowcaseLeaving:
            showcase.view_y = bob - kHoverDepth - kLeavingDrop;
            showcase.view_z = std::min(showcase.view_z + velm_native_ui_scale_float(kLeavingStep), kLeftZ);
            break;
        default:
            break;
    }
}

namespace ending_scene {

constexpr std::uint32_t kBackdropModelItem = 2629;
constexpr std::uint32_t kBackdropAnimationItem = 2630;
constexpr float kBackdropScale = 2.0f;
constexpr std::uint32_t kAnimationList = 2;
constexpr std::uint32_t kSpriteList = 3;
constexpr std::uint32_t kSpritePart = 2;
constexpr float kAnimationStep = 3.0f;
constexpr std::int32_t kReactionLine = 108;
constexpr std::uint32_t kReactionSound = 130;
constexpr std::uint32_t kReactionSoundParam = 64;

void reserve(std::uint8_t* rdram, guest_context* ctx, std::uint32_t object, std::uint32_t list, std::uint32_t count) {
    GuestCall{rdram, ctx}.arg(object).arg(list).arg(count).call(velm_s0_8002E5D0);
}
void load(std::uint8_t* rdram, guest_context* ctx, std::uint32_t object, std::uint32_t list, std::uint32_t slot,
          std::uint32_t item) {
    GuestCall{rdram, ctx}.arg(object).arg(list).arg(slot).arg(0u).arg(item).call(velm_s0_8002E214);
}
void set_animation(std::uint8_t* rdram, guest_context* ctx, std::uint32_t object, std::uint32_t slot) {
    GuestCall{rdram, ctx}.arg(object).arg(0u).arg(slot).call(velm_object_part_set_animation);
}
void start_sprite(std::uint8_t* rdram, guest_context* ctx, std::uint32_t object, std::uint32_t script) {
    GuestCall{rdram, ctx}.arg(object).arg(kSpritePart).arg(script).call(velm_object_part_start_sprite_anim);
}
void advance(std::uint8_t* rdram, guest_context* ctx, std::uint32_t object) {
    GuestCall{rdram, ctx}.arg(object).arg(0u).arg_float_bits(kAnimationStep).call(velm_object_part_advance_anim);
}

// A figure rides at its offsets from the showcase object.
void follow_showcase(GuestMemory mem, const s0::velm_object_record& figure, std::uint32_t n) {
    const s0::velm_object_record showcase{mem, kShowcaseObject};
    figure.view_x = mem.f32(kFigureOffsetX + 12 * n) + showcase.view_x;
    figure.view_y = showcase.view_y;
    figure.view_z = mem.f32(kFigureOffsetZ + 12 * n) + showcase.view_z;
}

// The figure a0 names, record n of the object table: the game keeps six, a larger number names
// no figure.
struct Figure {
    std::uint32_t n;
    std::uint32_t object;
};
std::optional<Figure> figure_arg(std::uint8_t* rdram, guest_context* ctx) {
    const std::uint32_t n = GuestArgs{rdram, ctx}.u32(0);
    if (n >= kFigureCount) {
        return std::nullopt;
    }
    return Figure{n, s0::objects::record(n)};
}

bool reaction_ended(std::uint8_t* rdram, guest_context* ctx, const s0::velm_object_record& figure) {
    const std::uint32_t ended =
        GuestCall{rdram, ctx}.arg(figure.address()).arg(0u).call(velm_object_part_anim_ended).v0();
    NativeHookSite site{ctx};
    site.a0 = figure.part_handle(0);
    site.v0 = ended;
    velm_native_sample_model_animation(rdram, ctx);
    return site.v0 != 0;
}

void draw_object(std::uint8_t* rdram, guest_context* ctx, std::uint32_t object, bool sprite) {
    if (s0::velm_object_record{GuestMemory{rdram}, object}.state == 0) {
        return;
    }
    GuestCall{rdram, ctx}.arg(object).call(velm_object_build_matrix);
    GuestCall{rdram, ctx}.arg(object).arg(1u).call(velm_object_load_matrix);
    GuestCall{rdram, ctx}.arg(object).arg(0u).call(velm_object_part_compute_node_matrices);
    GuestCall{rdram, ctx}.call(velm_dl_set_3d_render_state);
    GuestCall{rdram, ctx}.arg(0u).call(velm_set_draw_param2);
    if (sprite) {
        GuestCall{rdram, ctx}.arg(object).arg(kSpritePart).call(velm_object_part_bind_sprite_frame);
    }
    GuestCall{rdram, ctx}.arg(object).arg(0u).call(velm_object_part_draw);
}

}  // namespace ending_scene

void velm_ending_create_backdrop(std::uint8_t* rdram, guest_context* ctx) {
    using namespace ending_scene;
    const s0::velm_object_record backdrop{GuestMemory{rdram}, kBackdropObject};
    backdrop.state = s0::velm_object_record::kActive;
    reserve(rdram, ctx, kBackdropObject, kModelList, 1);
    reserve(rdram, ctx, kBackdropObject, kAnimationList, 1);
    load(rdram, ctx, kBackdropObject, kModelList, 0, kBackdropModelItem);
    load(rdram, ctx, kBackdropObject, kAnimationList, 0, kBackdropAnimationItem);
    GuestCall{rdram, ctx}.arg(kBackdropObject).arg(0u).arg(0u).call(velm_object_part_create_model);
    set_animation(rdram, ctx, kBackdropObject, 0);
    for (std::uint32_t axis = 0; axis < 3; ++axis) {
        backdrop.position(axis) = 0.0f;
        backdrop.scale(axis) = kBackdropScale;
    }
}

void velm_ending_backdrop_step(std::uint8_t* rdram, guest_context* ctx) {
    if (s0::velm_object_record{GuestMemory{rdram}, kBackdropObject}.state != 0) {
        ending_scene::advance(rdram, ctx, kBackdropObject);
    }
}

void velm_ending_draw_backdrop(std::uint8_t* rdram, guest_context* ctx) {
    ending_scene::draw_object(rdram, ctx, kBackdropObject, false);
}

void velm_menu_draw_showcase_object(std::uint8_t* rdram, guest_context* ctx) {
    ending_scene::draw_object(rdram, ctx, kShowcaseObject, false);
}

void velm_ending_create_figure(std::uint8_t* rdram, guest_context* ctx) {
    using namespace ending_scene;
    const auto arg = figure_arg(rdram, ctx);
    if (!arg) {
        return;
    }
    const auto [n, object] = *arg;
    const GuestMemory mem{rdram};
    s0::velm_object_record{mem, object}.state = s0::velm_object_record::kActive;
    reserve(rdram, ctx, object, kModelList, 1);
    reserve(rdram, ctx, object, kAnimationList, 2);
    reserve(rdram, ctx, object, kSpriteList, 2);
    const velm_figure_items items{mem, kFigureItems + velm_figure_items::kSize * n};
    const velm_figure_animations animations{mem, kFigureAnimations + velm_figure_animations::kSize * n};
    load(rdram, ctx, object, kModelList, 0, items.model);
    load(rdram, ctx, object, kAnimationList, 0, animations.animations[0]);
    load(rdram, ctx, object, kAnimationList, 1, animations.animations[1]);
    load(rdram, ctx, object, kSpriteList, 0, items.sprite_sets[0]);
    load(rdram, ctx, object, kSpriteList, 1, items.sprite_sets[1]);
    GuestCall{rdram, ctx}.arg(object).arg(0u).arg(0u).call(velm_object_part_create_model);
    set_animation(rdram, ctx, object, 0);
    start_sprite(rdram, ctx, object, kFigureIdleScript);
    follow_showcase(mem, s0::velm_object_record{mem, object}, n);
}

void velm_ending_figure_step(std::uint8_t* rdram, guest_context* ctx) {
    using namespace ending_scene;
    const GuestMemory mem{rdram};
    const auto arg = figure_arg(rdram, ctx);
    if (!arg || s0::velm_object_record{mem, arg->object}.state == 0) {
        return;
    }
    const auto [n, object] = *arg;
    const s0::velm_object_record figure{mem, object};
    follow_showcase(mem, figure, n);
    const std::uint32_t reaction = kFigureReactions + 4 * n;
    if (mem.s32(kEndingFirstLine) == kReactionLine && mem.s32(reaction) == 0) {
        start_sprite(rdram, ctx, object, kFigureReactionScript);
        set_animation(rdram, ctx, object, 1);
        const std::uint32_t slot = GuestCall{rdram, ctx}.arg(kReactionSound).arg(1u).call(velm_sound_play_effect).v0();
        GuestCall{rdram, ctx}.arg(slot).arg(kReactionSoundParam).call(velm_sound_set_channel_param);
        mem.set_s32(reaction, 1);
    } else if (mem.s32(kShowcaseState) == kShowcaseLeaving) {
        start_sprite(rdram, ctx, object, kFigureIdleScript);
    }
    if (mem.s32(reaction) != 0 && reaction_ended(rdram, ctx, figure)) {
        set_animation(rdram, ctx, object, 0);
        mem.set_s32(reaction, 0);
    }
    advance(rdram, ctx, object);
    GuestCall{rdram, ctx}.arg(object).arg(kSpritePart).call(velm_object_part_sprite_anim_step);
}

void velm_ending_draw_figure(std::uint8_t* rdram, guest_context* ctx) {
    if (const auto arg = ending_scene::figure_arg(rdram, ctx)) {
        ending_scene::draw_object(rdram, ctx, arg->object, true);
    }
}
