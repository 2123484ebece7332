// Text in the common overlay's font. The 4-bit texels of a cell are loaded as bytes, so the load's
// horizontal texel coordinates are halved; the render tile then reads them as 4-bit indices into
// the 16 colours loaded at texture-memory word 256. The localization hooks stand at the three
// points where a translation can take over: the string, the code's cell and the glyph.
#include "game/section01/text_drawing.h"

#include "game/section00/display_list.h"
#include "game/section00/game_modes.h"
#include "game/section00/resource_manager.h"
#include "game/section00/service_wrappers.h"
#include "game/section01/text_slots.h"
#include "runtime/guest_arith.h"
#include "runtime/guest_call.h"
#include "runtime/native_hook_site.h"
#include "runtime/native_hooks/windows_and_text.h"

#include <cstdint>

using namespace game::section01;
using game::section00::dl_append;
namespace gbi = game::section00::gbi;

namespace {

constexpr std::uint32_t kFontSheetItem = 2551;
constexpr std::uint32_t kIndicatorItem = 774;
constexpr std::uint32_t kFontSheetHandle = 0x801B8EBC;
constexpr std::uint32_t kIndicatorHandle = 0x801B8D24;
// The text palettes' items, in the order they are loaded.
constexpr struct {
    std::uint32_t item;
    std::uint32_t handle_word;
} kPaletteItems[] = {
    {2552, kPaletteAHandle}, {2553, kPaletteBHandle}, {2555, kPaletteDHandle}, {2554, kPaletteCHandle}};

constexpr std::uint16_t kStringEnd = 0;
constexpr std::uint16_t kCodeTableEnd = 0xFFFF;
// Strings come from the cartridge or from a translation: the longest drawn is far beyond any line
// the screen can show, so a string that lost its end stops there.
constexpr std::uint32_t kMaxStringCodes = 256;

constexpr std::uint32_t kRenderTextureEdge = 0x0F0A7008;
// 8-bit indexed, 96 bytes a row
constexpr std::uint32_t kFontImage = gbi::set_texture_image(gbi::texel::kColorIndex, gbi::texel::k8Bit, 96);
constexpr std::uint32_t kFontLoadTile = gbi::set_tile_w0(gbi::texel::kColorIndex, gbi::texel::k8Bit, 1, 0);
constexpr std::uint32_t kFontRenderTile = gbi::set_tile_w0(gbi::texel::kColorIndex, gbi::texel::k4Bit, 1, 0);
constexpr std::uint32_t kCellTileSize = gbi::tile_coordinates_w1(0, 11 << 2, 11 << 2);  // (0, 0)-(11, 11)

std::uint32_t asset_data(GuestMemory mem, std::uint32_t handle) {
    return game::section00::asset_records(mem)[handle].data;
}

std::uint32_t load_item(std::uint8_t* rdram, guest_context* ctx, std::uint32_t item) {
    return GuestCall{rdram, ctx}.arg(game::section00::kMainRomItemTable).arg(item).call(velm_load_rom_item).v0();
}

}  // namespace

std::uint32_t game::section01::text_palette(GuestMemory mem, std::uint32_t handle_word) {
    return asset_data(mem, mem.u32(handle_word));
}

void game::section01::draw_font_glyph(std::uint8_t* rdram, guest_context* ctx, std::int32_t cx, std::int32_t cy,
                                      float x, float y) {
    const GuestMemory mem{rdram};
    GuestCall{rdram, ctx}
        .arg(cx)
        .arg(cy)
        .arg_float_bits(x)
        .arg_float_bits(y)
        .arg(mem.u32(kFontTexels))
        .arg(mem.u32(kFontPalette))
        .call(velm_text_draw_glyph);
}

// The cell's column and row by the console's division, which rounds toward zero.
void game::section01::draw_cell_glyph(std::uint8_t* rdram, guest_context* ctx, std::int32_t cell, float x, float y) {
    const GuestDivResult place = guest_div(cell, kCellsPerRow);
    draw_font_glyph(rdram, ctx, kCellPixels * static_cast<std::int32_t>(place.hi),
                    kCellPixels * static_cast<std::int32_t>(place.lo), x, y);
}

void velm_dl_emit_2d_setup(std::uint8_t* rdram, guest_context*) {
    const GuestMemory mem{rdram};
    dl_append(mem, gbi::kPipeSync, 0);
    dl_append(mem, gbi::kOtherModeCycleType, gbi::kCycleOne);
    dl_append(mem, gbi::kGeometryClearShading, 0);
    dl_append(mem, gbi::kGeometrySet, gbi::kGeometryLit3D);
    dl_append(mem, gbi::kOtherModeTexturePersp, 0);
    dl_append(mem, gbi::kOtherModeRender, kRenderTextureEdge);
    dl_append(mem, gbi::kSetCombine, gbi::kCombineTexel0);
    dl_append(mem, gbi::kOtherModeColorDither, gbi::kColorDitherOff);
    dl_append(mem, gbi::kOtherModeTextureFilter, gbi::kFilterPoint);
}

