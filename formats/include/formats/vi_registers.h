#pragma once
// The video interface's registers as the hardware runtime computes them for each retrace and the
// renderer reads them back: fourteen words in the hardware's order, with the fields of each named
// once for both sides.

#include "formats/bit_field.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace formats::vi {

enum Register : std::size_t {
    kStatus,
    kOrigin,
    kWidth,
    kIntr,
    kCurrent,
    kBurst,
    kVSync,
    kHSync,
    kLeap,
    kHStart,
    kVStart,
    kVBurst,
    kXScale,
    kYScale,
};
constexpr std::size_t kRegisterCount = 14;
using Registers = std::array<std::uint32_t, kRegisterCount>;

// Status: the pixel type, 0 blank, 2 16-bit, 3 32-bit; gamma; serrate (interlaced fields).
using PixelType = BitField<0, 2>;
using GammaOn = BitField<3, 1>;
using Serrate = BitField<6, 1>;
// Current line: its lowest bit is the field being scanned out.
using Field = BitField<0, 1>;
// Origin: the framebuffer's physical address.
using Origin = BitField<0, 24>;
// Width: the framebuffer's line in pixels.
using Width = BitField<0, 12>;
// Interrupt line, current line and lines per field.
using Line = BitField<0, 10>;
// Horizontal and vertical video: the first and the end of the active range.
using RangeStart = BitField<16, 10>;
using RangeEnd = BitField<0, 10>;
// Horizontal and vertical scale and the subpixel offset of the first pixel: 2.10 fixed point.
using Scale = BitField<0, 12>;
using ScaleOffset = BitField<16, 12>;

}  // namespace formats::vi
