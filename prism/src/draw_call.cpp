#include "prism/draw_call.h"

namespace Prism {

std::string_view drawAttributeName(std::uint32_t bit) {
    switch (bit) {
        case kAttributeZero:
            return "Zero";
        case kAttributeUID:
            return "UID";
        case kAttributeTris:
            return "Tris";
        case kAttributeScissor:
            return "Scissor";
        case kAttributeCombine:
            return "Combine";
        case kAttributeTexture:
            return "Texture";
        case kAttributeOtherMode:
            return "OtherMode";
        case kAttributeGeometryMode:
            return "GeometryMode";
        case kAttributePrimColor:
            return "PrimColor";
        case kAttributeEnvColor:
            return "EnvColor";
        case kAttributeFogColor:
            return "FogColor";
        case kAttributeFillColor:
            return "FillColor";
        case kAttributeBlendColor:
            return "BlendColor";
        case kAttributeLights:
            return "Lights";
        case kAttributeExtended:
            return "Extended";
        default:
            return "Unknown";
    }
}

bool combinerUsesTexel(std::uint64_t combine, int texel) {
    // Combiner input codes: colour a, b, d and alpha a, b, c, d name texel 0 / 1 as 1 / 2; colour c
    // also reads their alphas as 8 / 9.
    const auto field = [combine](unsigned shift, unsigned width) {
        return static_cast<std::uint32_t>((combine >> shift) & ((1ull << width) - 1));
    };
    const std::uint32_t plain = texel == 0 ? 1u : 2u;
    const std::uint32_t alphaInC = texel == 0 ? 8u : 9u;
    const struct {
        unsigned shift;
        unsigned width;
        bool colorC;
    } inputs[] = {
        {52, 4, false}, {47, 5, true},  {44, 3, false}, {41, 3, false}, {37, 4, false}, {32, 5, true},
        {28, 4, false}, {24, 4, false}, {21, 3, false}, {18, 3, false}, {15, 3, false}, {12, 3, false},
        {9, 3, false},  {6, 3, false},  {3, 3, false},  {0, 3, false},
    };
    for (const auto& input : inputs) {
        const std::uint32_t code = field(input.shift, input.width);
        if (code == plain || (input.colorC && code == alphaInC)) {
            return true;
        }
    }
    return false;
}

}  // namespace Prism
