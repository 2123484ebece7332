#pragma once
// The rasteriser's other mode: two 32-bit halves that G_SETOTHERMODE_H and _L write a field at a
// time and G_RDPSETOTHERMODE whole. The upper half picks the cycle type and the texture sampling;
// the lower half is the alpha compare, the depth source and the render mode, the blender's inputs
// in its top sixteen bits. Every field is named here once: the game's builders put values into
// them, the renderer and its inspector read them out through the views at the end.

#include "formats/bit_field.h"

#include <cstdint>

namespace formats::gbi {

namespace other_mode_h {
using AlphaDither = BitField<4, 2>;
using ColorDither = BitField<6, 2>;
using CombineKey = BitField<8, 1>;
using TextureConvert = BitField<9, 3>;
using TextureFilter = BitField<12, 2>;
using TextureLut = BitField<14, 2>;
using TextureLod = BitField<16, 1>;
using TextureDetail = BitField<17, 2>;
using TexturePerspective = BitField<19, 1>;
using CycleType = BitField<20, 2>;
using Pipeline = BitField<23, 1>;
constexpr std::uint32_t kCycleOne = 0, kCycleTwo = 1, kCycleCopy = 2, kCycleFill = 3;
constexpr std::uint32_t kFilterPoint = 0, kFilterBilinear = 2, kFilterAverage = 3;
constexpr std::uint32_t kLutNone = 0, kLutRgba16 = 2, kLutIa16 = 3;
constexpr std::uint32_t kColorDitherBayer = 1, kColorDitherNoise = 2, kColorDitherOff = 3;
constexpr std::uint32_t kAlphaDitherOff = 3;
constexpr std::uint32_t kPipelineOnePrimitive = 1;
}  // namespace other_mode_h

namespace other_mode_l {
using AlphaCompare = BitField<0, 2>;
using DepthSource = BitField<2, 1>;
using RenderMode = BitField<3, 29>;
// The render mode's flags, at their places in the half.
using AntiAlias = BitField<3, 1>;
using DepthCompare = BitField<4, 1>;
using DepthUpdate = BitField<5, 1>;
using ImageRead = BitField<6, 1>;
using ColorOnCoverage = BitField<7, 1>;
using CoverageDestination = BitField<8, 2>;
using DepthMode = BitField<10, 2>;
using CoverageTimesAlpha = BitField<12, 1>;
using AlphaCoverageSelect = BitField<13, 1>;
using ForceBlend = BitField<14, 1>;
// The blender of cycle 0 or 1 computes (P x A + M x B) / (A + B); the first cycle's inputs lie
// two bits above the second's.
template <unsigned Cycle>
struct Blender {
    static_assert(Cycle <= 1, "the blender has two cycles");
    using P = BitField<30 - 2 * Cycle, 2>;
    using A = BitField<26 - 2 * Cycle, 2>;
    using M = BitField<22 - 2 * Cycle, 2>;
    using B = BitField<18 - 2 * Cycle, 2>;
};
constexpr std::uint32_t kDepthSourcePixel = 0, kDepthSourcePrimitive = 1;
constexpr std::uint32_t kCoverageClamp = 0, kCoverageWrap = 1, kCoverageFull = 2, kCoverageSave = 3;
constexpr std::uint32_t kDepthOpaque = 0, kDepthInterpenetrating = 1, kDepthTranslucent = 2, kDepthDecal = 3;
// The blender's inputs: P and M colours, A alphas, B the second weights.
constexpr std::uint32_t kBlendInputColor = 0, kBlendMemoryColor = 1, kBlendBlendColor = 2, kBlendFogColor = 3;
constexpr std::uint32_t kBlendInputAlpha = 0, kBlendFogAlpha = 1, kBlendShadeAlpha = 2, kBlendZero = 3;
constexpr std::uint32_t kBlendOneMinusA = 0, kBlendMemoryAlpha = 1, kBlendOne = 2;
}  // namespace other_mode_l

// One blender cycle's four inputs.
struct BlenderCycle {
    std::uint32_t p, a, m, b;
    friend constexpr bool operator==(const BlenderCycle&, const BlenderCycle&) = default;
};

// The upper half read field by field.
struct OtherModeHigh {
    std::uint32_t word;

