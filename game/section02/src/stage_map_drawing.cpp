// The stage map's drawing. It changes nothing but the cursor's counter and the walker's bob, which
// advance once per drawn frame; the native UI frame moves the bitmap's and the images' positions
// between ticks through the hooks around them.
#include "game/section02/stage_map_drawing.h"

#include "game/section00/camera.h"
#include "game/section00/display_list.h"
#include "game/section00/draw_state.h"
#include "game/section00/frame_begin.h"
#include "game/section00/object_matrix.h"
#include "game/section00/object_parts.h"
#include "game/section00/render_state.h"
#include "game/section00/resource_manager.h"
#include "game/section00/service_wrappers.h"
#include "game/section01/message_window.h"
#include "game/section01/text_drawing.h"
#include "game/section01/window_frames.h"
#include "game/section02/hook_sites.h"
#include "game/section02/menu_frame.h"
#include "game/section02/stage_map.h"
#include "game/section02/stage_map_setup.h"
#include "game/section02/stage_map_update.h"
#include "runtime/guest_arith.h"
#include "runtime/guest_call.h"
#include "runtime/native_hooks/menu_screens.h"
#include "runtime/native_hooks/screen_layers.h"
#include "runtime/native_hooks/windows_and_text.h"

#include <algorithm>

using namespace game::section02;
namespace s0 = game::section00;
namespace gbi = game::section00::gbi;

