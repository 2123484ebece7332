// The pause panel and the framework's unused rectangle routines. Everything here is 2D drawing in
// the 320 x 240 screen, appended at the display-list head.
#include "game/section20/minigame_panel.h"

#include "game/section00/display_list.h"
#include "game/section00/render_state.h"
#include "game/section20/addresses.h"
#include "game/section20/minigame_sprites.h"
#include "runtime/guest_arith.h"
#include "runtime/guest_call.h"

namespace s0 = game::section00;
namespace gbi = game::section00::gbi;
using namespace game::section20;

namespace minigame_panel {

constexpr std::uint32_t kMenuCursor = 0x801C334C;  // texels, then the palette at:
constexpr std::uint32_t kMenuCursorPalette = 0x801C33F4;
constexpr std::uint32_t kConfirmCursor = 0x801C339C;
constexpr std::uint32_t kConfirmCursorPalette = 0x801C3470;
// The cursor frame for each value of the cursor tick (section data from the cartridge).
// Alias: velm_minigame_cursor_frames.
constexpr std::uint32_t kCursorFrames = 0x801C1F9C;

constexpr std::uint32_t kPanelAlpha = 192;
// A panel piece is 16 x 8 texels, loaded as 8 x 8 pairs of 4-bit texels.
constexpr std::uint32_t kPieceWidth = 16;
constexpr std::uint32_t kPieceHeight = 8;
constexpr std::uint32_t kPieceLoadEnd = formats::gbi::tile_coordinates_w1(7, 30, 28);
constexpr std::uint32_t kPieceTileEnd = formats::gbi::tile_coordinates_w1(0, 60, 28);

constexpr std::uint32_t kCursorSize = 16;
constexpr std::uint32_t kPictureHeight = 16;

struct PanelPiece {
    std::uint32_t asset;  // index into the panel's asset records
    bool right_column;
    bool bottom_row;
};
constexpr PanelPiece kPanelPieces[] = {{0, false, false}, {2, true, false}, {1, false, true}, {3, true, true}};

void panel_piece(std::uint8_t* rdram, guest_context* ctx, const PanelPiece& piece, std::int32_t left, std::int32_t top,
                 std::int32_t right, std::int32_t bottom) {
    using namespace formats::gbi;
    const GuestMemory mem{rdram};
    const std::uint32_t block = asset_data(mem, static_cast<std::uint16_t>(mem.s16(kPanelAssets + 2 * piece.asset)));
    const std::uint32_t pixels = image_pixels(rdram, ctx, block);
    const std::uint32_t palette = image_palette(rdram, ctx, block);
    const std::int32_t x0 = piece.right_column ? right - static_cast<std::int32_t>(kPieceWidth) : left;
    const std::int32_t x1 = piece.right_column ? right : right - static_cast<std::int32_t>(kPieceWidth);
    const std::int32_t y0 = piece.bottom_row ? bottom - static_cast<std::int32_t>(kPieceHeight) : top;
    const std::int32_t y1 = piece.bottom_row ? bottom : bottom - static_cast<std::int32_t>(kPieceHeight);
    const auto quarter = [](std::int32_t pixels_) { return static_cast<std::uint32_t>(4 * pixels_); };

    append_palette_load(mem, palette);
    s0::dl_append(mem, set_texture_image(texel::kColorIndex, texel::k8Bit, kPieceWidth / 2), pixels);
    s0::dl_append(mem, set_tile_w0(texel::kColorIndex, texel::k8Bit, 1, 0), gbi::kTile7);
    s0::dl_append(mem, gbi::kLoadSync, 0);
    s0::dl_append(mem, gbi::kLoadTile, kPieceLoadEnd);
    s0::dl_append(mem, gbi::kPipeSync, 0);
    s0::dl_append(mem, set_tile_w0(texel::kColorIndex, texel::k4Bit, 1, 0), 0);
    s0::dl_append(mem, gbi::kSetTileSize, kPieceTileEnd);
    s0::dl_append(mem, gbi::kSetTileSize, kPieceTileEnd);
    s0::dl_append(
        mem, gbi::kTextureRect | Rectangle::LowerRightX::put(quarter(x1)) | Rectangle::LowerRightY::put(quarter(y1)),
        rectangle_corner_fixed(quarter(x0) & Rectangle::UpperLeftX::kMask, quarter(y0) & Rectangle::UpperLeftY::kMask));
    s0::dl_append(mem, gbi::kRdpHalf1, 0);
    s0::dl_append(mem, gbi::kRdpHalf2, gbi::kTextureRectangleUnitSteps);
}

// The frame of the cursor animation for the current tick. The frame table is cartridge data: a
// frame outside the five loaded ones shows the first instead of reading past the cursor records.
std::uint32_t cursor_frame_asset(GuestMemory mem, bool animated) {
    std::uint32_t frame = 0;
    if (animated) {
        frame =
            static_cast<std::uint16_t>(mem.s16(kCursorFrames + 2 * static_cast<std::uint32_t>(mem.s32(kCursorTick))));
        if (frame >= kCursorFrameCount) {
            frame = 0;
        }
    }
    return mem.u32(kCursorAssets + 4 * frame);
}

void draw_cursor(std::uint8_t* rdram, guest_context* ctx, bool animated, std::uint32_t texels_word,
                 std::uint32_t palette_word, float x, float y) {
    const GuestMemory mem{rdram};
    const std::uint32_t block = asset_data(mem, cursor_frame_asset(mem, animated));
    mem.set_u32(texels_word, image_pixels(rdram, ctx, block));
    mem.set_u32(palette_word, image_palette(rdram, ctx, block));
    draw_picture(rdram, ctx, x, y, kCursorSize, kCursorSize, mem.u32(texels_word), mem.u32(palette_word));
}

// A fill rectangle of whole pixels, 10 bits each coordinate.
void fill_rectangle(GuestMemory mem, std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1) {
    s0::dl_append(
        mem,
        gbi::kFillRect | formats::gbi::rectangle_corner(static_cast<std::uint32_t>(x1), static_cast<std::uint32_t>(y1)),
        formats::gbi::rectangle_corner(static_cast<std::uint32_t>(x0), static_cast<std::uint32_t>(y0)));
}

}  // namespace minigame_panel

