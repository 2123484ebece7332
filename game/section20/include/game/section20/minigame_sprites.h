#pragma once
// The framework's sprite routine, which draws one cell of a 4-bit image as a scaled texture
// rectangle, its copy of the translucent drawing state, and the shared picture steps: loading a
// picture's item with its texels and palette, and drawing a picture with the general image draw.

#include "game/function_table.h"
#include "game/section02/menu_frame.h"
#include "game/section20/addresses.h"
#include "runtime/guest_memory.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION20_MINIGAME_SPRITES(F, ALIAS)                                                 \
    /* a0 s, a1 t, a2 x, a3 y (float bits); stack: w, h, image width, height, scale x, scale y, \
       texels, palette, 0. */ \
    F(velm_minigame_sprite_draw, 0x801B9A04, 0x458)                                               \
    ALIAS(velm_minigame_sprite_draw, 0x801BFAE0, 0x458)                                           \
    /* a0 alpha: the menu overlay's routine, copied into the framework. */                        \
    ALIAS(velm_dl_set_prim_alpha_mode, 0x801B9E5C, 0xA8)                                          \
    ALIAS(velm_menu_dl_set_prim_white_alpha, 0x801BFF90, 0x2C)

VELM_SECTION_FUNCTIONS(section20, VELM_SECTION20_MINIGAME_SPRITES)

namespace game::section20 {

// Loads a 16-colour RGBA16 palette into texture memory through tile 7, ending with a pipe sync.
void append_palette_load(GuestMemory mem, std::uint32_t palette);

// The data address of a loaded asset record.
std::uint32_t asset_data(GuestMemory mem, std::uint32_t asset);
std::uint32_t image_pixels(std::uint8_t* rdram, guest_context* ctx, std::uint32_t block);
std::uint32_t image_palette(std::uint8_t* rdram, guest_context* ctx, std::uint32_t block);

// Loads item `item` of ROM table 0 and keeps its asset record index, texels and palette.
void load_picture(std::uint8_t* rdram, guest_context* ctx, std::uint32_t item, const PictureWords& words);
// Loads item `item` of ROM table 0 and returns its asset record index.
std::uint32_t load_picture_asset(std::uint8_t* rdram, guest_context* ctx, std::uint32_t item);

// A 4-bit image with a 16-colour palette drawn at (x, y), one texel a pixel or at `scale` both ways.
void draw_picture(std::uint8_t* rdram, guest_context* ctx, float x, float y, std::uint32_t width, std::uint32_t height,
                  std::uint32_t texels, std::uint32_t palette, float scale = 1.0f);
// The image of loaded asset record `asset` (its image block's texels and palette) drawn likewise.
void draw_asset_picture(std::uint8_t* rdram, guest_context* ctx, std::uint32_t asset, float x, float y,
                        std::uint32_t width, std::uint32_t height, float scale = 1.0f);
inline void draw_picture(std::uint8_t* rdram, guest_context* ctx, float x, float y, std::uint32_t width,
                         std::uint32_t height, const PictureWords& words) {
    const GuestMemory mem{rdram};
    draw_picture(rdram, ctx, x, y, width, height, mem.u32(words.texels), mem.u32(words.palette));
}

}  // namespace game::section20
