// The race's frame. Each quarter's objects are drawn twice, once with their full matrices and once
// again at their anchor points; the background only in the first pass, under them.
#include "game/section25/race_draw.h"

#include "game/section00/camera.h"
#include "game/section00/display_list.h"
#include "game/section00/frame_begin.h"
#include "game/section00/render_state.h"
#include "game/section00/resource_manager.h"
#include "game/section00/scene_reset.h"
#include "game/section00/sprite_anims.h"
#include "game/section20/minigame_messages.h"
#include "game/section20/minigame_panel.h"
#include "game/section20/minigame_sprites.h"
#include "game/section25/addresses.h"
#include "game/section25/minigame_draw_object.h"
#include "runtime/guest_arith.h"
#include "runtime/guest_call.h"
#include "runtime/native_hooks/screen_layers.h"

using namespace game::section25;
namespace s0 = game::section00;

namespace race_draw {

namespace gbi = s0::gbi;

constexpr std::uint32_t kClearOn = 1;
constexpr std::uint32_t kClearGrey = 80;
constexpr float kFieldOfView = 45.0f;
constexpr std::uint32_t kAspectBits = 0x3FAAAAAB;  // 4 / 3 rounded up
constexpr float kNear = 20.0f;
constexpr float kFar = 20000.0f;
constexpr std::uint32_t kPasses = 2;
constexpr std::uint32_t kPlainView = 1;

// What `draw` appends, inside a widescreen layer of `kind`.
template <typename Draw>
void in_layer(std::uint8_t* rdram, guest_context* ctx, std::uint32_t kind, Draw&& draw) {
    velm_native_widescreen_layer_begin(rdram, ctx, kind);
    draw();
    velm_native_widescreen_layer_end(rdram, ctx, kind);
}

// An image of the block the asset record `asset` names, at scale 1 with option 0.
void draw_asset_image(std::uint8_t* rdram, guest_context* ctx, std::uint32_t asset, float x, float y,
                      std::int32_t width, std::int32_t height) {
    game::section20::draw_asset_picture(rdram, ctx, asset, x, y, static_cast<std::uint32_t>(width),
                                        static_cast<std::uint32_t>(height));
}

// Nine objects from `first`, up to the first that is not in use.
void draw_tile_set(std::uint8_t* rdram, guest_context* ctx, std::uint32_t first, std::uint32_t pass) {
    const GuestMemory mem{rdram};
    for (std::uint32_t k = 0; k < kTilesPerPlayer; ++k) {
        const std::uint32_t object = s0::objects::record(first + k);
        if (s0::objects::velm_object_record{mem, object}.state == 0) {
            return;
        }
        GuestCall{rdram, ctx}.arg(object).arg(1u).call(velm_object_part_bind_sprite_frame);
        GuestCall{rdram, ctx}.arg(object).arg(2u).call(velm_object_part_bind_sprite_frame);
        GuestCall{rdram, ctx}.arg(object).arg(pass).call(velm_minigame_draw_object);
    }
}

std::uint32_t icon_of(const GuestMemory& mem, const velm_s25_player& record) {
    const std::int32_t phase = mem.s32(kPhase);
    const std::int16_t timer = mem.s16(kPhaseTimer);
    std::uint32_t icon = kIconPlaying;
    if (phase == kPhasePlay && timer < kIdleAfter) {
        icon = record.a_flag == 0 ? kIconIdle : kIconPlaying;
    }
    if (phase >= 4) {
        if (timer > 0) {
            icon = kIconPlaying;
        } else {
            icon = record.place != 0 ? kIconPlaced : kIconWinner;
        }
    }
    return icon;
}

}  // namespace race_draw

void velm_s25_draw_tiles(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    race_draw::draw_tile_set(rdram, ctx, tile_slot(args.u32(0), 0), args.u32(1));
}

void velm_s25_draw_reveal_tiles(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    race_draw::draw_tile_set(rdram, ctx, reveal_slot(args.u32(0), 0), args.u32(1));
}

// Only play shows the cursors.
void velm_s25_draw_cursor(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    const std::uint32_t object = s0::objects::record(cursor_slot(args.u32(0)));
    if (s0::objects::velm_object_record{mem, object}.state != 0 && mem.s32(kPhase) == kPhasePlay) {
        GuestCall{rdram, ctx}.arg(object).arg(args.u32(1)).call(velm_minigame_draw_object);
    }
}

