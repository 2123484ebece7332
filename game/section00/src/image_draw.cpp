// The 2D image draw. The image is clipped against limits a little outside the screen (two texels'
// worth on the left, one on the top, 328 and 244 on the right and bottom), then loaded band by band,
// each band at most 1,500 visible texels plus the one column and row more that the filter reads.
// The palette of an indexed image lies in the upper half of texture memory, so one load serves all
// bands.
#include "game/section00/image_draw.h"

#include "game/section00/display_list.h"
#include "runtime/fatal.h"
#include "runtime/guest_arith.h"
#include "runtime/guest_call.h"
#include "runtime/native_hooks/screen_layers.h"

#include <algorithm>
#include <cstdint>

using namespace game::section00;

namespace {

constexpr std::uint32_t kImageLayer = 1;
constexpr float kRightLimit = 328.0f;
constexpr float kBottomLimit = 244.0f;
constexpr std::int32_t kBandTexels = 1500;
// Positions in the commands' 10.2 fixed point.
constexpr double kSubpixels = 4.0;

// The palette: 16-bit RGBA, width 1, into texture memory word 0x100 through tile 7.
constexpr std::uint32_t kPalette256 = gbi::kLoadTlut256Colours;

struct FormatWords {
    std::uint32_t image;        // G_SETTIMG word 0, without the width
    std::uint32_t load_tile;    // tile 7, without the line
    std::uint32_t render_tile;  // tile 0, without the line
    std::int32_t load_subpixels_per_texel;
};

// 4-bit indices load as 8-bit texels of half the width, so the load tile counts bytes.
constexpr FormatWords format_words(std::uint32_t format, std::uint32_t load_size, std::uint32_t render_size,
                                   std::int32_t subpixels) {
    return {gbi::set_texture_image(format, load_size, 1), gbi::set_tile_w0(format, load_size, 0, 0),
            gbi::set_tile_w0(format, render_size, 0, 0), subpixels};
}
using namespace gbi::texel;
constexpr FormatWords kIndexed4 = format_words(kColorIndex, k8Bit, k4Bit, 2);
constexpr FormatWords kIndexed8 = format_words(kRgba, k8Bit, k8Bit, 4);
constexpr FormatWords kRgba32 = format_words(kRgba, k32Bit, k32Bit, 4);

const FormatWords& format_words(std::int16_t format) {
    return format == kImageIndexed4 ? kIndexed4 : format == kImageIndexed8 ? kIndexed8 : kRgba32;
}

std::uint32_t image_width_field(std::int16_t format, std::int32_t width) {
    return gbi::Image::WidthLessOne::put(
        static_cast<std::uint32_t>(format == kImageIndexed4 ? (width >> 1) - 1 : width - 1));
}

// A tile line in 64-bit words for `visible` texels and the extra column.
std::uint32_t tile_line(std::int16_t format, std::int32_t visible) {
    const std::int32_t texels = visible + 1;
    const std::int32_t bytes = format == kImageIndexed4   ? (texels >> 1)
                               : format == kImageIndexed8 ? texels
                                                          : texels * 2;
    return static_cast<std::uint32_t>((bytes + 7) >> 3);
}

std::int32_t subpixels(float v) { return guest_trunc_w(static_cast<double>(v) * kSubpixels); }

void load_palette(GuestMemory mem, std::int16_t format, std::uint32_t palette) {
    dl_append(mem, gbi::kOtherModeTextureLut, gbi::kTextureLutRgba16);
    dl_append(mem, gbi::kSetTextureImagePalette, palette);
    dl_append(mem, gbi::kTileSync, 0);
    dl_append(mem, gbi::kSetTilePalette, gbi::kTile7);
    dl_append(mem, gbi::kLoadSync, 0);
    dl_append(mem, gbi::kLoadTlut, format == kImageIndexed4 ? gbi::kLoadTlut16Colours : kPalette256);
    dl_append(mem, gbi::kPipeSync, 0);
}

// What is left of the image inside the limits, and where it starts on the screen.
struct Visible {
    float x, y;
    std::int32_t skip_columns, skip_rows;
    std::int32_t width, height;
};

Visible clip(float x, float y, std::int32_t width, std::int32_t height, float sx, float sy) {
    Visible v{x, y, 0, 0, width, height};
    // The left limit is worked in double precision, the top one in single.
    const double left = 2.0 * static_cast<double>(sx);
    if (left > static_cast<double>(x)) {
        const auto over = static_cast<double>(static_cast<float>(left - static_cast<double>(x)));
        v.skip_columns = guest_trunc_w(over / static_cast<double>(sx));
        const double whole_spans = static_cast<double>(guest_trunc_w(over / left)) * left;
        v.x = static_cast<float>(left - static_cast<double>(guest_trunc_w(over - whole_spans)));
        v.width = guest_sub(width, v.skip_columns);
    }
    const float top = sy;
    if (top > y) {
        const float over = top - y;
        v.skip_rows = guest_trunc_w(over / sy);
        v.y = top - static_cast<float>(guest_trunc_w(over - static_cast<float>(guest_trunc_w(over / sy)) * sy));
        v.height = guest_sub(height, v.skip_rows);
    }
    const float right = static_cast<float>(v.width) * sx + v.x;
    if (right > kRightLimit) {
        v.width = guest_trunc_w(static_cast<float>(v.width) - (right - kRightLimit) / sx);
    }
    const float bottom = static_cast<float>(v.height) * sy + v.y;
    if (bottom > kBottomLimit) {
        v.height = guest_trunc_w(static_cast<float>(v.height) - (bottom - kBottomLimit) / sy);
    }
    v.width = std::max(v.width, 0);
    v.height = std::max(v.height, 0);
    v.skip_columns = std::min(v.skip_columns, width);
    v.skip_rows = std::min(v.skip_rows, height);
    return v;
}

}  // namespace

