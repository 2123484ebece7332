// The battle's drawing, which changes nothing of the battle's state but the flying objects' drawing
// places and the portraits' image addresses.
#include "game/section28/drawing.h"

#include "game/section00/display_list.h"
#include "game/section00/draw_state.h"
#include "game/section00/image_draw.h"
#include "game/section00/object_matrix.h"
#include "game/section00/object_parts.h"
#include "game/section00/render_state.h"
#include "game/section00/resource_manager.h"
#include "game/section00/sprite_anims.h"
#include "game/section20/minigame_scene.h"
#include "game/section20/minigame_sprites.h"
#include "game/section28/addresses.h"
#include "runtime/guest_call.h"
#include "runtime/native_hooks/screen_layers.h"

#include <cmath>

namespace s0 = game::section00;
namespace s20 = game::section20;
using namespace game::section28;

namespace section28_drawing {

// The draw modes the material builders choose render modes by.
constexpr std::uint32_t kDrawModeMatrix = 1;
constexpr std::uint32_t kDrawModeAnchor = 2;
constexpr std::uint32_t kModelPart = 0;
constexpr std::uint32_t kSpritePart = 2;
constexpr std::int16_t kShadowKind = 2;

// The platforms' band, where a bomb's shadow lies on a platform; beyond it, below them.
constexpr float kBandInner = 25.0f;
constexpr float kBandOuter = 350.0f;
constexpr std::int32_t kOnPlatform = 5;
constexpr std::int32_t kBelowPlatform = 30;

// The 2D overlay: portraits 24 x 24, half icons 8 x 16, in their widescreen layers.
constexpr std::uint32_t kPortraitLayer = 18;
constexpr std::uint32_t kLifeRowLayer = 21;
constexpr std::uint32_t kPortraitSize = 24;
constexpr std::uint32_t kIconWidth = 8;
constexpr std::uint32_t kIconHeight = 16;
constexpr std::uint32_t kPortraitItemStride = 20;
constexpr std::int32_t kRowEntries = 8;
constexpr std::int8_t kNoIcon = -1;
constexpr std::int32_t kLostHalf = 2;
constexpr std::uint32_t kLostHalfAlpha = 64;
// Within a pair of halves 8 pixels, from pair to pair 10 more.
constexpr std::int32_t kHalfStep = 8;
constexpr std::int32_t kPairStep = 10;

std::uint32_t record(std::uint32_t k) { return s0::objects::record(k); }
bool live(GuestMemory mem, std::uint32_t object) { return s0::velm_object_record{mem, object}.state != 0; }

void draw(std::uint8_t* rdram, guest_context* ctx, std::uint32_t object, std::uint32_t pass) {
    GuestCall{rdram, ctx}.arg(object).arg(pass).call(velm_s28_draw_object);
}

// The pixels and palette of the image an asset record holds.
std::pair<std::uint32_t, std::uint32_t> image_of(std::uint8_t* rdram, guest_context* ctx, std::uint32_t asset) {
    const std::uint32_t block = s20::asset_data(GuestMemory{rdram}, asset);
    return {s20::image_pixels(rdram, ctx, block), s20::image_palette(rdram, ctx, block)};
}

void call_list(GuestMemory mem, std::uint32_t list) { s0::dl_append(mem, s0::gbi::kCallDisplayList, list); }

}  // namespace section28_drawing

// The object's part slot 0 in one of the two passes, under the minigame fog.
void velm_s28_draw_object(std::uint8_t* rdram, guest_context* ctx) {
    using namespace section28_drawing;
    const GuestArgs args{rdram, ctx};
    const std::uint32_t object = args.u32(0);
    const bool anchor_pass = args.u32(1) != 0;
    GuestCall{rdram, ctx}.arg(anchor_pass ? kDrawModeAnchor : kDrawModeMatrix).call(velm_set_draw_mode);
    if (anchor_pass) {
        GuestCall{rdram, ctx}.arg(object).call(velm_set_node_anchor_point);
    } else {
        GuestCall{rdram, ctx}.arg(object).call(velm_object_build_matrix);
        GuestCall{rdram, ctx}.arg(object).arg(1u).call(velm_object_load_matrix);
        GuestCall{rdram, ctx}.arg(object).arg(kModelPart).call(velm_object_part_compute_node_matrices);
    }
    GuestCall{rdram, ctx}.call_at(s20::fn::velm_minigame_apply_fog);
    GuestCall{rdram, ctx}.arg(object).arg(kModelPart).call(velm_object_part_draw);
}

void velm_s28_draw_arena(std::uint8_t* rdram, guest_context* ctx) {
    using namespace section28_drawing;
    const std::uint32_t arena = record(kArenaRecord);
    if (live(GuestMemory{rdram}, arena)) {
        draw(rdram, ctx, arena, GuestArgs{rdram, ctx}.u32(0));
    }
}

void velm_s28_dl_icon_lost(std::uint8_t* rdram, guest_context*) {
    section28_drawing::call_list(GuestMemory{rdram}, kLostIconList);
}

void velm_s28_dl_icon_held(std::uint8_t* rdram, guest_context*) {
    section28_drawing::call_list(GuestMemory{rdram}, kHeldIconList);
}

void velm_s28_dl_set_prim_white_alpha(std::uint8_t* rdram, guest_context* ctx) {
    s0::dl_append(GuestMemory{rdram}, s0::gbi::kSetPrimColor,
                  s0::gbi::kPrimitiveWhite | (GuestArgs{rdram, ctx}.u32(0) & 0xFFu));
}