void velm_minigame_draw_panel(std::uint8_t* rdram, guest_context* ctx) {
    using namespace minigame_panel;
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    const bool corners = args.u32(0) != 0;
    const std::int32_t left = args.s32(1);
    const std::int32_t top = args.s32(2);
    const std::int32_t right = corners ? args.s32(3) : left + args.s32(3);
    const std::int32_t bottom = corners ? args.s32(4) : top + args.s32(4);

    s0::dl_append(mem, gbi::kPipeSync, 0);
    s0::dl_append(mem, gbi::kOtherModeCycleType, gbi::kCycleOne);
    s0::dl_append(mem, gbi::kGeometryClearShading, 0);
    s0::dl_append(mem, gbi::kGeometrySet, gbi::kGeometryLit3D);
    s0::dl_append(mem, gbi::kOtherModeRender, gbi::kRenderTranslucentSurface);
    s0::dl_append(mem, gbi::kCombineTexel0TimesPrimitive.w0, gbi::kCombineTexel0TimesPrimitive.w1);
    s0::dl_append(mem, gbi::kSetPrimColor, gbi::kPrimitiveWhite | kPanelAlpha);
    s0::dl_append(mem, gbi::kOtherModeTexturePersp, 0);
    s0::dl_append(mem, gbi::kOtherModeColorDither, gbi::kColorDitherOff);
    s0::dl_append(mem, gbi::kOtherModeTextureFilter, gbi::kFilterBilinear);
    s0::dl_append(mem, gbi::kOtherModeTextureLut, gbi::kTextureLutRgba16);
    for (const PanelPiece& piece : kPanelPieces) {
        panel_piece(rdram, ctx, piece, left, top, right, bottom);
    }
}

void velm_minigame_draw_box(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    const std::int32_t x0 = args.s32(0);
    const std::int32_t y0 = args.s32(1);
    const std::int32_t x1 = args.s32(2);
    const std::int32_t y1 = args.s32(3);
    s0::dl_append(mem, gbi::kPipeSync, 0);
    s0::dl_append(mem, gbi::kOtherModeCycleType, gbi::kCycleOne);
    s0::dl_append(mem, gbi::kGeometryClearShading, 0);
    s0::dl_append(mem, gbi::kGeometrySet, gbi::kGeometryShadedRect);
    s0::dl_append(mem, gbi::kSetCombine, gbi::kCombinePrimitive);
    s0::dl_append(mem, gbi::kOtherModeRender, gbi::kRenderTranslucentSurface);
    s0::dl_append(mem, gbi::kSetPrimColor, args.u32(4) & 0xFF);
    minigame_panel::fill_rectangle(mem, x0 - 1, y0 - 1, x1 - 1, y1 - 1);
    minigame_panel::fill_rectangle(mem, x0 + 1, y0 + 1, x1 + 1, y1 + 1);
}

