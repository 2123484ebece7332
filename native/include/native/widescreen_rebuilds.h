#pragma once
// Wider versions of the few backgrounds the game draws exactly 320 pixels wide, built from the
// cartridge's own data the first time a layer draws them and installed in the guest heap; at the
// end of that layer the commands that reference the game's data are re-pointed to the wide copy.
// Each build checks first that the cartridge data is the one it was made for. And the blue
// backdrop, drawn behind two full-screen backgrounds and the menus' layer 6.

#include "runtime/guest_context.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace velm::native_session {

// The unpacked resource at a cartridge offset of the running game's image, which must begin with
// the signature ("BMP", "GIMO"). Its decoder's output step is formats::game_resource::LzssOutput::put.
// Alias: native_widescreen_lzss_put (that output step).
std::vector<std::uint8_t> native_widescreen_read_resource(std::uint32_t offset, std::string_view signature);

// A guest heap block holding the bytes in guest byte order; bad_alloc when the heap has none
// ending at or below 0xA0000000.
std::uint32_t native_guest_heap_install_bytes(std::uint8_t* rdram, const std::vector<std::uint8_t>& bytes);

// With the registers of a call of the game's image draw: it draws one of the two full-screen
// backgrounds at its own size and place.
bool native_widescreen_is_blue_background(std::uint8_t* rdram, guest_context* ctx);
// Draws the blue backdrop ahead of the layer's own commands, when the picture is widened.
void native_widescreen_draw_blue_background(std::uint8_t* rdram, guest_context* ctx);

// End actions of layers 27, 22 and 23, and 24; `start` is where the layer's own commands begin.
void native_widescreen_patch_ending_sky(std::uint8_t* rdram, std::uint32_t start);
void native_widescreen_patch_sky_ground(std::uint8_t* rdram, std::uint32_t start, std::uint32_t variant);
void native_widescreen_patch_fruit_field(std::uint8_t* rdram, std::uint32_t start);

// The game's reset: every rebuilt item and reference image is forgotten, to be built again in the
// next run's guest heap.
void native_widescreen_rebuilds_forget();

}  // namespace velm::native_session