    constexpr std::uint32_t cycle_type() const { return other_mode_h::CycleType::get(word); }
    constexpr std::uint32_t texture_filter() const { return other_mode_h::TextureFilter::get(word); }
    constexpr std::uint32_t texture_lut() const { return other_mode_h::TextureLut::get(word); }
    constexpr std::uint32_t texture_lod() const { return other_mode_h::TextureLod::get(word); }
    constexpr std::uint32_t texture_detail() const { return other_mode_h::TextureDetail::get(word); }
    constexpr std::uint32_t texture_perspective() const { return other_mode_h::TexturePerspective::get(word); }
    constexpr std::uint32_t combine_key() const { return other_mode_h::CombineKey::get(word); }
    constexpr std::uint32_t alpha_dither() const { return other_mode_h::AlphaDither::get(word); }
    constexpr std::uint32_t color_dither() const { return other_mode_h::ColorDither::get(word); }
};

// The lower half read field by field.
struct OtherModeLow {
    std::uint32_t word;

    constexpr std::uint32_t alpha_compare() const { return other_mode_l::AlphaCompare::get(word); }
    constexpr std::uint32_t depth_source() const { return other_mode_l::DepthSource::get(word); }
    constexpr std::uint32_t anti_alias() const { return other_mode_l::AntiAlias::get(word); }
    constexpr std::uint32_t depth_compare() const { return other_mode_l::DepthCompare::get(word); }
    constexpr std::uint32_t depth_update() const { return other_mode_l::DepthUpdate::get(word); }
    constexpr std::uint32_t image_read() const { return other_mode_l::ImageRead::get(word); }
    constexpr std::uint32_t color_on_coverage() const { return other_mode_l::ColorOnCoverage::get(word); }
    constexpr std::uint32_t coverage_destination() const { return other_mode_l::CoverageDestination::get(word); }
    constexpr std::uint32_t depth_mode() const { return other_mode_l::DepthMode::get(word); }
    constexpr std::uint32_t coverage_times_alpha() const { return other_mode_l::CoverageTimesAlpha::get(word); }
    constexpr std::uint32_t alpha_coverage_select() const { return other_mode_l::AlphaCoverageSelect::get(word); }
    constexpr std::uint32_t force_blend() const { return other_mode_l::ForceBlend::get(word); }
    // Cycle 0 or 1; any other number reads cycle 1.
    constexpr BlenderCycle blender(std::uint32_t cycle) const { return cycle == 0 ? read<0>() : read<1>(); }

private:
    template <unsigned Cycle>
    constexpr BlenderCycle read() const {
        using In = other_mode_l::Blender<Cycle>;
        return {In::P::get(word), In::A::get(word), In::M::get(word), In::B::get(word)};
    }
};

// A render mode from its flags and both blender cycles: the bits a G_SETOTHERMODE_L of the render
// mode field carries.
struct RenderModeFlags {
    bool anti_alias = false, depth_compare = false, depth_update = false, image_read = false, color_on_coverage = false,
         coverage_times_alpha = false, alpha_coverage_select = false, force_blend = false;
    std::uint32_t coverage_destination = other_mode_l::kCoverageClamp;
    std::uint32_t depth_mode = other_mode_l::kDepthOpaque;
};
constexpr std::uint32_t render_mode(const RenderModeFlags& f, const BlenderCycle& cycle0, const BlenderCycle& cycle1) {
    namespace l = other_mode_l;
    using C0 = l::Blender<0>;
    using C1 = l::Blender<1>;
    return l::AntiAlias::put(f.anti_alias) | l::DepthCompare::put(f.depth_compare) |
           l::DepthUpdate::put(f.depth_update) | l::ImageRead::put(f.image_read) |
           l::ColorOnCoverage::put(f.color_on_coverage) | l::CoverageDestination::put(f.coverage_destination) |
           l::DepthMode::put(f.depth_mode) | l::CoverageTimesAlpha::put(f.coverage_times_alpha) |
           l::AlphaCoverageSelect::put(f.alpha_coverage_select) | l::ForceBlend::put(f.force_blend) |
           C0::P::put(cycle0.p) | C0::A::put(cycle0.a) | C0::M::put(cycle0.m) | C0::B::put(cycle0.b) |
           C1::P::put(cycle1.p) | C1::A::put(cycle1.a) | C1::M::put(cycle1.m) | C1::B::put(cycle1.b);
}

// The blend of translucent drawing: input colour x input alpha + memory colour x (1 - input alpha).
constexpr BlenderCycle kBlendTranslucent{other_mode_l::kBlendInputColor, other_mode_l::kBlendInputAlpha,
                                         other_mode_l::kBlendMemoryColor, other_mode_l::kBlendOneMinusA};

}  // namespace formats::gbi