void velm_s25_draw_quadrant_background(std::uint8_t* rdram, guest_context* ctx) {
    const std::uint32_t n = GuestArgs{rdram, ctx}.u32(0);
    const GuestMemory mem{rdram};
    GuestCall{rdram, ctx}.call(velm_dl_set_shade_mode);
    race_draw::draw_asset_image(rdram, ctx, mem.u32(kBackgroundAssets + 4 * n), mem.f32(kBackgroundPositions + 8 * n),
                                mem.f32(kBackgroundPositions + 8 * n + 4), kBackgroundWidth, kBackgroundHeight);
}

// Of the seven character images the icons show four: in play, idle, placed and winner.
void velm_s25_draw_player_icons(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    for (std::uint32_t n = 0; n < static_cast<std::uint32_t>(kPlayerCount); ++n) {
        const std::uint32_t icon = race_draw::icon_of(mem, player(mem, static_cast<std::int32_t>(n)));
        GuestCall{rdram, ctx}.call(velm_dl_set_shade_mode);
        const std::uint32_t asset = mem.u32(kCharacterAssets + kCharacterAssetStride * n + 4 * icon);
        race_draw::draw_asset_image(rdram, ctx, asset, mem.f32(kIconPositions + 8 * n),
                                    mem.f32(kIconPositions + 8 * n + 4), kIconSide, kIconSide);
    }
}

void velm_s25_draw_hud_images(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    GuestCall{rdram, ctx}.call(velm_dl_set_shade_mode);
    for (std::uint32_t k = 0; k < kHudImageCount; ++k) {
        race_draw::draw_asset_image(rdram, ctx, mem.u32(kHudAssets + 4 * k), mem.f32(kHudPositions + 8 * k),
                                    mem.f32(kHudPositions + 8 * k + 4), guest_trunc_w(mem.f32(kHudSizes + 8 * k)),
                                    guest_trunc_w(mem.f32(kHudSizes + 8 * k + 4)));
    }
}

void velm_s25_draw(std::uint8_t* rdram, guest_context* ctx) {
    using namespace race_draw;
    const GuestMemory mem{rdram};
    GuestCall{rdram, ctx}.call(velm_frame_clear_depth);
    GuestCall{rdram, ctx}
        .arg(kClearOn)
        .arg(kClearGrey)
        .arg(kClearGrey)
        .arg(kClearGrey)
        .call(velm_frame_set_color_image);
    GuestCall{rdram, ctx}
        .arg(0u)
        .arg_float_bits(kFieldOfView)
        .arg(kAspectBits)
        .arg_float_bits(kNear)
        .arg_float_bits(kFar)
        .arg_float_bits(1.0f)
        .call(velm_camera_set_perspective);
    in_layer(rdram, ctx, kLayerProjection, [&] { GuestCall{rdram, ctx}.arg(0u).call(velm_camera_load_projection); });
    for (std::uint32_t pass = 0; pass < kPasses; ++pass) {
        for (std::uint32_t n = 0; n < s0::kSceneRecordCount; ++n) {
            s0::dl_append(mem, gbi::kCallDisplayList, kQuarterViewports[n]);
            GuestCall{rdram, ctx}
                .arg(s0::kSceneRecords + s0::kSceneRecordSize * n)
                .arg(kPlainView)
                .call(velm_camera_load_view);
            if (pass == 0) {
                GuestCall{rdram, ctx}.arg(n).call(velm_s25_draw_quadrant_background);
            }
            for (const guest_func group : {velm_s25_draw_tiles, velm_s25_draw_cursor, velm_s25_draw_reveal_tiles}) {
                in_layer(rdram, ctx, kLayerQuarterObjects, [&] { GuestCall{rdram, ctx}.arg(n).arg(pass).call(group); });
            }
        }
    }
    s0::dl_append(mem, gbi::kCallDisplayList, kFullScreenList);
    GuestCall{rdram, ctx}.call(velm_s25_draw_player_icons);
    GuestCall{rdram, ctx}.call(velm_s25_draw_hud_images);
    GuestCall{rdram, ctx}.call(velm_s20_mini_801BB574);
    GuestCall{rdram, ctx}.call(velm_minigame_timer_draw);
    GuestCall{rdram, ctx}.call(velm_minigame_draw_pause_menu);
}
