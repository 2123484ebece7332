// The race's frame. Each quarter's objects are drawn twice, once with their full matrices and once
// at their anchor points, the background only in the first pass, under them. The all-nine timers
// and the count-up sound flags are game state that the frame writes: they move on the first frame
// after a tick only, so they keep the game's speed however many frames are drawn between ticks.
#include "game/section26/cube_race_draw.h"

#include "game/section00/camera.h"
#include "game/section00/display_list.h"
#include "game/section00/frame_begin.h"
#include "game/section00/frame_build.h"
#include "game/section00/render_state.h"
#include "game/section00/resource_manager.h"
#include "game/section00/scene_reset.h"
#include "game/section00/sound_interface.h"
#include "game/section00/sprite_anims.h"
#include "game/section20/minigame_messages.h"
#include "game/section20/minigame_panel.h"
#include "game/section20/minigame_pictures.h"
#include "game/section20/minigame_sprites.h"
#include "game/section25/minigame_draw_object.h"
#include "game/section26/addresses.h"
#include "runtime/guest_arith.h"
#include "runtime/guest_call.h"
#include "runtime/native_hooks/screen_layers.h"

using namespace game::section26;
namespace s0 = game::section00;
namespace s20 = game::section20;

namespace cube_race_draw {

namespace gbi = s0::gbi;
using s0::objects::velm_object_record;

constexpr std::uint32_t kClearOn = 1;
constexpr std::uint32_t kClearGrey = 80;
constexpr float kFieldOfView = 45.0f;
constexpr std::uint32_t kAspectBits = 0x3FAAAAAB;  // 4 / 3 rounded up
constexpr float kNear = 20.0f;
constexpr float kFar = 20000.0f;
constexpr std::uint32_t kPasses = 2;
constexpr std::uint32_t kPlainView = 1;
constexpr std::int32_t kCountSound = 231;
constexpr std::int32_t kSoundLevel = 255;
constexpr std::int32_t kNoSlot = -1;

template <typename Draw>
void in_layer(std::uint8_t* rdram, guest_context* ctx, std::uint32_t kind, Draw&& draw) {
    velm_native_widescreen_layer_begin(rdram, ctx, kind);
    draw();
    velm_native_widescreen_layer_end(rdram, ctx, kind);
}

// The image of asset record `asset` at (x, y), its size and scale as given, palette mode 0.
void draw_asset_image(std::uint8_t* rdram, guest_context* ctx, std::uint32_t asset, float x, float y,
                      std::int32_t width, std::int32_t height, float scale = 1.0f) {
    s20::draw_asset_picture(rdram, ctx, asset, x, y, static_cast<std::uint32_t>(width),
                            static_cast<std::uint32_t>(height), scale);
}

bool active(const GuestMemory& mem, std::uint32_t slot) {
    return velm_object_record{mem, s0::objects::record(slot)}.state != 0;
}

// A cube's six face pictures bound, then the cube drawn.
void draw_cube(std::uint8_t* rdram, guest_context* ctx, std::uint32_t slot, std::uint32_t pass) {
    const std::uint32_t object = s0::objects::record(slot);
    for (std::uint32_t j = 0; j < static_cast<std::uint32_t>(kFaces); ++j) {
        GuestCall{rdram, ctx}.arg(object).arg(kFirstFacePart + j).call(velm_object_part_bind_sprite_frame);
    }
    GuestCall{rdram, ctx}.arg(object).arg(pass).call(velm_minigame_draw_object);
}

// The icon's face f for player p, which moves the all-nine timers on the frame that may.
std::uint32_t icon_face(const GuestMemory& mem, std::int32_t p, bool steps) {
    const std::int32_t phase = mem.s32(kPhase);
    const velm_s26_player_record record = player(mem, p);
    if (phase == kPhasePlay) {
        std::uint32_t face = mem.s16(kPhaseCountdown) < kIdleBelow && record.stopped == 0 ? kIconIdle : kIconPlaying;
        if (steps) {
            if (record.score == kAllNineScore && record.all_nine_timer == kAllNineIdle) {
                record.all_nine_timer = kAllNineFrames;
            }
            if (record.all_nine_timer > 0) {
                record.all_nine_timer = static_cast<std::int16_t>(record.all_nine_timer - 1);
            }
        }
        std::uint16_t sum = 0;
        for (std::int32_t q = 0; q < kPlayerCount; ++q) {
            sum = static_cast<std::uint16_t>(sum + static_cast<std::uint16_t>(player(mem, q).all_nine_timer));
        }
        if (static_cast<std::int16_t>(sum) > 0) {
            face = kIconAllNine;
        }
        return face;
    }
    if (phase >= kPhaseWinners) {
        return record.rank == 0 ? kIconWinner : kIconLoser;
    }
    return kIconPlaying;
}

}  // namespace cube_race_draw

