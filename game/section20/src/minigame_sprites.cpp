// The framework's sprite routine and the picture steps every picture of the framework shares.
#include "game/section20/minigame_sprites.h"

#include "game/section00/display_list.h"
#include "game/section00/game_modes.h"
#include "game/section00/image_draw.h"
#include "game/section00/resource_manager.h"
#include "game/section00/service_wrappers.h"
#include "runtime/guest_arith.h"
#include "runtime/guest_call.h"

namespace s0 = game::section00;
namespace gbi = game::section00::gbi;

namespace game::section20 {

namespace minigame_sprites {

// A screen coordinate in 10.2 fixed point as the sprite routine converts it.
std::uint32_t quarter_pixels(float pixels) { return guest_trunc_unsigned(4.0f * pixels); }

// The texels per pixel of a scale, in 5.10 fixed point.
std::uint32_t texture_step(float scale) { return static_cast<std::uint32_t>(guest_trunc_w(1024.0f / scale)); }

}  // namespace minigame_sprites

void append_palette_load(GuestMemory mem, std::uint32_t palette) {
    s0::dl_append(mem, gbi::kSetTextureImagePalette, palette);
    s0::dl_append(mem, gbi::kTileSync, 0);
    s0::dl_append(mem, gbi::kSetTilePalette, gbi::kTile7);
    s0::dl_append(mem, gbi::kLoadSync, 0);
    s0::dl_append(mem, gbi::kLoadTlut, gbi::kLoadTlut16Colours);
    s0::dl_append(mem, gbi::kPipeSync, 0);
}

std::uint32_t asset_data(GuestMemory mem, std::uint32_t asset) { return s0::asset_records(mem)[asset].data; }

std::uint32_t image_pixels(std::uint8_t* rdram, guest_context* ctx, std::uint32_t block) {
    return GuestCall{rdram, ctx}.arg(block).call(velm_image_block_pixels).v0();
}

std::uint32_t image_palette(std::uint8_t* rdram, guest_context* ctx, std::uint32_t block) {
    return GuestCall{rdram, ctx}.arg(block).call(velm_image_block_palette).v0();
}

std::uint32_t load_picture_asset(std::uint8_t* rdram, guest_context* ctx, std::uint32_t item) {
    return GuestCall{rdram, ctx}.arg(kPictureTable).arg(item).call(velm_load_rom_item).v0();
}

void load_picture(std::uint8_t* rdram, guest_context* ctx, std::uint32_t item, const PictureWords& words) {
    const GuestMemory mem{rdram};
    const std::uint32_t asset = load_picture_asset(rdram, ctx, item);
    mem.set_u32(words.asset, asset);
    const std::uint32_t block = asset_data(mem, asset);
    mem.set_u32(words.texels, image_pixels(rdram, ctx, block));
    mem.set_u32(words.palette, image_palette(rdram, ctx, block));
}

void draw_picture(std::uint8_t* rdram, guest_context* ctx, float x, float y, std::uint32_t width, std::uint32_t height,
                  std::uint32_t texels, std::uint32_t palette, float scale) {
    constexpr std::uint32_t kFourBitPalette = 0;
    GuestCall{rdram, ctx}
        .f12(x)
        .f14(y)
        .arg(width)
        .arg(height)
        .arg_float_bits(scale)
        .arg_float_bits(scale)
        .arg(texels)
        .arg(palette)
        .arg(kFourBitPalette)
        .call(velm_draw_image);
}

void draw_asset_picture(std::uint8_t* rdram, guest_context* ctx, std::uint32_t asset, float x, float y,
                        std::uint32_t width, std::uint32_t height, float scale) {
    const std::uint32_t block = asset_data(GuestMemory{rdram}, asset);
    const std::uint32_t texels = image_pixels(rdram, ctx, block);
    draw_picture(rdram, ctx, x, y, width, height, texels, image_palette(rdram, ctx, block), scale);
}

}  // namespace game::section20

// The cell's texels are loaded as 8-bit pairs, so only the cell's own columns reach texture
// memory; the second tile size makes the rectangle sample the loaded cell from texel (0, 0).
void velm_minigame_sprite_draw(std::uint8_t* rdram, guest_context* ctx) {
    using namespace formats::gbi;
    using game::section20::minigame_sprites::quarter_pixels;
    using game::section20::minigame_sprites::texture_step;
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    const std::uint32_t s0 = args.u32(0);
    const std::uint32_t t0 = args.u32(1);
    const float x = args.float_bits(2);
    const float y = args.float_bits(3);
    const std::uint32_t w = args.u32(4);
    const std::uint32_t h = args.u32(5);
    const std::uint32_t image_width = args.u32(6);
    const float scale_x = args.float_bits(8);
    const float scale_y = args.float_bits(9);
    const std::uint32_t texels = args.u32(10);
    const std::uint32_t palette = args.u32(11);

    const std::uint32_t s1 = s0 + w - 1;
    const std::uint32_t t1 = t0 + h - 1;
    const std::uint32_t line = (((w >> 1) + 7) >> 3) & 0x1FF;
    const std::uint32_t ulx = quarter_pixels(x);
    const std::uint32_t uly = quarter_pixels(y);
    const std::uint32_t lrx = quarter_pixels(x + static_cast<float>(static_cast<std::int32_t>(w)) * scale_x);
    const std::uint32_t lry = quarter_pixels(y + static_cast<float>(static_cast<std::int32_t>(h)) * scale_y);

    s0::dl_append(mem, gbi::kOtherModeTextureLut, gbi::kTextureLutRgba16);
    append_palette_load(mem, palette);
    s0::dl_append(mem,
                  gbi::kSetTextureImage | Image::Format::put(texel::kColorIndex) | Image::Size::put(texel::k8Bit) |
                      Image::WidthLessOne::put((image_width >> 1) - 1),
                  texels);
    s0::dl_append(mem, set_tile_w0(texel::kColorIndex, texel::k8Bit, line, 0), gbi::kTile7);
    s0::dl_append(mem, gbi::kLoadSync, 0);
    s0::dl_append(mem, tile_coordinates_w0(op::kLoadTile, 2 * s0, 4 * t0), tile_coordinates_w1(7, 2 * s1, 4 * t1));
    s0::dl_append(mem, gbi::kPipeSync, 0);
    s0::dl_append(mem, set_tile_w0(texel::kColorIndex, texel::k4Bit, line, 0), 0);
    s0::dl_append(mem, tile_coordinates_w0(op::kSetTileSize, 4 * s0, 4 * t0), tile_coordinates_w1(0, 4 * s1, 4 * t1));
    s0::dl_append(mem, gbi::kSetTileSize, tile_coordinates_w1(0, 4 * (w - 1), 4 * (h - 1)));
    s0::dl_append(mem, gbi::kTextureRect | Rectangle::LowerRightX::put(lrx) | Rectangle::LowerRightY::put(lry),
                  rectangle_corner_fixed(ulx, uly));
    s0::dl_append(mem, gbi::kRdpHalf1, 0);
    s0::dl_append(mem, gbi::kRdpHalf2,
                  TextureRectangleSteps::DsDx::put(texture_step(scale_x)) |
                      TextureRectangleSteps::DtDy::put(texture_step(scale_y)));
}
