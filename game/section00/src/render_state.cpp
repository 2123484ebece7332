// The render-state blocks set modes only: a model's render mode and combiner come later from its
// material, while 2D images are drawn with the 2D block's own.
#include "game/section00/render_state.h"

#include "game/section00/display_list.h"
#include "runtime/fatal.h"
#include "runtime/guest_arith.h"
#include "runtime/guest_call.h"

#include <cstdint>

using namespace game::section00;

namespace {

constexpr std::uint32_t kFixedList = 0x8006FC00;
// Anti-aliased texture edges: coverage times alpha, alpha as coverage, image read, no depth;
// input colour x input alpha + memory colour x memory alpha in both cycles.
constexpr std::uint32_t kRenderTextureEdge = 0x00553048;
// The fog factors of a range: multiplier 128000 / range, offset (500 - near) x 256 / range.
constexpr std::int32_t kFogMultiplierNumerator = 128000;
constexpr std::int32_t kFogOffsetBase = 500;
constexpr std::int32_t kFogOffsetScale = 256;

void begin_block(GuestMemory mem, std::uint32_t cycle, std::uint32_t geometry) {
    dl_append(mem, gbi::kPipeSync, 0);
    dl_append(mem, gbi::kOtherModeCycleType, cycle);
    dl_append(mem, gbi::kGeometryClearShading, 0);
    dl_append(mem, gbi::kGeometrySet, geometry);
}

// Perspective-correct bilinear textures, no alpha compare, no alpha dither, Bayer colour dither,
// blend colour 0.
void append_3d_modes(GuestMemory mem) {
    dl_append(mem, gbi::kOtherModeTexturePersp, gbi::kTexturePerspOn);
    dl_append(mem, gbi::kOtherModeTextureFilter, gbi::kFilterBilinear);
    dl_append(mem, gbi::kOtherModeAlphaCompare, 0);
    dl_append(mem, gbi::kOtherModeAlphaDither, gbi::kAlphaDitherOff);
    dl_append(mem, gbi::kOtherModeColorDither, gbi::kColorDitherBayer);
    dl_append(mem, gbi::kSetBlendColor, 0);
}

}  // namespace

void velm_dl_set_3d_render_state(std::uint8_t* rdram, guest_context*) {
    const GuestMemory mem{rdram};
    begin_block(mem, gbi::kCycleOne, gbi::kGeometryLit3D);
    append_3d_modes(mem);
}

// An empty range would divide by zero, which the game's code stops at; a far plane nearer than
// the near one gives negative factors, sent as they are.
void velm_dl_set_fog(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const std::uint32_t color =
        (args.u32(0) & 0xFF) << 24 | (args.u32(1) & 0xFF) << 16 | (args.u32(2) & 0xFF) << 8 | (args.u32(3) & 0xFF);
    const std::int32_t near_plane = args.s32(4);
    const std::int32_t far_plane = args.s32(5);
    const std::int32_t range =
        static_cast<std::int32_t>(static_cast<std::uint32_t>(far_plane) - static_cast<std::uint32_t>(near_plane));
    if (range == 0) {
        do_break(fn::velm_dl_set_fog);
    }
    const std::int32_t multiplier = guest_quotient(kFogMultiplierNumerator, range);
    const std::int32_t offset = guest_quotient(
        static_cast<std::int32_t>(static_cast<std::uint32_t>(kFogOffsetBase - near_plane) * kFogOffsetScale), range);
    const GuestMemory mem{rdram};
    begin_block(mem, gbi::kCycleTwo, gbi::kGeometryLitFog3D);
    append_3d_modes(mem);
    dl_append(mem, gbi::kSetFogColor, color);
    dl_append(mem, gbi::kMoveWordFog,
              (static_cast<std::uint32_t>(multiplier) & 0xFFFF) << 16 | (static_cast<std::uint32_t>(offset) & 0xFFFF));
}

// The 3D geometry bits are set too; rectangles ignore them.
void velm_dl_set_2d_texture_mode(std::uint8_t* rdram, guest_context*) {
    const GuestMemory mem{rdram};
    begin_block(mem, gbi::kCycleOne, gbi::kGeometryLit3D);
    dl_append(mem, gbi::kOtherModeTexturePersp, 0);
    dl_append(mem, gbi::kOtherModeRender, kRenderTextureEdge);
    dl_append(mem, gbi::kSetCombine, gbi::kCombineTexel0);
    dl_append(mem, gbi::kOtherModeColorDither, gbi::kColorDitherOff);
    dl_append(mem, gbi::kOtherModeTextureFilter, gbi::kFilterPoint);
}

void velm_dl_call_fixed_list(std::uint8_t* rdram, guest_context*) {
    dl_append(GuestMemory{rdram}, gbi::kCallDisplayList, kFixedList);
}
