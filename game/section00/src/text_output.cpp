// Text in the built-in font and the timing meter. Glyphs are 8 texels wide, 8 to a glyph row of
// the font texture; a character's rectangle is always 8 pixels wide and its glyph row's height
// tall, the scales only change the texture steps.
#include "game/section00/text_output.h"

#include "game/section00/addresses.h"
#include "game/section00/display_list.h"
#include "game/section00/frame_build.h"
#include "game/section00/frame_services.h"
#include "game/section00/scheduler.h"
#include "game/section00/strings.h"
#include "runtime/fatal.h"
#include "runtime/guest_arith.h"
#include "runtime/guest_call.h"
#include "runtime/os_calls.h"

#include <bit>
#include <cstdint>

using namespace game::section00;

namespace {

constexpr std::uint32_t kFontCharacterCount = 80;
constexpr std::uint32_t kGlyphsPerRow = 8;
constexpr std::int32_t kGlyphWidth = 8;
constexpr std::uint32_t kTextBufferDrawn = 200;
constexpr std::uint32_t kOneBits = 0x3F800000;

// Anti-aliasing, coverage times alpha, alpha as coverage, forced blending; the blender passes the
// input colour in both cycles.
constexpr std::uint32_t kRenderText = 0x0F0A7008;
// The font: 8-bit indexed loads of 32 bytes a line, drawn as 4-bit indices.
constexpr std::uint32_t kFontImage = gbi::set_texture_image(gbi::texel::kColorIndex, gbi::texel::k8Bit, 32);
constexpr std::uint32_t kFontLoadTile = gbi::set_tile_w0(gbi::texel::kColorIndex, gbi::texel::k8Bit, 1, 0);
constexpr std::uint32_t kFontRenderTile = gbi::set_tile_w0(gbi::texel::kColorIndex, gbi::texel::k4Bit, 1, 0);

// The meter: 256 pixels wide, the divisor d showing d spans of 760000 ticks.
constexpr std::int32_t kMeterWidth = 256;
constexpr std::int32_t kMeterSpanTicks = 760000;
constexpr std::uint32_t kMeterWhite = 0xFFFF;
constexpr std::uint32_t kMeterBlack = 0x0001;
constexpr std::uint32_t kMeterRed = 0xF801;
constexpr std::uint32_t kMeterGreen = 0x07C1;
constexpr std::uint32_t kMeterMagenta = 0xF83F;
constexpr std::uint32_t kMeterYellow = 0xFFC1;

std::uint32_t now(std::uint8_t* rdram, guest_context* ctx) {
    return GuestCall{rdram, ctx}.call_os<clock_count_runtime>().v0();
}

std::uint32_t tile_corner(std::int32_t s, std::int32_t t) {
    return (static_cast<std::uint32_t>(s) & 0xFFF) << 12 | (static_cast<std::uint32_t>(t) & 0xFFF);
}

std::uint32_t step(float scale) {
    return static_cast<std::uint32_t>(guest_trunc_w(static_cast<float>(gbi::kTextureStepOne) / scale));
}

void fill_rectangle(GuestMemory mem, std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1) {
    const auto corner = [](std::int32_t x, std::int32_t y) {
        return (static_cast<std::uint32_t>(x) & 0x3FF) << 14 | (static_cast<std::uint32_t>(y) & 0x3FF) << 2;
    };
    dl_append(mem, gbi::kFillRect | corner(x1, y1), corner(x0, y0));
}

void fill_colour(GuestMemory mem, std::uint32_t colour) { dl_append(mem, gbi::kSetFillColor, colour << 16 | colour); }

std::uint64_t figure(GuestMemory mem, std::uint32_t ticks, std::initializer_list<std::uint32_t> factors) {
    double value = static_cast<double>(ticks);
    for (const std::uint32_t factor : factors) {
        value = value * mem.f64(factor);
    }
    return std::bit_cast<std::uint64_t>(value);
}

}  // namespace

void velm_perf_reset(std::uint8_t* rdram, guest_context*) {
    const GuestMemory mem{rdram};
    for (const std::uint32_t word : {kStepStartTime, kStepDuration, kBuildStartTime, kDrawDuration, kHeapHighWater}) {
        mem.set_u32(word, 0);
    }
}

void velm_perf_measure_draw(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    mem.set_u32(kDrawDuration, now(rdram, ctx) - mem.u32(kBuildStartTime));
}