namespace stage_map_drawing {

constexpr std::uint32_t kScreenLayer = 5;
constexpr std::uint32_t kBitmapLayer = 6;

// Images by their index in the handle table, which holds 48 (up to the next screen variables).
constexpr std::uint32_t kImageWalker = 0;
constexpr std::uint32_t kImageWalkerLate = 1;
constexpr std::uint32_t kImageMap = 2;
constexpr std::uint32_t kImageHeader = 37;
constexpr std::uint32_t kImageCursor = 38;
constexpr std::uint32_t kImageArrowRight = 43;
constexpr std::uint32_t kImageArrowLeft = 44;
constexpr std::uint32_t kImageArrowUp = 45;
constexpr std::uint32_t kImageArrowDown = 46;
constexpr std::uint32_t kHandleCount = 48;
constexpr std::int32_t kCursorFrames = kImageArrowRight - kImageCursor;
constexpr std::int32_t kLastCursorCount = 17;
constexpr std::int32_t kLateWalkerPoint = 23;
constexpr std::int32_t kWalkerHalf = 16;

// The map bitmap: 8-bit colour-indexed texels 640 wide, a line of 41 TMEM words for the 320
// columns shown (a strip's load reaches one column past them), with a 256-colour RGBA16 palette.
constexpr std::uint32_t kMapWidth = 640;
constexpr std::uint32_t kMapTmemLine = 41;
constexpr std::uint32_t kLoadTile = 7;
constexpr std::uint32_t kBitmapImage =
    s0::gbi::set_texture_image(gbi::texel::kColorIndex, gbi::texel::k8Bit, kMapWidth);
constexpr std::uint32_t kBitmapTile = s0::gbi::set_tile_w0(gbi::texel::kColorIndex, gbi::texel::k8Bit, kMapTmemLine, 0);

// The info panel's four lines by text index; the last row serves any other index.
constexpr std::uint32_t kInfoLines[5][4] = {{0x801C50D8, 0x801C5100, 0x801C5128, 0x801C50D8},
                                            {0x801C5150, 0x801C5178, 0x801C51A0, 0x801C50D8},
                                            {0x801C51C8, 0x801C51F0, 0x801C5218, 0x801C50D8},
                                            {0x801C50D8, 0x801C5240, 0x801C5268, 0x801C50D8},
                                            {0x801C5290, 0x801C52B8, 0x801C52E0, 0x801C5308}};
constexpr std::int32_t kInfoLineY[4] = {88, 104, 120, 136};

// The letterbox around the message scene and the arrows' render state.
constexpr std::uint32_t kWhiteArrowAlpha = 0xFFFFFFA0;
constexpr std::uint32_t kBarTop = 48;
constexpr std::uint32_t kBarBottom = 160;

constexpr std::uint32_t kSceneParts = 4;

// A 10.2 fixed-point coordinate of the 12 bits a command keeps.
constexpr std::uint32_t fixed(std::int32_t pixels) { return (static_cast<std::uint32_t>(pixels) * 4) & 0xFFF; }

void emit(GuestMemory mem, std::uint32_t w0, std::uint32_t w1) { s0::dl_append(mem, w0, w1); }

// The image at `index` of the handle table; an index from the cartridge's point records that lies
// outside the table names no image.
bool map_image(GuestMemory mem, std::uint32_t index, std::int16_t& handle) {
    if (index >= kHandleCount) {
        return false;
    }
    handle = menu_handle(mem, kMapHandles, index);
    return true;
}

std::uint32_t format_of(std::uint8_t* rdram, guest_context* ctx, const MenuImageHeader& image) {
    return GuestCall{rdram, ctx}.arg(image.texel_bits).call(velm_texel_size_not_4bit).v0();
}

void draw_indexed(std::uint8_t* rdram, guest_context* ctx, std::uint32_t index, float x, float y) {
    std::int16_t handle = 0;
    if (map_image(GuestMemory{rdram}, index, handle)) {
        menu_draw_image(rdram, ctx, handle, x, y, 0);
    }
}

void text(std::uint8_t* rdram, guest_context* ctx, std::uint32_t string, std::int32_t x, std::int32_t y) {
    GuestCall{rdram, ctx}.arg(string).arg(x).arg(y).call_at(game::section01::fn::velm_text_draw_string);
}

void prompt_window(std::uint8_t* rdram, guest_context* ctx, std::uint32_t question, std::uint32_t choice) {
    GuestCall{rdram, ctx}.arg(1u).arg(84u).arg(88u).arg(236u).arg(136u).call_at(
        game::section01::fn::velm_window_draw_frame);
    GuestCall{rdram, ctx}.call_at(game::section01::fn::velm_dl_emit_2d_setup);
    text(rdram, ctx, question, 100, 96);
    text(rdram, ctx, kMapChoiceLine, 100, 112);
    const std::int32_t chosen = GuestMemory{rdram}.s32(choice);
    GuestCall{rdram, ctx}.arg(104 + 60 * chosen).arg(112).call(velm_stage_map_draw_cursor);
}

std::int32_t view_x(GuestMemory mem) { return mem.s32(kMapViewX); }
std::int32_t view_y(GuestMemory mem) { return mem.s32(kMapViewY); }

// An image the native UI frame may move between ticks: the position goes to the hook in f12 and
// f14, and a bracket it opens draws where it leaves them.
void draw_in_bitmap_bracket(std::uint8_t* rdram, guest_context* ctx, const MenuImageHeader& image, float x, float y,
                            std::uint32_t adjust) {
    guest_set_fpr_s(ctx, 12, x);
    guest_set_fpr_s(ctx, 14, y);
    if (velm_native_stage_map_bitmap_begin(rdram, ctx, adjust) == 0) {
        menu_draw_image_with(rdram, ctx, image, x, y, format_of(rdram, ctx, image));
        return;
    }
    const float bracket_x = guest_fpr_s(ctx, 12);
    const float bracket_y = guest_fpr_s(ctx, 14);
    menu_draw_image_with(rdram, ctx, image, bracket_x, bracket_y, format_of(rdram, ctx, image));
    velm_native_stage_map_bitmap_end(rdram, ctx);
}

bool cleared(std::uint8_t* rdram, guest_context* ctx, const velm_map_point& point) {
    const std::int16_t flag = point.cleared_flag;
    if (flag == velm_map_point::kAllThreeFlags) {
        return stage_map_flag(rdram, ctx, 52) && stage_map_flag(rdram, ctx, 58) && stage_map_flag(rdram, ctx, 61);
    }
    return stage_map_flag(rdram, ctx, static_cast<std::uint32_t>(flag));
}

void velm_stage_map_draw_markers(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    GuestCall{rdram, ctx}.call(velm_dl_set_shade_mode);
    for (std::int32_t n = 0; n <= kLastMapPoint && velm_map_point{mem, n}.area != -1; ++n) {
        if (n == kLastMapPoint && !stage_map_flag(rdram, ctx, 125)) {
            continue;
        }
        const velm_map_point point{mem, n};
        const std::int16_t index = cleared(rdram, ctx, point) ? point.cleared_marker_image : point.marker_image;
        std::int16_t handle = 0;
        if (!map_image(mem, static_cast<std::uint16_t>(index), handle)) {
            continue;
        }
        const MenuImageHeader image = menu_image_header(rdram, ctx, handle);
        const std::int32_t x = point.marker_x - view_x(mem);
        const std::int32_t y = point.marker_y - view_y(mem);
        if (x < static_cast<std::int32_t>(kScreenWidth) && y < static_cast<std::int32_t>(kScreenHeight) &&
            x + static_cast<std::int32_t>(image.width) != 0 && y + static_cast<std::int32_t>(image.height) != 0) {
            draw_in_bitmap_bracket(rdram, ctx, image, static_cast<float>(x), static_cast<float>(y), 1);
        }
    }
}

void velm_stage_map_draw_map(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    GuestCall{rdram, ctx}.call(velm_stage_map_draw_bitmap);
    velm_stage_map_draw_markers(rdram, ctx);
    GuestCall{rdram, ctx}.arg(1u).arg(32u).arg(196u).arg(196u).arg(220u).call_at(
        game::section01::fn::velm_window_draw_frame_b);
    GuestCall{rdram, ctx}.call_at(game::section01::fn::velm_dl_emit_2d_setup);
    text(rdram, ctx, velm_map_point{mem, stage_map_current_point(mem)}.name(), 40, 201);
}

void velm_stage_map_draw_header(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    std::int16_t handle = 0;
    map_image(mem, kImageHeader, handle);
    const MenuImageHeader header = menu_image_header(rdram, ctx, handle);
    menu_draw_image_with(rdram, ctx, header, 224.0f, 24.0f, format_of(rdram, ctx, header));
    const std::int32_t state = mem.s32(kMapState);
    if (state == kMapSavePromptL || state == kMapSavePromptB || state == kMapSavePromptGate) {
        prompt_window(rdram, ctx, kMapSaveQuestion, kMapSaveChoice);
    }
}

void velm_stage_map_draw_quit_prompt(std::uint8_t* rdram, guest_context* ctx) {
    if (GuestMemory{rdram}.s32(kMapState) == kMapQuitPrompt) {
        prompt_window(rdram, ctx, kMapQuitQuestion, kMapQuitChoice);
    }
}

void place_object(std::uint8_t* rdram, guest_context* ctx, std::uint32_t object) {
    GuestCall{rdram, ctx}.arg(object).call(velm_object_build_matrix);
    GuestCall{rdram, ctx}.arg(object).arg(1u).call(velm_object_load_matrix);
}
void draw_part(std::uint8_t* rdram, guest_context* ctx, std::uint32_t object, std::uint32_t part) {
    GuestCall{rdram, ctx}.arg(object).arg(part).call(velm_object_part_compute_node_matrices);
    GuestCall{rdram, ctx}.arg(object).arg(part).call(velm_object_part_draw);
}

void velm_stage_map_draw_models(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    if (mem.s32(kMapState) != kMapMessage || s0::velm_object_record{mem, kMapSceneObject}.state == 0) {
        return;
    }
    GuestCall{rdram, ctx}.arg(1u).call(velm_set_draw_param);
    GuestCall{rdram, ctx}.arg(1u).call(velm_set_draw_mode);
    place_object(rdram, ctx, kMapSceneObject);
    GuestCall{rdram, ctx}.arg(kMapSceneObject).arg(0u).call(velm_object_part_compute_node_matrices);
    GuestCall{rdram, ctx}.call(velm_dl_set_3d_render_state);
    GuestCall{rdram, ctx}.arg(kMapSceneObject).arg(0u).call(velm_object_part_draw);
    if (s0::velm_object_record{mem, kMapSceneModels}.state == 0) {
        return;
    }
    place_object(rdram, ctx, kMapSceneModels);
    GuestCall{rdram, ctx}.call(velm_dl_set_3d_render_state);
    for (std::uint32_t part = 0; part < kSceneParts; ++part) {
        draw_part(rdram, ctx, kMapSceneModels, part);
    }
    emit(mem, gbi::kPipeSync, 0);
    emit(mem, gbi::kOtherModeCycleType, gbi::kCycleOne);
    emit(mem, gbi::kGeometryClearShading, 0);
    emit(mem, gbi::kGeometrySet, gbi::kGeometryShadedRect);
    emit(mem, gbi::kSetCombine, gbi::kCombinePrimitive);
    emit(mem, gbi::kOtherModeRender, kMenuOpaqueSurface);
    emit(mem, gbi::kSetPrimColor, kMenuBlack);
    emit(mem, gbi::kFillRect | gbi::rectangle_corner(kScreenWidth, kBarTop), 0);
    emit(mem, gbi::kFillRect | gbi::rectangle_corner(kScreenWidth, kScreenHeight),
         gbi::rectangle_corner(0, kBarBottom));
}

void velm_stage_map_draw_info_panel(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    if (mem.s32(kMapState) != kMapInfo) {
        return;
    }
    GuestCall{rdram, ctx}.arg(1u).arg(32u).arg(80u).arg(288u).arg(156u).call_at(
        game::section01::fn::velm_window_draw_frame);
    GuestCall{rdram, ctx}.call_at(game::section01::fn::velm_dl_emit_2d_setup);
    const std::uint32_t row = std::min(static_cast<std::uint32_t>(mem.s32(kMapInfoText)), 4u);
    for (std::uint32_t line = 0; line < 4; ++line) {
        text(rdram, ctx, kInfoLines[row][line], 46, kInfoLineY[line]);
    }
}

void velm_stage_map_draw_arrows(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    if (mem.s32(kMapState) != kMapWalking || mem.s32(kMapMoveCounter) >= 7) {
        return;
    }
    const std::int32_t p = stage_map_current_point(mem);
    bool left = false;
    bool right = false;
    bool up = false;
    bool down = false;
    if (p < 7) {
        right = stage_map_flag(rdram, ctx, 122);
    } else if (p < 13) {
        left = true;
        down = stage_map_flag(rdram, ctx, 123);
    } else if (p < 19) {
        up = true;
        left = stage_map_flag(rdram, ctx, 124);
    } else {
        right = true;
    }
    emit(mem, gbi::kPipeSync, 0);
    emit(mem, gbi::kOtherModeCycleType, gbi::kCycleOne);
    emit(mem, gbi::kGeometryClearShading, 0);
    emit(mem, gbi::kGeometrySet, gbi::kGeometryShadedRect);
    emit(mem, gbi::kOtherModeRender, gbi::kRenderTranslucentSurface);
    emit(mem, gbi::kCombineTexel0TimesPrimitive.w0, gbi::kCombineTexel0TimesPrimitive.w1);
    emit(mem, gbi::kSetPrimColor, kWhiteArrowAlpha);
    const auto u = static_cast<float>(mem.s32(kMapArrowPulse));
    if (left) {
        draw_indexed(rdram, ctx, kImageArrowLeft, 20.0f - u, 108.0f);
    }
    if (right) {
        draw_indexed(rdram, ctx, kImageArrowRight, 282.0f + u, 108.0f);
    }
    if (up) {
        draw_indexed(rdram, ctx, kImageArrowUp, 148.0f, 12.0f - u);
    }
    if (down) {
        draw_indexed(rdram, ctx, kImageArrowDown, 148.0f, 210.0f + u);
    }
}

// One bob step per drawn frame, the steps doubles as the section keeps them.
float walker_bob_step(GuestMemory mem) {
    const float bob = mem.f32(kMapWalkerBob);
    float next = bob;
    if (mem.s32(kMapBobRising) == 1) {
        if (bob > 1.0f) {
            next = 1.0f;
            mem.set_s32(kMapBobRising, 0);
        } else {
            next = static_cast<float>(static_cast<double>(bob) + mem.f64(kMapBobRiseStep));
        }
    } else {
        if (bob < -1.0f) {
            next = -1.0f;
            mem.set_s32(kMapBobRising, 1);
        } else {
            next = static_cast<float>(static_cast<double>(bob) - mem.f64(kMapBobFallStep));
        }
    }
    mem.set_f32(kMapWalkerBob, next);
    return next;
}

}  // namespace stage_map_drawing