void velm_minigame_square_sprite_draw(std::uint8_t* rdram, guest_context* ctx) {
    using namespace formats::gbi;
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    const std::int32_t s = args.s32(0);
    const std::int32_t t = args.s32(1);
    const float x = args.float_bits(2);
    const float y = args.float_bits(3);
    const std::int32_t n = args.s32(4);
    const std::int32_t image_width = args.s32(5);
    const std::uint32_t texels = args.u32(7);
    const std::uint32_t palette = args.u32(8);
    const auto fixed = [](std::int32_t texels_) { return static_cast<std::uint32_t>(texels_) << 2; };
    const auto quarter = [](float pixels) { return guest_trunc_unsigned(4.0f * pixels) & 0xFFF; };
    const auto line = static_cast<std::uint32_t>(guest_quotient(guest_quotient(n, 2) + 7, 8));
    const float size = static_cast<float>(n);

    s0::dl_append(mem, gbi::kOtherModeTextureLut, gbi::kTextureLutRgba16);
    append_palette_load(mem, palette);
    s0::dl_append(mem,
                  gbi::kSetTextureImage | Image::Format::put(texel::kColorIndex) | Image::Size::put(texel::k8Bit) |
                      Image::WidthLessOne::put(static_cast<std::uint32_t>(guest_quotient(image_width, 2) - 1)),
                  texels);
    s0::dl_append(mem, set_tile_w0(texel::kColorIndex, texel::k8Bit, line, 0), gbi::kTile7);
    s0::dl_append(mem, gbi::kLoadSync, 0);
    s0::dl_append(mem, tile_coordinates_w0(op::kLoadTile, fixed(guest_quotient(s, 2)), fixed(t)),
                  tile_coordinates_w1(7, fixed(guest_quotient(s + n - 1, 2)), fixed(t + n - 1)));
    s0::dl_append(mem, gbi::kPipeSync, 0);
    s0::dl_append(mem, set_tile_w0(texel::kColorIndex, texel::k4Bit, line, 0), 0);
    s0::dl_append(mem, tile_coordinates_w0(op::kSetTileSize, fixed(s), fixed(t)),
                  tile_coordinates_w1(0, fixed(s + n - 1), fixed(t + n - 1)));
    s0::dl_append(mem, gbi::kSetTileSize, tile_coordinates_w1(0, fixed(n - 1), fixed(n - 1)));
    s0::dl_append(mem,
                  gbi::kTextureRect | Rectangle::LowerRightX::put(quarter(x + size)) |
                      Rectangle::LowerRightY::put(quarter(y + size)),
                  rectangle_corner_fixed(quarter(x), quarter(y)));
    s0::dl_append(mem, gbi::kRdpHalf1, 0);
    s0::dl_append(mem, gbi::kRdpHalf2, gbi::kTextureRectangleUnitSteps);
}

void velm_minigame_draw_pause_menu(std::uint8_t* rdram, guest_context* ctx) {
    using namespace minigame_panel;
    constexpr std::int32_t kLeft = 64, kTop = 56, kRight = 252, kBottom = 184;
    const GuestMemory mem{rdram};
    if (mem.u32(kPaused) == 0) {
        return;
    }
    GuestCall{rdram, ctx}.arg(1u).arg(kLeft).arg(kTop).arg(kRight).arg(kBottom).call(velm_minigame_draw_panel);
    GuestCall{rdram, ctx}.call(velm_dl_set_shade_mode);
    draw_picture(rdram, ctx, 124.0f, 64.0f, 72, kPictureHeight, kPauseTitle);
    draw_picture(rdram, ctx, 104.0f, 100.0f, 112, kPictureHeight, kPauseContinueLine);
    draw_picture(rdram, ctx, 104.0f, 130.0f, 112, kPictureHeight, kPauseQuitLine);
    const std::int32_t result = mem.s32(kPauseResult);
    draw_cursor(rdram, ctx, result == 0, kMenuCursor, kMenuCursorPalette, 84.0f,
                static_cast<float>(100 + 30 * mem.s32(kPauseOption)));
    if (result == 0) {
        return;
    }
    draw_picture(rdram, ctx, 120.0f, 150.0f, 32, kPictureHeight, kQuitChoiceConfirm);
    draw_picture(rdram, ctx, 184.0f, 150.0f, 48, kPictureHeight, kQuitChoiceBack);
    const std::int32_t quit_option = mem.s32(kQuitOption);
    if (quit_option == 0 || quit_option == 1) {
        draw_cursor(rdram, ctx, true, kConfirmCursor, kConfirmCursorPalette, quit_option == 0 ? 100.0f : 164.0f,
                    150.0f);
    }
}