void velm_s26_draw_player_cubes(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    const std::uint32_t p = static_cast<std::uint32_t>(static_cast<std::int16_t>(args.u32(0)));
    for (std::uint32_t k = 0; k < kCubesPerPlayer; ++k) {
        const std::uint32_t slot = kCubesPerPlayer * p + k;
        if (!cube_race_draw::active(mem, slot)) {
            return;
        }
        cube_race_draw::draw_cube(rdram, ctx, slot, args.u32(1));
    }
}

void velm_s26_draw_column_markers(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    const std::uint32_t p = static_cast<std::uint32_t>(static_cast<std::int16_t>(args.u32(0)));
    for (std::uint32_t c = 0; c < static_cast<std::uint32_t>(kColumns); ++c) {
        if (!cube_race_draw::active(mem, marker_slot(p, c))) {
            return;
        }
        GuestCall{rdram, ctx}
            .arg(s0::objects::record(marker_slot(p, c)))
            .arg(args.u32(1))
            .call(velm_minigame_draw_object);
    }
}

void velm_s26_draw_cursor(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const std::uint32_t p = static_cast<std::uint32_t>(static_cast<std::int16_t>(args.u32(0)));
    if (cube_race_draw::active(GuestMemory{rdram}, cursor_slot(p))) {
        GuestCall{rdram, ctx}.arg(s0::objects::record(cursor_slot(p))).arg(args.u32(1)).call(velm_minigame_draw_object);
    }
}

void velm_s26_draw_player_icons(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const bool steps = s0::first_frame_since_tick(mem);
    for (std::uint32_t p = 0; p < static_cast<std::uint32_t>(kPlayerCount); ++p) {
        const std::uint32_t face = cube_race_draw::icon_face(mem, static_cast<std::int32_t>(p), steps);
        GuestCall{rdram, ctx}.call(velm_dl_set_shade_mode);
        cube_race_draw::draw_asset_image(rdram, ctx, mem.u32(kCharacterAssets + kCharacterAssetStride * p + 4 * face),
                                         mem.f32(kIconPositions + 8 * p), mem.f32(kIconPositions + 8 * p + 4),
                                         kIconSide, kIconSide);
    }
}

void velm_s26_draw_target_cube(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    if (mem.s32(kPhase) > kPhaseReveal && cube_race_draw::active(mem, kTargetCubeSlot)) {
        cube_race_draw::draw_cube(rdram, ctx, kTargetCubeSlot, GuestArgs{rdram, ctx}.u32(0));
    }
}

// Each score counts up with the count-up step and stays at its value; the count sound plays once
// for a player whose score is above the step, on a frame that follows a tick.
void velm_s26_draw_scores(std::uint8_t* rdram, guest_context* ctx) {
    using namespace cube_race_draw;
    const GuestMemory mem{rdram};
    GuestCall{rdram, ctx}.call(velm_dl_set_shade_mode);
    if (mem.s32(kPhase) < kPhaseCountUp) {
        return;
    }
    const bool steps = s0::first_frame_since_tick(mem);
    for (std::uint32_t p = 0; p < static_cast<std::uint32_t>(kPlayerCount); ++p) {
        const velm_s26_player_record record = player(mem, static_cast<std::int32_t>(p));
        const std::int16_t step = mem.s16(kCountUpSteps);
        const std::int16_t score = record.score;
        const float x = static_cast<float>(mem.s32(kScorePositions + 8 * p));
        const float y = static_cast<float>(mem.s32(kScorePositions + 8 * p + 4));
        const std::int16_t shown = step < score ? step : score;
        GuestCall{rdram, ctx}
            .f12(x)
            .f14(y)
            .arg_float_bits(1.0f)
            .arg_float_bits(1.0f)
            .arg(static_cast<std::uint32_t>(static_cast<std::int32_t>(shown)))
            .call(velm_minigame_small_digits_draw);
        if (step < score && steps) {
            if (record.count_sound == 0) {
                const std::int32_t slot =
                    GuestCall{rdram, ctx}.arg(kCountSound).arg(1u).call(velm_sound_play_effect).s_v0();
                if (slot != kNoSlot) {
                    GuestCall{rdram, ctx}
                        .arg(static_cast<std::uint32_t>(slot))
                        .arg(kSoundLevel)
                        .call(velm_sound_set_channel_param);
                }
            }
            record.count_sound = 1;
        }
    }
}