void velm_stage_map_draw_cursor(std::uint8_t* rdram, guest_context* ctx) {
    using namespace stage_map_drawing;
    const GuestMemory mem{rdram};
    const GuestArgs args{rdram, ctx};
    const std::int32_t x = args.s32(0);
    const std::int32_t y = args.s32(1);
    velm_native_ui_draw_boundary(rdram, ctx, site::kStageMapCursorBoundary, 0);
    const std::int32_t count = mem.s32(kMapCursorCounter);
    const std::int32_t next = count < kLastCursorCount ? count + 1 : 0;
    mem.set_s32(kMapCursorCounter, next);
    // The frame table is cartridge data: a frame past the cursor's five images stays on the last.
    const std::int32_t frame = std::clamp<std::int32_t>(
        mem.s16(kMapCursorFrames + 2 * static_cast<std::uint32_t>(next)), 0, kCursorFrames - 1);
    GuestCall{rdram, ctx}.call(velm_dl_set_shade_mode);
    draw_indexed(rdram, ctx, kImageCursor + static_cast<std::uint32_t>(frame), static_cast<float>(x),
                 static_cast<float>(y));
    velm_native_ui_draw_boundary(rdram, ctx, site::kStageMapCursorBoundary, 1);
}

void velm_stage_map_draw_bitmap(std::uint8_t* rdram, guest_context* ctx) {
    using namespace stage_map_drawing;
    const GuestMemory mem{rdram};
    velm_native_widescreen_layer_begin(rdram, ctx, kBitmapLayer);
    velm_native_ui_draw_boundary(rdram, ctx, site::kStageMapBitmapBoundary, 0);
    std::int16_t handle = 0;
    map_image(mem, kImageMap, handle);
    const MenuImageHeader map = menu_image_header(rdram, ctx, handle);
    GuestCall{rdram, ctx}.call(velm_dl_set_shade_mode);

    emit(mem, gbi::set_other_mode_h<gbi::other_mode_h::TextureLut>(),
         gbi::other_mode_h::TextureLut::put(gbi::other_mode_h::kLutRgba16));
    emit(mem, gbi::kSetTextureImagePalette, map.palette);
    emit(mem, gbi::kTileSync, 0);
    emit(mem, gbi::kSetTilePalette, gbi::kTile7);
    emit(mem, gbi::kLoadSync, 0);
    emit(mem, gbi::kLoadTlut, gbi::kLoadTlut256Colours);
    emit(mem, gbi::kPipeSync, 0);

    const std::int32_t x = view_x(mem);
    const std::int32_t y = view_y(mem);
    const auto screen_width = static_cast<std::int32_t>(kScreenWidth);
    for (std::int32_t r = 0; r < static_cast<std::int32_t>(kScreenHeight); r += kMapStripRows) {
        const std::uint32_t top = fixed(y + r);
        const std::uint32_t bottom = fixed(y + r + kMapStripRows);
        emit(mem, kBitmapImage, map.pixels);
        emit(mem, kBitmapTile, gbi::kTile7);
        emit(mem, gbi::kLoadSync, 0);
        emit(mem, gbi::tile_coordinates_w0(gbi::op::kLoadTile, fixed(x), top),
             gbi::tile_coordinates_w1(kLoadTile, fixed(x + screen_width), bottom));
        emit(mem, gbi::kPipeSync, 0);
        emit(mem, kBitmapTile, 0);
        emit(mem, gbi::tile_coordinates_w0(gbi::op::kSetTileSize, fixed(x), top),
             gbi::tile_coordinates_w1(0, fixed(x + screen_width), bottom));
        emit(mem, gbi::tile_coordinates_w0(gbi::op::kSetTileSize, 0, 0),
             gbi::tile_coordinates_w1(0, fixed(screen_width - 1), fixed(static_cast<std::int32_t>(kScreenHeight) - 1)));
        emit(mem, gbi::kTextureRect | gbi::rectangle_corner(kScreenWidth, r + kMapStripRows),
             gbi::rectangle_corner(0, r));
        emit(mem, gbi::kRdpHalf1, 0);
        emit(mem, gbi::kRdpHalf2, gbi::kTextureRectangleUnitSteps);
    }
    velm_native_ui_draw_boundary(rdram, ctx, site::kStageMapBitmapBoundary, 1);
    velm_native_widescreen_layer_end(rdram, ctx, kBitmapLayer);
}

