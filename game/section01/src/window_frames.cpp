// The window frames. A piece is drawn as one texture rectangle whose render tile has no mask, so
// the rasteriser clamps at the piece's last texel row and column: its outer corner makes the
// frame's corner and its inner edge stretches into the sides and the interior.
#include "game/section01/window_frames.h"

#include "game/section00/display_list.h"
#include "game/section00/game_modes.h"
#include "game/section00/resource_manager.h"
#include "game/section00/service_wrappers.h"
#include "runtime/guest_call.h"

#include <cstdint>

using namespace game::section01;
using game::section00::dl_append;
namespace gbi = game::section00::gbi;

namespace {

constexpr std::uint32_t kLargeFrameFirstItem = 2556;
constexpr std::uint32_t kSmallFrameFirstItem = 2560;
constexpr std::uint32_t kPieces = 4;
enum Piece : std::uint32_t { kTopLeft = 0, kBottomLeft = 1, kTopRight = 2, kBottomRight = 3 };
constexpr Piece kDrawOrder[kPieces] = {kTopLeft, kTopRight, kBottomLeft, kBottomRight};

// 4-bit indexed, tile 0, palette 0, no mask; | line
constexpr std::uint32_t kSetRenderTile = gbi::set_tile_w0(gbi::texel::kColorIndex, gbi::texel::k4Bit, 0, 0);
// 8-bit indexed, tile 7; | line
constexpr std::uint32_t kSetLoadTile = gbi::set_tile_w0(gbi::texel::kColorIndex, gbi::texel::k8Bit, 0, 0);
// 8-bit indexed; | width - 1
constexpr std::uint32_t kTextureImage8 = gbi::set_texture_image(gbi::texel::kColorIndex, gbi::texel::k8Bit, 1);

// What tells the two frames apart: the piece size, and so the split of the frame and the loads.
struct FrameStyle {
    std::uint32_t handles;
    std::int32_t split_x;
    std::int32_t split_y;
    std::uint32_t alpha;
    std::uint32_t load_width;   // bytes of a texel row, as the width of an 8-bit load
    std::uint32_t tile_line;    // texture-memory words of a row, in the tile commands' line field
    std::uint32_t load_extent;  // the load's lower-right corner
    std::uint32_t tile_size;    // the render tile's lower-right corner
};

constexpr FrameStyle kLargeFrame{kLargeFrameHandles, 32, 18, 0x90, 16, 0x400, 0x0703E044, 0x0007C044};
constexpr FrameStyle kSmallFrame{kSmallFrameHandles, 16, 8, 0xC0, 8, 0x200, 0x0701E01C, 0x0003C01C};

struct Rectangle {
    std::int32_t x0, y0, x1, y1;
};

void load_frame_assets(std::uint8_t* rdram, guest_context* ctx, std::uint32_t handles, std::uint32_t first_item) {
    const GuestMemory mem{rdram};
    for (std::uint32_t piece = 0; piece < kPieces; ++piece) {
        const std::uint32_t handle = GuestCall{rdram, ctx}
                                         .arg(game::section00::kMainRomItemTable)
                                         .arg(first_item + piece)
                                         .call(velm_load_rom_item)
                                         .v0();
        mem.set_u16(handles + 2 * piece, static_cast<std::uint16_t>(handle));
    }
}

void draw_piece(std::uint8_t* rdram, guest_context* ctx, const FrameStyle& style, Piece piece, const Rectangle& r) {
    const GuestMemory mem{rdram};
    const std::uint32_t block = game::section00::asset_records(mem)[mem.u16(style.handles + 2 * piece)].data;
    const std::uint32_t palette = GuestCall{rdram, ctx}.arg(block).call(velm_image_block_palette).v0();
    const std::uint32_t texels = GuestCall{rdram, ctx}.arg(block).call(velm_image_block_pixels).v0();
    dl_append(mem, gbi::kSetTextureImagePalette, palette);
    dl_append(mem, gbi::kTileSync, 0);
    dl_append(mem, gbi::kSetTilePalette, gbi::kTile7);
    dl_append(mem, gbi::kLoadSync, 0);
    dl_append(mem, gbi::kLoadTlut, gbi::kLoadTlut16Colours);
    dl_append(mem, gbi::kPipeSync, 0);
    dl_append(mem, kTextureImage8 | (style.load_width - 1), texels);
    dl_append(mem, kSetLoadTile | style.tile_line, gbi::kTile7);
    dl_append(mem, gbi::kLoadSync, 0);
    dl_append(mem, gbi::kLoadTile, style.load_extent);
    dl_append(mem, gbi::kPipeSync, 0);
    dl_append(mem, kSetRenderTile | style.tile_line, 0);
    dl_append(mem, gbi::kSetTileSize, style.tile_size);
    dl_append(mem, gbi::kSetTileSize, style.tile_size);
    dl_append(mem, gbi::kTextureRect | gbi::rectangle_corner(r.x1, r.y1), gbi::rectangle_corner(r.x0, r.y0));
    dl_append(mem, gbi::kRdpHalf1, 0);
    dl_append(mem, gbi::kRdpHalf2, gbi::kTextureRectangleUnitSteps);
}

void draw_frame(std::uint8_t* rdram, guest_context* ctx, const FrameStyle& style) {
    const GuestArgs args{rdram, ctx};
    const std::int32_t x = args.s32(1);
    const std::int32_t y = args.s32(2);
    const bool edges = args.u32(0) != 0;
    const std::int32_t x1 = edges ? args.s32(3) : x + args.s32(3);
    const std::int32_t y1 = edges ? args.s32(4) : y + args.s32(4);
    const std::int32_t split_x = x1 - style.split_x;
    const std::int32_t split_y = y1 - style.split_y;
    const Rectangle pieces[kPieces] = {
        {x, y, split_x, split_y},    // top-left
        {x, split_y, split_x, y1},   // bottom-left
        {split_x, y, x1, split_y},   // top-right
        {split_x, split_y, x1, y1},  // bottom-right
    };
    const GuestMemory mem{rdram};
    dl_append(mem, gbi::kPipeSync, 0);
    dl_append(mem, gbi::kOtherModeCycleType, gbi::kCycleOne);
    dl_append(mem, gbi::kGeometryClearShading, 0);
    dl_append(mem, gbi::kGeometrySet, gbi::kGeometryLit3D);
    dl_append(mem, gbi::kOtherModeRender, gbi::kRenderTranslucentSurface);
    dl_append(mem, gbi::kCombineTexel0TimesPrimitive.w0, gbi::kCombineTexel0TimesPrimitive.w1);
    dl_append(mem, gbi::kSetPrimColor, gbi::kPrimitiveWhite | style.alpha);
    dl_append(mem, gbi::kOtherModeTexturePersp, 0);
    dl_append(mem, gbi::kOtherModeColorDither, gbi::kColorDitherOff);
    dl_append(mem, gbi::kOtherModeTextureFilter, gbi::kFilterBilinear);
    dl_append(mem, gbi::kOtherModeTextureLut, gbi::kTextureLutRgba16);
    for (const Piece piece : kDrawOrder) {
        draw_piece(rdram, ctx, style, piece, pieces[piece]);
    }
}

}  // namespace

void velm_window_frame_load_assets(std::uint8_t* rdram, guest_context* ctx) {
    load_frame_assets(rdram, ctx, kLargeFrameHandles, kLargeFrameFirstItem);
}

void velm_window_load_assets(std::uint8_t* rdram, guest_context* ctx) {
    load_frame_assets(rdram, ctx, kSmallFrameHandles, kSmallFrameFirstItem);
}

void velm_window_draw_frame(std::uint8_t* rdram, guest_context* ctx) { draw_frame(rdram, ctx, kLargeFrame); }

void velm_window_draw_frame_b(std::uint8_t* rdram, guest_context* ctx) { draw_frame(rdram, ctx, kSmallFrame); }