void velm_text_draw_glyph(std::uint8_t* rdram, guest_context* ctx) {
    if (velm_native_localized_glyph(rdram, ctx)) {
        return;
    }
    const GuestArgs args{rdram, ctx};
    const std::int32_t cx = args.s32(0);
    const std::int32_t cy = args.s32(1);
    const float x = args.float_bits(2);
    const float y = args.float_bits(3);
    const std::uint32_t texels = args.u32(4);
    const std::uint32_t palette = args.u32(5);
    const GuestMemory mem{rdram};
    dl_append(mem, gbi::kOtherModeTextureLut, gbi::kTextureLutRgba16);
    dl_append(mem, gbi::kSetTextureImagePalette, palette);
    dl_append(mem, gbi::kTileSync, 0);
    dl_append(mem, gbi::kSetTilePalette, gbi::kTile7);
    dl_append(mem, gbi::kLoadSync, 0);
    dl_append(mem, gbi::kLoadTlut, gbi::kLoadTlut16Colours);
    dl_append(mem, gbi::kPipeSync, 0);
    dl_append(mem, kFontImage, texels);
    dl_append(mem, kFontLoadTile, gbi::kTile7);
    dl_append(mem, gbi::kLoadSync, 0);
    dl_append(mem, gbi::tile_coordinates_w0(gbi::op::kLoadTile, cx * 2, cy * 4),
              gbi::tile_coordinates_w1(7, (cx + 11) * 2, (cy + 11) * 4));
    dl_append(mem, gbi::kPipeSync, 0);
    dl_append(mem, kFontRenderTile, 0);
    dl_append(mem, gbi::tile_coordinates_w0(gbi::op::kSetTileSize, cx * 4, cy * 4),
              gbi::tile_coordinates_w1(0, (cx + 11) * 4, (cy + 11) * 4));
    dl_append(mem, gbi::kSetTileSize, kCellTileSize);
    const auto fixed = [](float v) { return guest_trunc_w(v * 4.0f); };
    dl_append(mem, gbi::kTextureRect | gbi::rectangle_corner_fixed(fixed(x + 12.0f), fixed(y + 12.0f)),
              gbi::rectangle_corner_fixed(fixed(x), fixed(y)));
    dl_append(mem, gbi::kRdpHalf1, 0);
    dl_append(mem, gbi::kRdpHalf2, gbi::kTextureRectangleUnitSteps);
}

void velm_text_code_to_cell(std::uint8_t* rdram, guest_context* ctx) {
    if (velm_native_localized_code_cell(rdram, ctx)) {
        return;
    }
    const GuestMemory mem{rdram};
    const std::uint16_t code = text_code(mem, GuestArgs{rdram, ctx}.u32(0));
    for (std::uint32_t cell = 0; cell < kFontCodeTableEntries; ++cell) {
        const std::uint16_t entry = mem.u16(kFontCodeTable + 2 * cell);
        if (entry == kCodeTableEnd) {
            break;
        }
        if (entry == code) {
            guest_return_s32(ctx, static_cast<std::int32_t>(cell));
            return;
        }
    }
    guest_return_s32(ctx, -1);
}

// Codes without a cell still take their place on the line.
void velm_text_draw_string(std::uint8_t* rdram, guest_context* ctx) {
    std::uint32_t address = 0;
    {
        NativeHookSite site{ctx};
        velm_native_localize_string(rdram, ctx);
        address = site.a0;
    }
    const GuestArgs args{rdram, ctx};
    std::int32_t x = args.s32(1);
    const std::int32_t y = args.s32(2);
    const GuestMemory mem{rdram};
    // A string's address comes from tables a mod may patch: one outside guest RAM draws nothing.
    for (std::uint32_t drawn = 0;
         drawn < kMaxStringCodes && guest_range_in_window(address, 2) && text_code(mem, address) != kStringEnd;
         ++drawn) {
        const std::int32_t cell = GuestCall{rdram, ctx}.arg(address).call(velm_text_code_to_cell).s_v0();
        if (cell != -1) {
            draw_cell_glyph(rdram, ctx, cell, static_cast<float>(x), static_cast<float>(y));
        }
        address += 2;
        x += kCellPixels;
    }
}

void velm_text_load_assets(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const std::uint32_t sheet = load_item(rdram, ctx, kFontSheetItem);
    mem.set_u32(kFontSheetHandle, sheet);
    mem.set_u32(kFontTexels, GuestCall{rdram, ctx}.arg(asset_data(mem, sheet)).call(velm_image_block_pixels).v0());
    for (const auto& palette : kPaletteItems) {
        mem.set_u32(palette.handle_word, load_item(rdram, ctx, palette.item));
    }
    mem.set_u32(kFontPalette, text_palette(mem, kPaletteAHandle));
    const std::uint32_t indicator = load_item(rdram, ctx, kIndicatorItem);
    mem.set_u32(kIndicatorHandle, indicator);
    const std::uint32_t image = asset_data(mem, indicator);
    mem.set_u32(kIndicatorTexels, GuestCall{rdram, ctx}.arg(image).call(velm_image_block_pixels).v0());
    mem.set_u32(kIndicatorPalette, GuestCall{rdram, ctx}.arg(image).call(velm_image_block_palette).v0());
    GuestCall{rdram, ctx}.call(velm_text_slots_clear_all);
}

// Schedules one release of each text image for the asset table's next sweep (the kernel's
// velm_asset_release_later); the palettes C and D are left out.
void velm_text_assets_add_ref(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    for (const std::uint32_t handle : {kFontSheetHandle, kPaletteAHandle, kPaletteBHandle, kIndicatorHandle}) {
        GuestCall{rdram, ctx}.arg(mem.u32(handle)).call(velm_asset_release_later);
    }
}
