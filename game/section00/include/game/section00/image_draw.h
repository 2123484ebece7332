#pragma once
// A 2D image from guest RAM drawn at a screen position with its own horizontal and vertical scale,
// clipped against the screen's limits and cut into bands that fit texture memory.

#include "game/function_table.h"
#include "runtime/guest_record.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION00_IMAGE_DRAW(F, ALIAS)                                                        \
    /* f12 x, f14 y, a2 width, a3 height in texels; stack words 5, 6 horizontal and vertical     \
       scale (float bits), 7 pixels, 8 palette, 9 format (0 4-bit indexed, 1 8-bit indexed, other \
       values 32-bit RGBA). */ \
    F(velm_draw_image, 0x8002A844, 0xD9C)

VELM_SECTION_FUNCTIONS(section00, VELM_SECTION00_IMAGE_DRAW)

namespace game::section00 {
enum ImageFormat : std::int16_t { kImageIndexed4 = 0, kImageIndexed8 = 1, kImageRgba32 = 2 };

// velm_draw_image's stack arguments at the stack pointer it is entered with, for a caller that runs
// it on a stack of its own.
struct velm_draw_image_stack : GuestRecord {
    using GuestRecord::GuestRecord;
    GuestField<std::uint32_t> scale_x_bits{this, 16};
    GuestField<std::uint32_t> scale_y_bits{this, 20};
    GuestField<std::uint32_t> pixels{this, 24};
    GuestField<std::uint32_t> palette{this, 28};
    GuestField<std::uint32_t> format{this, 32};
};
}  // namespace game::section00