// Loads the font's palette after the 2D modes of text.
void velm_text_set_state(std::uint8_t* rdram, guest_context*) {
    const GuestMemory mem{rdram};
    dl_append(mem, gbi::kPipeSync, 0);
    dl_append(mem, gbi::kOtherModeCycleType, gbi::kCycleOne);
    dl_append(mem, gbi::kGeometryClearShading, 0);
    dl_append(mem, gbi::kGeometrySet, gbi::kGeometryLit3D);
    dl_append(mem, gbi::kOtherModeTexturePersp, 0);
    dl_append(mem, gbi::kOtherModeRender, kRenderText);
    dl_append(mem, gbi::kSetCombine, gbi::kCombineTexel0);
    dl_append(mem, gbi::kOtherModeColorDither, gbi::kColorDitherBayer);
    dl_append(mem, gbi::kOtherModeTextureFilter, gbi::kFilterBilinear);
    dl_append(mem, gbi::kOtherModeTextureLut, gbi::kTextureLutRgba16);
    dl_append(mem, gbi::kSetTextureImagePalette, kFontPalette);
    dl_append(mem, gbi::kTileSync, 0);
    dl_append(mem, gbi::kSetTilePalette, gbi::kTile7);
    dl_append(mem, gbi::kLoadSync, 0);
    dl_append(mem, gbi::kLoadTlut, gbi::kLoadTlut16Colours);
    dl_append(mem, gbi::kPipeSync, 0);
}

void velm_text_set_palette_colour(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    GuestMemory{rdram}.set_u16(kTextColourEntry,
                               static_cast<std::uint16_t>(args.u32(0) << 11 | args.u32(1) << 6 | args.u32(2) << 1 | 1));
}

void velm_text_set_colour(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    GuestCall{rdram, ctx}
        .arg((args.u32(0) >> 3) & 0x1F)
        .arg((args.u32(1) >> 3) & 0x1F)
        .arg((args.u32(2) >> 3) & 0x1F)
        .call(velm_text_set_palette_colour);
    GuestCall{rdram, ctx}.call(velm_text_set_state);
}

// The code is the argument's low 16 bits against the table's unsigned bytes, so a sign-extended
// byte of 0x80 or more finds no glyph.
void velm_text_draw_char(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const auto code = static_cast<std::uint16_t>(args.u32(0));
    const auto x = static_cast<std::int16_t>(args.u32(1));
    const auto y = static_cast<std::int16_t>(args.u32(2));
    const float horizontal = args.float_bits(3);
    const float vertical = args.float_bits(4);
    const GuestMemory mem{rdram};
    std::uint32_t glyph = 0;
    while (glyph < kFontCharacterCount && mem.u8(kFontCharacters + glyph) != code) {
        ++glyph;
    }
    if (glyph == kFontCharacterCount) {
        return;
    }
    const std::uint32_t row = glyph / kGlyphsPerRow;
    const auto column = static_cast<std::int32_t>(glyph % kGlyphsPerRow);
    const std::int32_t top = mem.s8(kFontGlyphRows + 2 * row);
    const std::int32_t height = mem.s8(kFontGlyphRows + 2 * row + 1);
    const std::int32_t bottom = top + height;
    const std::int32_t first_byte = column * kGlyphWidth / 2;
    const std::int32_t first_texel = column * kGlyphWidth;
    dl_append(mem, kFontImage, kFontTexture);
    dl_append(mem, kFontLoadTile, gbi::kTile7);
    dl_append(mem, gbi::kLoadSync, 0);
    dl_append(mem, gbi::kLoadTile | tile_corner(first_byte * 4, top * 4),
              gbi::kTile7 | tile_corner((first_byte + kGlyphWidth / 2) * 4, bottom * 4));
    dl_append(mem, gbi::kPipeSync, 0);
    dl_append(mem, kFontRenderTile, 0);
    dl_append(mem, gbi::kSetTileSize | tile_corner(first_texel * 4, top * 4),
              tile_corner((first_texel + kGlyphWidth) * 4, bottom * 4));
    dl_append(mem, gbi::kSetTileSize, tile_corner(kGlyphWidth * 4, height * 4));
    dl_append(mem, gbi::kTextureRect | tile_corner((x + kGlyphWidth) * 4, (y + height) * 4), tile_corner(x * 4, y * 4));
    dl_append(mem, gbi::kRdpHalf1, 0);
    dl_append(mem, gbi::kRdpHalf2, step(horizontal) << 16 | (step(vertical) & 0xFFFF));
}

