// The screen wipe. The world's update steps it once per tick and its main draw draws it; in native
// frames the native presentation steps it instead, by the slice's share of a tick.
#include "game/section03/screen_wipe.h"

#include "game/section00/display_list.h"
#include "game/section00/game_modes.h"
#include "game/section00/resource_manager.h"
#include "game/section00/service_wrappers.h"
#include "runtime/guest_arith.h"
#include "runtime/guest_call.h"
#include "runtime/native_hooks/screen_layers.h"
#include "runtime/native_hooks/windows_and_text.h"
#include "runtime/native_hooks/world_module.h"

#include <cstdint>

using namespace game::section03;
namespace gbi = game::section00::gbi;
using game::section00::dl_append;

namespace {

constexpr std::uint32_t kMaskItem = 2564;
constexpr std::uint32_t kWipeLayer = 14;
constexpr std::uint32_t kUiScreenBit = 2;
constexpr float kScreenRight = 320.0f;
constexpr float kScreenBottom = 240.0f;
constexpr float kCentreX = 160.0f;
constexpr float kCentreY = 120.0f;
constexpr float kFullHalfSize = 300.0f;

// The mask: 8-bit intensity loaded as 16 texels a row, sampled as a 32 x 32 4-bit tile.
constexpr std::uint32_t kSetTextureImageI8Width16 =
    gbi::set_texture_image(gbi::texel::kIntensity, gbi::texel::k8Bit, 16);
constexpr std::uint32_t kSetLoadTileI8 = gbi::set_tile_w0(gbi::texel::kIntensity, gbi::texel::k8Bit, 2, 0);
constexpr std::uint32_t kLoadTile32x32 = gbi::tile_coordinates_w1(7, 15 << 2 | 2, 31 << 2);  // 15.5 x 31 in 10.2
constexpr std::uint32_t kSetRenderTileI4 = gbi::set_tile_w0(gbi::texel::kIntensity, gbi::texel::k4Bit, 2, 0);
constexpr std::uint32_t kTileSize32x32 = gbi::tile_coordinates_w1(0, 31 << 2, 31 << 2);

bool opens(std::int16_t kind) { return kind == wipe::kIrisOpening || kind == wipe::kLetterboxOpening; }

void append_fill(GuestMemory mem, std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) {
    const auto clamp = [](std::int32_t v) { return static_cast<std::uint32_t>(v < 0 ? 0 : v); };
    dl_append(mem, gbi::kFillRect | gbi::rectangle_corner(clamp(right), clamp(bottom)),
              gbi::rectangle_corner(clamp(left), clamp(top)));
}

// A texture-rectangle coordinate in 10.2 fixed point, clamped at the screen's edge.
std::uint32_t rect_coordinate(std::int32_t pixels) {
    const auto v = static_cast<std::int16_t>(pixels * 4);
    return static_cast<std::uint32_t>(v < 0 ? 0 : v) & 0xFFC;
}

// How far the texture start moves for the part of the rectangle clipped at the screen's edge.
std::int32_t clipped_start(std::int32_t pixels, std::int32_t step) {
    const std::int32_t edge = pixels * 4;
    if (edge >= 0) {
        return 0;
    }
    std::int32_t moved = (edge * step) >> 7;
    moved = step < 0 ? (moved < 0 ? 0 : moved) : (moved > 0 ? 0 : moved);
    return -moved;
}

void append_iris(GuestMemory mem, std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1) {
    const float width = static_cast<float>(x1 - x0);
    const float texels_per_pixel = width == 0.0f ? 0.01f : width * 0.03125f;
    const std::int32_t step = guest_trunc_w(1024.0f / texels_per_pixel);
    dl_append(mem, gbi::kTextureRect | gbi::rectangle_corner_fixed(rect_coordinate(x1), rect_coordinate(y1)),
              gbi::rectangle_corner_fixed(rect_coordinate(x0), rect_coordinate(y0)));
    dl_append(mem, gbi::kRdpHalf1,
              static_cast<std::uint32_t>(clipped_start(x0, step)) << 16 |
                  (static_cast<std::uint32_t>(clipped_start(y0, step)) & 0xFFFF));
    dl_append(mem, gbi::kRdpHalf2,
              static_cast<std::uint32_t>(step) << 16 | (static_cast<std::uint32_t>(step) & 0xFFFF));
    if (y0 > 0) {
        append_fill(mem, 0, 0, 320, y0);
    }
    if (y1 < 240) {
        append_fill(mem, 0, y1, 320, 240);
    }
    if (x0 > 0) {
        append_fill(mem, 0, y0, x0, y1);
    }
    if (x1 < 320) {
        append_fill(mem, x1, y0, 320, y1);
    }
}

// Bands 3 pixels high from the window's edges outward, more opaque the further out; the last
// covers the rest of the screen.
void append_letterbox(GuestMemory mem, std::uint32_t red, std::uint32_t green, std::int32_t y0, std::int32_t y1) {
    for (std::int32_t c = 255; c >= 5; c -= 5) {
        const std::int32_t d = 3 * (c / 5);
        dl_append(mem, gbi::kSetPrimColor,
                  red << 24 | green << 16 | static_cast<std::uint32_t>(c) << 8 | static_cast<std::uint32_t>(255 - c));
        if (c == 5) {
            append_fill(mem, 0, 0, 320, y0 + d);
            append_fill(mem, 0, y1 - d, 320, 240);
        } else {
            append_fill(mem, 0, y0 + d - 3, 320, y0 + d);
            append_fill(mem, 0, y1 - d, 320, y1 - d + 3);
        }
    }
}

void stop(GuestMemory mem, std::int16_t kind) {
    mem.set_s16(wipe::kLength, 1);
    mem.set_u16(wipe::kCounter, 0);
    mem.set_s16(wipe::kRunning, 0);
    mem.set_s16(wipe::kKind, kind);
}

}  // namespace

