#pragma once
// The game's way of writing a display list: each command is two 32-bit words stored at the
// display-list pointer, which then moves on by one command. Nothing checks the room left; the bank
// holds 16,000 commands and the drawing code stays below that.

#include "formats/display_list.h"
#include "formats/graphics_records.h"
#include "game/section00/addresses.h"
#include "runtime/guest_memory.h"
#include "runtime/guest_record.h"

#include <cstdint>

namespace game::section00 {

// The console's graphics records, named here as the game's builders name them.
using formats::gbi::velm_gfx;
using formats::gbi::velm_hilite;  // the view leaves it in the work area at kHiliteRecordOffset
using formats::gbi::velm_light;
using formats::gbi::velm_mtx;
using formats::gbi::velm_vertex;

constexpr std::uint32_t kCommandBytes = velm_gfx::kSize;

// Appends one command at the display-list pointer kept in the word `pointer_word`: routines that
// build into a working copy of the pointer and publish it when done.
inline void dl_append_at(GuestMemory mem, std::uint32_t pointer_word, std::uint32_t w0, std::uint32_t w1) {
    const velm_gfx command{mem, mem.u32(pointer_word)};
    command.w0 = w0;
    command.w1 = w1;
    mem.set_u32(pointer_word, command.address() + kCommandBytes);
}

// Appends one command at the display-list pointer.
inline void dl_append(GuestMemory mem, std::uint32_t w0, std::uint32_t w1) {
    dl_append_at(mem, kDisplayListPointer, w0, w1);
}

// The commands' opcodes, fields and the words the builders write are the renderer's too.
namespace gbi {
using namespace formats::gbi;

// Translucent surface in both cycles: image read, full coverage, forced blending.
constexpr std::uint32_t kRenderTranslucentSurface =
    render_mode({.image_read = true, .force_blend = true, .coverage_destination = other_mode_l::kCoverageFull},
                kBlendTranslucent, kBlendTranslucent);
// The anti-aliased translucent surface in both cycles: anti-aliasing, image read, coverage wrap,
// colour on coverage, forced blending.
// Alias: kRenderTranslucent (the screen fade and the screen wipe).
constexpr std::uint32_t kRenderTranslucentSurfaceAa = render_mode({.anti_alias = true,
                                                                   .image_read = true,
                                                                   .color_on_coverage = true,
                                                                   .force_blend = true,
                                                                   .coverage_destination = other_mode_l::kCoverageWrap},
                                                                  kBlendTranslucent, kBlendTranslucent);
// Texel 0 times the primitive colour, for colour and alpha in both cycles.
// Alias: kCombineMaskedPrimitive (the screen wipe), kCombinePrimitiveW0 and W1 (the stage map and
// the menu frame), kCombineTexelTimesPrimitive0 and 1, kCombineTexelTimesPrimitiveW0 and W1.
constexpr CombineInputs kTexel0TimesPrimitiveColor{combine::color::kTexel0, combine::color::kBZero,
                                                   combine::color::kPrimitive, combine::color::kDZero};
constexpr CombineInputs kTexel0TimesPrimitiveAlpha{combine::alpha::kTexel0, combine::alpha::kZero,
                                                   combine::alpha::kPrimitive, combine::alpha::kZero};
constexpr CombineMode kCombineTexel0TimesPrimitive = set_combine(
    kTexel0TimesPrimitiveColor, kTexel0TimesPrimitiveAlpha, kTexel0TimesPrimitiveColor, kTexel0TimesPrimitiveAlpha);
// White as a primitive colour, | alpha.
constexpr std::uint32_t kPrimitiveWhite = 0xFFFFFF00;
// Both cycles: texel 0 colour and alpha.
constexpr std::uint32_t kCombineTexel0 = 0xFFFCF279;
// Both cycles pass the primitive colour and alpha.
constexpr std::uint32_t kCombinePrimitive = 0xFFFDF6FB;
// (primitive - shade) x texel 0 + shade, both cycles.
constexpr std::uint32_t kCombineHighlightW0 = 0xFC30B261;
constexpr std::uint32_t kCombineHighlightW1 = 0x44664924;

// The specular highlight: a 32 x 32 texture of 8-bit intensity-alpha texels, loaded into tile 7 as
// one block of 512 16-bit texels and drawn through tile 0 with its texture coordinates generated.
constexpr std::uint32_t kHighlightImage = set_texture_image(texel::kIntensityAlpha, texel::k16Bit, 1);
constexpr std::uint32_t kHighlightLoadTile = set_tile_w0(texel::kIntensityAlpha, texel::k16Bit, 0, 0);
constexpr std::uint32_t kHighlightMasks = SetTile::MaskT::put(5) | SetTile::MaskS::put(5);
constexpr std::uint32_t kHighlightLoadBlock = tile_coordinates_w1(7, 512 - 1, 0x200);  // dxt: a line per word
constexpr std::uint32_t kHighlightRenderTile = set_tile_w0(texel::kIntensityAlpha, texel::k8Bit, 4, 0);
constexpr std::uint32_t kHighlightScale = Texture::ScaleS::put(0x07C0) | Texture::ScaleT::put(0x07C0);
constexpr std::uint32_t kHighlightSpanTexels = 0x7C;  // 31 texels in 10.2
constexpr std::uint32_t kHighlightTileSize = tile_coordinates_w1(0, kHighlightSpanTexels, kHighlightSpanTexels);
}  // namespace gbi

}  // namespace game::section00
