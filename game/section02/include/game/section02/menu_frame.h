#pragma once
// What every screen of the menu overlay shares: the translucent and white primitive-colour
// display-list routines several screens carry copies of, and the steps of a screen's set-up, tick
// and leave that every module runs the same way.

#include "game/function_table.h"
#include "game/section02/addresses.h"
#include "runtime/guest_context.h"
#include "runtime/guest_memory.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION02_MENU_FRAME(F, ALIAS)                                                   \
    /* a0 alpha (its low byte). */                                                            \
    F(velm_dl_set_prim_alpha_mode, 0x801BBBA4, 0x148)                                         \
    ALIAS(velm_dl_set_prim_alpha_mode, 0x801BD888, 0xA8)                                      \
    /* a0 alpha (its low byte). The world module carries the same routine as                \
       velm_dl_set_prim_white_alpha; host functions of two sections need names of their own. */ \
    F(velm_menu_dl_set_prim_white_alpha, 0x801C04FC, 0x2C)                                    \
    ALIAS(velm_menu_dl_set_prim_white_alpha, 0x801C0E58, 0x2C)

VELM_SECTION_FUNCTIONS(section02, VELM_SECTION02_MENU_FRAME)

namespace game::section02 {

// Loads each item of the asset list at `list` (8-byte entries {ROM item of table 0, handle index}
// until the item number -1) and stores its asset handle as a signed halfword at handle table + 2 x the entry's handle index.
void load_asset_list(std::uint8_t* rdram, guest_context* ctx, std::uint32_t list, std::uint32_t handle_table);

// The first words of every screen's set-up: the menu's tick divider, the scene heap over the
// screen area, the managers and the input state reset (with the d-pad repeat where the screen has
// d-pad menus).
void menu_scene_begin(std::uint8_t* rdram, guest_context* ctx, bool dpad_menus);
// The fade every screen opens with: covered in the colour, then fading in.
void menu_fade_open(std::uint8_t* rdram, guest_context* ctx, std::uint32_t r, std::uint32_t g, std::uint32_t b);
// The scene bump pointer above the screens' variables and the scene heap again over the free RAM
// between it and the framebuffer.
void menu_scene_heap_over_free_ram(std::uint8_t* rdram, guest_context* ctx);

// The leave countdown of a screen's tick: a word of 1 hands over to the mode dispatcher (with every
// sound stopped where the screen asks), any other nonzero word counts down. True when the screen's
// own logic runs this tick, which is only while no leave is under way.
bool menu_leave_countdown_step(std::uint8_t* rdram, guest_context* ctx, std::uint32_t countdown, bool stop_all_sound);
// The fade of a leave: the colour with the menu's step, then fading out.
void menu_fade_close(std::uint8_t* rdram, guest_context* ctx, std::uint32_t r, std::uint32_t g, std::uint32_t b,
                     std::uint32_t step = kFadeStep);

// The opaque surface and the black of the bars the stage map and the ending draw over their scenes.
constexpr std::uint32_t kMenuOpaqueSurface = 0x0F0A4000;
constexpr std::uint32_t kMenuBlack = 0x000000FF;

// The perspective of the 3D scenes behind the stage map and the ending: 45 degrees, 4:3, near 20,
// far 20000, into matrix slot 0.
void menu_scene_perspective(std::uint8_t* rdram, guest_context* ctx);

// What a screen draws an image with, from the header of its asset's image block.
struct MenuImageHeader {
    std::uint32_t pixels;
    std::uint32_t palette;
    std::uint32_t width;
    std::uint32_t height;
    std::uint32_t texel_bits;
};
MenuImageHeader menu_image_header(std::uint8_t* rdram, guest_context* ctx, std::int16_t handle);
// Draws an image at (x, y) at scale 1 with the draw option (0 or 1: its render and combine state).
void menu_draw_image(std::uint8_t* rdram, guest_context* ctx, std::int16_t handle, float x, float y,
                     std::uint32_t option);
void menu_draw_image_with(std::uint8_t* rdram, guest_context* ctx, const MenuImageHeader& image, float x, float y,
                          std::uint32_t option, float scale_x = 1.0f, float scale_y = 1.0f);

// The signed halfword handle at index `index` of a handle table.
inline std::int16_t menu_handle(GuestMemory mem, std::uint32_t handle_table, std::uint32_t index) {
    return mem.s16(handle_table + 2 * index);
}

}  // namespace game::section02