void velm_stage_map_draw_walker(std::uint8_t* rdram, guest_context* ctx) {
    using namespace stage_map_drawing;
    const GuestMemory mem{rdram};
    velm_native_ui_draw_boundary(rdram, ctx, site::kStageMapWalkerBoundary, 0);
    GuestCall{rdram, ctx}.call(velm_dl_set_shade_mode);
    std::int16_t handle = 0;
    map_image(mem, stage_map_current_point(mem) < kLateWalkerPoint ? kImageWalker : kImageWalkerLate, handle);
    const MenuImageHeader walker = menu_image_header(rdram, ctx, handle);
    const std::int32_t x = mem.s32(kMapWalkerX) - view_x(mem) - kWalkerHalf;
    const std::int32_t y = mem.s32(kMapWalkerY) - view_y(mem) - kWalkerHalf;
    const float bob = walker_bob_step(mem);
    const std::int32_t drawn_y = guest_trunc_w(static_cast<float>(y) + bob);
    if (velm_native_stage_map_marker_offset(rdram, ctx) != 0) {
        draw_in_bitmap_bracket(rdram, ctx, walker, guest_fpr_s(ctx, 0), guest_fpr_s(ctx, 2), 0);
    } else {
        menu_draw_image_with(rdram, ctx, walker, static_cast<float>(x), static_cast<float>(drawn_y),
                             format_of(rdram, ctx, walker));
    }
    velm_native_ui_draw_boundary(rdram, ctx, site::kStageMapWalkerBoundary, 1);
}