// Three pairs of half icons; a lost half in the lost icons' state at alpha 64. An entry of -1
// draws nothing but keeps its place.
void velm_s28_draw_life_icons(std::uint8_t* rdram, guest_context* ctx) {
    using namespace section28_drawing;
    const GuestMemory mem{rdram};
    const std::uint32_t p = GuestArgs{rdram, ctx}.u32(0);
    velm_native_widescreen_layer_begin(rdram, ctx, kLifeRowLayer);
    std::int32_t x = mem.s16(kLifeRowPlaces + 4 * p);
    const std::int32_t y = mem.s16(kLifeRowPlaces + 4 * p + 2);
    for (std::int32_t k = 0; k < kRowEntries; ++k) {
        const std::int8_t entry = mem.s8(kLifeRows + 8 * p + static_cast<std::uint32_t>(k));
        if (entry != kNoIcon) {
            if ((entry & kLostHalf) != 0) {
                GuestCall{rdram, ctx}.call(velm_s28_dl_icon_lost);
                GuestCall{rdram, ctx}.arg(kLostHalfAlpha).call(velm_s28_dl_set_prim_white_alpha);
            } else {
                GuestCall{rdram, ctx}.call(velm_s28_dl_icon_held);
            }
            const std::uint32_t half = static_cast<std::uint32_t>(entry & 1);
            const auto asset = static_cast<std::uint32_t>(mem.s16(kLifeIconImages + 4 * p + 2 * half));
            const auto [pixels, palette] = image_of(rdram, ctx, asset);
            s20::draw_picture(rdram, ctx, static_cast<float>(x), static_cast<float>(y), kIconWidth, kIconHeight, pixels,
                              palette);
        }
        x += (k & 1) != 0 ? kPairStep : kHalfStep;
    }
    velm_native_widescreen_layer_end(rdram, ctx, kLifeRowLayer);
}

// On the platforms' band (strictly inside on both axes) the shadow lies at 5, elsewhere at 30.
void velm_s28_shadow_draw_height(std::uint8_t* rdram, guest_context* ctx) {
    using namespace section28_drawing;
    const s0::velm_object_record object{GuestMemory{rdram}, GuestArgs{rdram, ctx}.u32(0)};
    const float x = std::fabs(static_cast<float>(object.x));
    const float z = std::fabs(static_cast<float>(object.z));
    const bool on_band = kBandInner < x && x < kBandOuter && kBandInner < z && z < kBandOuter;
    guest_return(ctx, static_cast<std::uint32_t>(on_band ? kOnPlatform : kBelowPlatform));
}

// Each live flying object is drawn where it now is; a bomb's shadow at its drawing height.
void velm_s28_draw_flying_objects(std::uint8_t* rdram, guest_context* ctx) {
    using namespace section28_drawing;
    const GuestMemory mem{rdram};
    const std::uint32_t pass = GuestArgs{rdram, ctx}.u32(0);
    for (std::uint32_t k = kFirstFlyingRecord; k <= kLastFlyingRecord; ++k) {
        const s0::velm_object_record object{mem, record(k)};
        if (object.state == 0) {
            continue;
        }
        object.view_x = static_cast<float>(object.x);
        object.view_y = static_cast<float>(object.y);
        object.view_z = static_cast<float>(object.z);
        if (velm_s28_object_work{mem, object.work}.kind == kShadowKind) {
            const auto height = static_cast<std::int32_t>(
                GuestCall{rdram, ctx}.arg(object.address()).call(velm_s28_shadow_draw_height).v0());
            object.view_y = static_cast<float>(height);
        }
        draw(rdram, ctx, object.address(), pass);
    }
}

// Each player's portrait, 24 x 24, its image's addresses kept for the frame.
void velm_s28_draw_portraits(std::uint8_t* rdram, guest_context* ctx) {
    using namespace section28_drawing;
    const GuestMemory mem{rdram};
    for (std::uint32_t p = 0; p < kPlayerCount; ++p) {
        GuestCall{rdram, ctx}.call(velm_dl_set_shade_mode);
        const auto [pixels, palette] = image_of(rdram, ctx, mem.u32(kPortraitItems + kPortraitItemStride * p));
        mem.set_u32(kPortraitPixels + 4 * p, pixels);
        mem.set_u32(kPortraitPalettes + 4 * p, palette);
        velm_native_widescreen_layer_begin(rdram, ctx, kPortraitLayer);
        s20::draw_picture(rdram, ctx, static_cast<float>(mem.s16(kPortraitPlaces + 4 * p)),
                          static_cast<float>(mem.s16(kPortraitPlaces + 4 * p + 2)), kPortraitSize, kPortraitSize,
                          pixels, palette);
        velm_native_widescreen_layer_end(rdram, ctx, kPortraitLayer);
    }
}

void velm_s28_draw_actor(std::uint8_t* rdram, guest_context* ctx) {
    using namespace section28_drawing;
    const GuestArgs args{rdram, ctx};
    const std::uint32_t actor = record(args.u32(0));
    const std::uint32_t pass = args.u32(1);
    if (live(GuestMemory{rdram}, actor)) {
        GuestCall{rdram, ctx}.arg(actor).arg(kSpritePart).call(velm_object_part_bind_sprite_frame);
        draw(rdram, ctx, actor, pass);
    }
}

void velm_s28_draw_actor_shadow(std::uint8_t* rdram, guest_context* ctx) {
    using namespace section28_drawing;
    const GuestArgs args{rdram, ctx};
    const std::uint32_t shadow = record(kFirstActorShadowRecord + args.u32(0));
    const std::uint32_t pass = args.u32(1);
    if (live(GuestMemory{rdram}, shadow)) {
        draw(rdram, ctx, shadow, pass);
    }
}