void velm_wipe_init(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    mem.set_s16(wipe::kRunning, 0);
    mem.set_s16(wipe::kLength, 0);
    mem.set_u16(wipe::kCounter, 0);
    mem.set_s16(wipe::kKind, wipe::kIrisOpening);
    mem.set_f32(wipe::kX0, 0.0f);
    mem.set_f32(wipe::kY0, 0.0f);
    mem.set_f32(wipe::kX1, kScreenRight);
    mem.set_f32(wipe::kY1, kScreenBottom);
    mem.set_u8(wipe::kRed, 0);
    mem.set_u8(wipe::kGreen, 0);
    mem.set_u8(wipe::kBlue, 0);
    mem.set_s16(wipe::kAlpha, 255);
    const std::uint32_t asset = GuestCall{rdram, ctx}.arg(0).arg(kMaskItem).call(velm_load_rom_item).v0();
    mem.set_u32(wipe::kMaskAsset, asset);
}

void velm_wipe_is_running(std::uint8_t* rdram, guest_context* ctx) {
    guest_return(ctx, GuestMemory{rdram}.s16(wipe::kRunning) != 0 ? 1 : 0);
}

void velm_wipe_start(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    if (mem.s16(wipe::kRunning) != 0) {
        return;
    }
    mem.set_s16(wipe::kLength, static_cast<std::int16_t>(args.u32(0)));
    mem.set_s16(wipe::kRunning, 1);
    mem.set_u16(wipe::kCounter, 0);
    mem.set_s16(wipe::kKind, static_cast<std::int16_t>(args.u32(1)));
}

void velm_wipe_reset_to_kind_1(std::uint8_t* rdram, guest_context*) { stop(GuestMemory{rdram}, wipe::kIrisClosing); }

void velm_wipe_reset(std::uint8_t* rdram, guest_context*) { stop(GuestMemory{rdram}, wipe::kIrisOpening); }

// A closing wipe holds the closed box once its length is over; its counter runs on, and as the
// counter is compared as a signed halfword, 32,767 ticks later the box is computed from it again.
void velm_wipe_update(std::uint8_t* rdram, guest_context*) {
    if (velm_native_screen_wipe_step(rdram)) {
        return;
    }
    velm_native_ui_mark_screen(rdram, kUiScreenBit);
    const GuestMemory mem{rdram};
    if (mem.s16(wipe::kRunning) != 1) {
        return;
    }
    const auto counter = static_cast<std::uint16_t>(mem.u16(wipe::kCounter) + 1);
    mem.set_u16(wipe::kCounter, counter);
    const std::int16_t length = mem.s16(wipe::kLength);
    const std::int16_t kind = mem.s16(wipe::kKind);
    if (static_cast<std::int16_t>(counter) > length) {
        if (opens(kind)) {
            mem.set_s16(wipe::kRunning, 0);
        }
        return;
    }
    const float t = static_cast<float>(static_cast<std::int16_t>(counter)) / static_cast<float>(length);
    const float half = opens(kind) ? kFullHalfSize * t : kFullHalfSize * (1.0f - t);
    mem.set_f32(wipe::kX0, kCentreX - half);
    mem.set_f32(wipe::kY0, kCentreY - half);
    mem.set_f32(wipe::kX1, half + kCentreX);
    mem.set_f32(wipe::kY1, half + kCentreY);
}