void velm_stage_map_draw(std::uint8_t* rdram, guest_context* ctx) {
    using namespace stage_map_drawing;
    velm_native_widescreen_layer_begin(rdram, ctx, kScreenLayer);
    GuestCall{rdram, ctx}.call(velm_frame_clear_depth);
    GuestCall{rdram, ctx}.arg(0u).arg(0u).arg(0u).arg(0u).call(velm_frame_set_color_image);
    menu_scene_perspective(rdram, ctx);
    GuestCall{rdram, ctx}.arg(kMenuCamera).arg(1u).call(velm_camera_load_view);
    GuestCall{rdram, ctx}.arg(0u).call(velm_camera_load_projection);
    velm_stage_map_draw_map(rdram, ctx);
    GuestCall{rdram, ctx}.call(velm_stage_map_draw_walker);
    velm_stage_map_draw_header(rdram, ctx);
    velm_stage_map_draw_quit_prompt(rdram, ctx);
    velm_stage_map_draw_models(rdram, ctx);
    velm_stage_map_draw_info_panel(rdram, ctx);
    GuestCall{rdram, ctx}.call_at(game::section01::fn::velm_message_draw);
    velm_stage_map_draw_arrows(rdram, ctx);
    velm_native_widescreen_layer_end(rdram, ctx, kScreenLayer);
}