void velm_draw_image(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const float x = args.f12();
    const float y = args.f14();
    const std::int32_t width = args.s32(2);
    const std::int32_t height = args.s32(3);
    const float sx = args.float_bits(4);
    const float sy = args.float_bits(5);
    const std::uint32_t pixels = args.u32(6);
    const std::uint32_t palette = args.u32(7);
    const auto format = static_cast<std::int16_t>(args.u32(8));
    if (velm_native_localized_image_hook(rdram, ctx)) {
        return;
    }
    velm_native_widescreen_layer_begin(rdram, ctx, kImageLayer);
    const GuestMemory mem{rdram};
    if (format == kImageIndexed4 || format == kImageIndexed8) {
        load_palette(mem, format, palette);
    } else {
        dl_append(mem, gbi::kOtherModeTextureLut, gbi::kTextureLutNone);
    }
    const std::int32_t dsdx = guest_trunc_w(static_cast<float>(gbi::kTextureStepOne) / sx);
    const std::int32_t dtdy = guest_trunc_w(static_cast<float>(gbi::kTextureStepOne) / sy);
    const Visible v = clip(x, y, width, height, sx, sy);

    std::int32_t rows = v.height;
    std::int32_t bands = 1;
    if (v.width * v.height > kBandTexels) {
        rows = kBandTexels / v.width;
        if (rows == 0) {
            do_break(fn::velm_draw_image);  // a visible line wider than a band
        }
        bands = v.height / rows + (v.height % rows != 0 ? 1 : 0);
    }

    const FormatWords& words = format_words(format);
    const std::uint32_t line = gbi::SetTile::Line::put(tile_line(format, v.width));
    const std::int32_t load = words.load_subpixels_per_texel;
    const std::int32_t left = subpixels(v.x);
    const std::int32_t right = subpixels(v.x + static_cast<float>(v.width) * sx);
    for (std::int32_t band = 0; band < bands; ++band) {
        const bool last = band == bands - 1;
        // A damaged header's negative height leaves no rows and a skip of that many: the console's
        // word arithmetic wraps where the host's signed overflow would be undefined.
        const std::int32_t count = last ? guest_sub(v.height, guest_mul(bands - 1, rows)) : rows;
        const std::int32_t first_row = guest_add(v.skip_rows, guest_mul(band, rows));
        const std::int32_t top = subpixels(v.y + static_cast<float>(band * rows) * sy);
        const std::int32_t bottom = subpixels(v.y + static_cast<float>(band * rows + count) * sy) - (last ? 1 : 0);
        dl_append(mem, words.image | image_width_field(format, width), pixels);
        dl_append(mem, words.load_tile | line, gbi::kTile7);
        dl_append(mem, gbi::kLoadSync, 0);
        dl_append(
            mem, gbi::tile_coordinates_w0(gbi::op::kLoadTile, guest_mul(v.skip_columns, load), guest_mul(first_row, 4)),
            gbi::tile_coordinates_w1(7, guest_mul(guest_add(v.skip_columns, v.width), load),
                                     guest_mul(guest_add(first_row, count), 4)));
        dl_append(mem, gbi::kPipeSync, 0);
        dl_append(mem, words.render_tile | line, 0);
        dl_append(
            mem, gbi::tile_coordinates_w0(gbi::op::kSetTileSize, guest_mul(v.skip_columns, 4), guest_mul(first_row, 4)),
            gbi::tile_coordinates_w1(0, guest_mul(guest_add(v.skip_columns, v.width), 4),
                                     guest_mul(guest_add(first_row, count), 4)));
        dl_append(mem, gbi::kSetTileSize, gbi::tile_coordinates_w1(0, v.width * 4, count * 4));
        dl_append(mem, gbi::kTextureRect | gbi::rectangle_corner_fixed(right, bottom),
                  gbi::rectangle_corner_fixed(left, top));
        dl_append(mem, gbi::kRdpHalf1, 0);
        dl_append(mem, gbi::kRdpHalf2,
                  static_cast<std::uint32_t>(dsdx) << 16 | (static_cast<std::uint32_t>(dtdy) & 0xFFFF));
    }
    velm_native_widescreen_layer_end(rdram, ctx, kImageLayer);
}