void velm_wipe_draw(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    if (mem.s16(wipe::kRunning) == 0) {
        return;
    }
    const auto edge = [&](std::uint32_t address) {
        return static_cast<std::uint32_t>(static_cast<std::int16_t>(guest_trunc_w(mem.f32(address))));
    };
    GuestCall{rdram, ctx}
        .arg(mem.u8(wipe::kRed))
        .arg(mem.u8(wipe::kGreen))
        .arg(mem.u8(wipe::kBlue))
        .arg(static_cast<std::uint32_t>(mem.s16(wipe::kAlpha)))
        .arg(edge(wipe::kX0))
        .arg(edge(wipe::kY0))
        .arg(edge(wipe::kX1))
        .arg(edge(wipe::kY1))
        .arg(static_cast<std::uint32_t>(mem.s16(wipe::kKind)))
        .call(velm_wipe_draw_box);
}

void velm_wipe_draw_box(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const std::uint32_t red = args.u32(0) & 0xFF;
    const std::uint32_t green = args.u32(1) & 0xFF;
    const std::uint32_t blue = args.u32(2) & 0xFF;
    const std::uint32_t alpha = args.u32(3) & 0xFF;
    const auto x0 = static_cast<std::int16_t>(args.u32(4));
    const auto y0 = static_cast<std::int16_t>(args.u32(5));
    const auto x1 = static_cast<std::int16_t>(args.u32(6));
    const auto y1 = static_cast<std::int16_t>(args.u32(7));
    const auto kind = static_cast<std::int16_t>(args.u32(8));
    velm_native_widescreen_layer_begin(rdram, ctx, kWipeLayer);
    const GuestMemory mem{rdram};
    const std::uint32_t mask = game::section00::asset_records(mem)[mem.u32(wipe::kMaskAsset)].data;
    const std::uint32_t pixels = GuestCall{rdram, ctx}.arg(mask).call(velm_image_block_pixels).v0();
    dl_append(mem, gbi::kPipeSync, 0);
    dl_append(mem, gbi::kOtherModeCycleType, gbi::kCycleOne);
    dl_append(mem, gbi::kGeometryClearShading, 0);
    dl_append(mem, gbi::kGeometrySet, gbi::kGeometryShadedRect);
    dl_append(mem, gbi::kOtherModeTextureFilter, gbi::kFilterBilinear);
    dl_append(mem, gbi::kOtherModeColorDither, gbi::kColorDitherBayer);
    dl_append(mem, gbi::kOtherModeRender, gbi::kRenderTranslucentSurfaceAa);
    dl_append(mem, gbi::kSetPrimColor, red << 24 | green << 16 | blue << 8 | alpha);
    dl_append(mem, gbi::kCombineTexel0TimesPrimitive.w0, gbi::kCombineTexel0TimesPrimitive.w1);
    dl_append(mem, gbi::kOtherModeTextureLut, gbi::kTextureLutNone);
    dl_append(mem, kSetTextureImageI8Width16, pixels);
    dl_append(mem, kSetLoadTileI8, gbi::kTile7);
    dl_append(mem, gbi::kLoadSync, 0);
    dl_append(mem, gbi::kLoadTile, kLoadTile32x32);
    dl_append(mem, gbi::kPipeSync, 0);
    dl_append(mem, kSetRenderTileI4, 0);
    dl_append(mem, gbi::kSetTileSize, kTileSize32x32);
    dl_append(mem, gbi::kSetTileSize, kTileSize32x32);
    if (kind < wipe::kLetterboxOpening) {
        append_iris(mem, x0, y0, x1, y1);
    } else {
        append_letterbox(mem, red, green, y0, y1);
    }
    velm_native_widescreen_layer_end(rdram, ctx, kWipeLayer);
}