// A character the font lacks leaves a gap of one character.
void velm_text_draw_buffer(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const std::uint32_t x = args.u32(0);
    const std::uint32_t y = args.u32(1);
    const GuestMemory mem{rdram};
    for (std::uint32_t i = 0; i < kTextBufferDrawn && mem.u8(kTextBuffer + i) != 0; ++i) {
        GuestCall{rdram, ctx}
            .arg(static_cast<std::uint32_t>(static_cast<std::int32_t>(mem.s8(kTextBuffer + i))))
            .arg(x + static_cast<std::uint32_t>(kGlyphWidth) * i)
            .arg(y)
            .arg(kOneBits)
            .arg(kOneBits)
            .call(velm_text_draw_char);
    }
}

// A divisor outside 1..256 divides by zero, which the game's code stops at. Bars longer than the
// meter run past its frame.
void velm_debug_perf_meter_draw(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const std::int32_t x = args.s32(0);
    const std::int32_t y = args.s32(1);
    const std::int32_t divisor = args.s32(2);
    const GuestMemory mem{rdram};
    GuestCall{rdram, ctx}.call(velm_perf_measure_draw);
    if (divisor == 0) {
        do_break(fn::velm_debug_perf_meter_draw);
    }
    const std::int32_t span = guest_quotient(kMeterWidth, divisor);
    if (span == 0) {
        do_break(fn::velm_debug_perf_meter_draw);
    }
    const std::int32_t ticks_per_pixel = guest_quotient(kMeterSpanTicks, span);
    const std::uint32_t update = mem.u32(kStepDuration);
    const std::uint32_t draw = mem.u32(kDrawDuration);
    const velm_sc_task task{mem, mem.u32(kCurrentBank)};
    const std::uint32_t geometry = task.rsp_busy;
    const std::uint32_t raster = task.total_time;

    dl_append(mem, gbi::kPipeSync, 0);
    dl_append(mem, gbi::kOtherModeCycleType, gbi::kCycleOne);
    GuestCall{rdram, ctx}.arg(0xFFu).arg(0xFFu).arg(0xFFu).call(velm_text_set_colour);
    GuestCall{rdram, ctx}
        .arg(kTextBuffer)
        .arg(kMeterFormat)
        .arg64(figure(mem, update, {kMeterUpdateFactors[0], kMeterUpdateFactors[1]}))
        .arg64(figure(mem, draw, {kMeterDrawFactors[0], kMeterDrawFactors[1]}))
        .arg64(figure(mem, update + draw, {kMeterTotalFactor}))
        .arg64(figure(mem, geometry, {kMeterGeometryFactors[0], kMeterGeometryFactors[1]}))
        .arg64(figure(mem, raster, {kMeterRasterFactors[0], kMeterRasterFactors[1]}))
        .arg(mem.u32(kLongestDisplayList))
        .arg(mem.u32(kHeapHighWater))
        .arg(mem.u32(kAssetHighestIndex))
        .call(velm_sprintf);
    GuestCall{rdram, ctx}
        .arg(static_cast<std::uint32_t>(x - kGlyphWidth))
        .arg(static_cast<std::uint32_t>(y + kGlyphWidth))
        .call(velm_text_draw_buffer);

    const auto length = [ticks_per_pixel](std::uint32_t ticks) {
        return guest_quotient(static_cast<std::int32_t>(ticks), ticks_per_pixel);
    };
    dl_append(mem, gbi::kPipeSync, 0);
    dl_append(mem, gbi::kOtherModeCycleType, gbi::kCycleFill);
    dl_append(mem, gbi::kOtherModeRender, 0);
    fill_colour(mem, kMeterWhite);
    fill_rectangle(mem, x, y, x + kMeterWidth, y + 7);
    fill_colour(mem, kMeterBlack);
    fill_rectangle(mem, x + 1, y + 1, x + kMeterWidth - 1, y + 6);
    fill_colour(mem, kMeterRed);
    fill_rectangle(mem, x + 1, y + 1, x + 1 + length(geometry), y + 2);
    fill_colour(mem, kMeterGreen);
    fill_rectangle(mem, x + 1, y + 3, x + 1 + length(raster), y + 4);
    fill_colour(mem, kMeterMagenta);
    fill_rectangle(mem, x + 1, y + 5, x + 1 + length(update), y + 6);
    fill_colour(mem, kMeterYellow);
    fill_rectangle(mem, x + 1 + length(update), y + 5, x + 1 + length(update) + length(draw), y + 6);
    fill_colour(mem, kMeterWhite);
    for (std::int32_t j = 1; j < divisor; ++j) {
        fill_rectangle(mem, x + 1 + j * span, y + 1, x + 1 + j * span, y + 6);
    }
    dl_append(mem, gbi::kPipeSync, 0);
    dl_append(mem, gbi::kOtherModeCycleType, gbi::kCycleOne);
}