void velm_s26_draw_quadrant_background(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const std::int32_t p = static_cast<std::int16_t>(GuestArgs{rdram, ctx}.u32(0));
    GuestCall{rdram, ctx}.call(velm_dl_set_shade_mode);
    if (p < 0 || p >= kPlayerCount) {
        return;
    }
    const std::uint32_t n = static_cast<std::uint32_t>(p);
    cube_race_draw::draw_asset_image(rdram, ctx, mem.u32(kBackgroundAssets + 4 * n),
                                     mem.f32(kBackgroundPositions + 8 * n), mem.f32(kBackgroundPositions + 8 * n + 4),
                                     kBackgroundWidth, kBackgroundHeight);
}

void velm_s26_draw_hud_images(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    GuestCall{rdram, ctx}.call(velm_dl_set_shade_mode);
    for (std::uint32_t i = 0; i < kHudImageCount; ++i) {
        cube_race_draw::draw_asset_image(rdram, ctx, mem.u32(kHudAssets + 4 * i), mem.f32(kHudPositions + 8 * i),
                                         mem.f32(kHudPositions + 8 * i + 4), guest_trunc_w(mem.f32(kHudSizes + 8 * i)),
                                         guest_trunc_w(mem.f32(kHudSizes + 8 * i + 4)));
    }
}

void velm_s26_draw_all_nine_banners(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    GuestCall{rdram, ctx}.call(velm_dl_set_shade_mode);
    if (mem.s32(kPhase) != kPhasePlay) {
        return;
    }
    for (std::uint32_t p = 0; p < static_cast<std::uint32_t>(kPlayerCount); ++p) {
        if (player(mem, static_cast<std::int32_t>(p)).all_nine_timer > 0) {
            cube_race_draw::draw_asset_image(rdram, ctx, mem.u32(kAllNineBannerAsset),
                                             mem.f32(kBannerPositions + 8 * p), mem.f32(kBannerPositions + 8 * p + 4),
                                             kBannerWidth, kBannerHeight, kBannerScale);
        }
    }
}

void velm_s26_draw(std::uint8_t* rdram, guest_context* ctx) {
    using namespace cube_race_draw;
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
        for (std::uint32_t p = 0; p < s0::kSceneRecordCount; ++p) {
            s0::dl_append(mem, gbi::kCallDisplayList, kQuarterViewports + kQuarterViewportStride * p);
            GuestCall{rdram, ctx}
                .arg(s0::kSceneRecords + s0::kSceneRecordSize * p)
                .arg(kPlainView)
                .call(velm_camera_load_view);
            if (pass == 0) {
                GuestCall{rdram, ctx}.arg(p).call(velm_s26_draw_quadrant_background);
            }
            for (const guest_func group :
                 {velm_s26_draw_player_cubes, velm_s26_draw_column_markers, velm_s26_draw_cursor}) {
                in_layer(rdram, ctx, kLayerObjects, [&] { GuestCall{rdram, ctx}.arg(p).arg(pass).call(group); });
            }
        }
    }
    s0::dl_append(mem, gbi::kCallDisplayList, kFullScreenList);
    GuestCall{rdram, ctx}.call(velm_s26_draw_player_icons);
    GuestCall{rdram, ctx}.call(velm_s26_draw_hud_images);
    for (std::uint32_t pass = 0; pass < kPasses; ++pass) {
        in_layer(rdram, ctx, kLayerObjects, [&] { GuestCall{rdram, ctx}.arg(pass).call(velm_s26_draw_target_cube); });
    }
    GuestCall{rdram, ctx}.call(velm_s26_draw_all_nine_banners);
    GuestCall{rdram, ctx}.call(velm_s20_mini_801BB574);
    GuestCall{rdram, ctx}.call(velm_minigame_timer_draw);
    GuestCall{rdram, ctx}.call(velm_s26_draw_scores);
    GuestCall{rdram, ctx}.call(velm_minigame_draw_pause_menu);
}
